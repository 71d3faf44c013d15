// Every form a pasted text can take, read at two sizes, about 100 KB and eight times that: the time
// grows with the text, not faster, and the answer is the same at both sizes. Texts over the limit
// are refused before they are read.

#include "conversions.h"
#include "cssstylesheet.h"
#include "pagecolors.h"
#include "scalingforms.h"

#include <QTest>

#include <algorithm>
#include <ctime>
#include <functional>
#include <malloc.h>

using namespace Qt::StringLiterals;

namespace {
QString code(const RGBComponents &color)
{
    return RGBToHexText(color[0], color[1], color[2]);
}

// What a text sets, as the window would take it with the text color chosen, or its refusal.
QString answerFor(const QString &text)
{
    try {
        const PageColors colors = ReadPageColors(text);
        const PaintedColors painted = PaintPageColors(colors, false, CanvasColor);
        QStringList set;
        if (painted.background)
            set << u"background "_s + code(painted.background->color);
        if (painted.text)
            set << u"text "_s + code(painted.text->color);
        return set.join(u", "_s);
    } catch (const Exception &refusal) {
        return refusal.message();
    }
}

struct Reading
{
    double best = 1e9;
    QString answer;
};

// The processor time this thread has had, in milliseconds: the time that other programs take
// from it on a busy machine is not counted.
double threadMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// The best of several readings of each text, in milliseconds of processor time, and the answers.
// The texts take turns, so that whatever else the machine is doing weighs on both alike, and each
// reading starts with the caches holding none of it, as the first reading of a paste does.
std::vector<Reading> timed(const std::vector<QString> &texts)
{
    static std::vector<char> elsewhere(64 * 1024 * 1024);
    std::vector<Reading> readings(texts.size());
    for (int round = 0; round < 7; ++round)
        for (std::size_t i = 0; i < texts.size(); ++i) {
            std::fill(elsewhere.begin(), elsewhere.end(), char(round + i));
            const double start = threadMilliseconds();
            readings[i].answer = answerFor(texts[i]);
            readings[i].best = std::min(readings[i].best, threadMilliseconds() - start);
        }
    return readings;
}
} // namespace

class ScalingTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void readingGrowsWithTheText_data();
    void readingGrowsWithTheText();
    void aTextOverTheLimitIsRefusedUnread();
    void notesAreShortenedInTheVerdict();
};

void ScalingTest::initTestCase()
{
    // Memory freed by one reading stays for the next, so that the best reading of a large text
    // is not the one that waits for the system to hand out fresh pages.
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
}

void ScalingTest::readingGrowsWithTheText_data()
{
    QTest::addColumn<TextForm>("form");
    for (const TextForm &form : TextForms())
        QTest::newRow(qPrintable(form.name)) << form;
}

void ScalingTest::readingGrowsWithTheText()
{
    QFETCH(TextForm, form);
    const QString &expected = form.expected;

    const auto check = [&](const QString &answer) {
        if (expected.startsWith(u'…'))
            QVERIFY2(answer.endsWith(expected.sliced(1)), qPrintable(answer));
        else
            QCOMPARE(answer, expected);
    };
    const std::vector<Reading> readings =
        timed({TextOf(form, SmallTextSize), TextOf(form, 8 * SmallTextSize)});
    check(readings[0].answer);
    check(readings[1].answer);
    const double smallTime = readings[0].best, largeTime = readings[1].best;
    // Eight times the text takes eight times the time, give or take the caches; the square of it
    // would take sixty-four.
    qInfo("%8.3f ms, then %8.3f ms: %5.1f times", smallTime, largeTime, largeTime / smallTime);
    QVERIFY2(largeTime <= 12 * smallTime,
             qPrintable(u"%1 ms, then %2 ms"_s.arg(smallTime).arg(largeTime)));
}

void ScalingTest::aTextOverTheLimitIsRefusedUnread()
{
    // A log file copied by mistake: refused by its size, before any of it is read.
    const QString log = u"a,"_s.repeated(5 * 1024 * 1024);
    QCOMPARE(answerFor(log), u"The text is 10 MB: Tintor reads colors from texts of up to 8 MB."_s);
    // The limit counts bytes as UTF-8 takes them: a character over the limit by one byte is over.
    const QString justOver = u"color:red;/*"_s + QString(LargestText - 15, u'x') + u"é*/"_s;
    QCOMPARE(answerFor(justOver),
             u"The text is 8.1 MB: Tintor reads colors from texts of up to 8 MB."_s);
    QCOMPARE(answerFor(justOver.sliced(0, justOver.size() - 3) + u"*/"_s), u"text #FF0000"_s);
}

void ScalingTest::notesAreShortenedInTheVerdict()
{
    // Defined only for the dark scheme, each custom property is noted where it is taken.
    QString text = u"@media (prefers-color-scheme: dark) { :root {"_s;
    QString sum;
    for (int i = 0; i < 20'000; ++i) {
        text += u"--c%1:0;"_s.arg(i);
        sum += u" + var(--c%1)"_s.arg(i);
    }
    text += u"} } color:rgb(calc(51"_s + sum + u") 102 153)"_s;
    const PaintedColors painted = PaintPageColors(ReadPageColors(text), false, CanvasColor);
    QCOMPARE(code(painted.text->color), u"#336699"_s);
    // Each of the 20,000 is noted once, and the verdict names the first few.
    const QStringList &notes = painted.text->notes;
    QCOMPARE(notes.size(), 20'000);
    QCOMPARE(notes.first(),
             u"--c0 is defined only under @media (prefers-color-scheme: dark), which a plain page "
             "does not match; it is taken from there."_s);
    const QStringList shown = ShownNotes(notes);
    QCOMPARE(shown.size(), 5);
    QCOMPARE(shown.mid(0, 4), notes.mid(0, 4));
    QCOMPARE(shown.last(), u"And 19996 more notes."_s);
    QCOMPARE(ShownNotes(notes.mid(0, 5)), notes.mid(0, 5));
}

QTEST_GUILESS_MAIN(ScalingTest)
#include "tst_scaling.moc"
