// Every form a pasted text can take, read at two sizes, about 100 KB and eight times that: the work
// grows with the text, not faster, and the answer is the same at both sizes. Texts over the limit
// are refused before they are read.
//
// Run as it is, the test times each reading. How long a large reading takes beside a small one
// depends on the machine's caches as much as on the code: the tokens of 800 KB of `, (min-width:
// 1px)` no longer fit where those of 100 KB do, and the ratio of a linear reading varies from 8 to
// 18 from one run to the next on a shared virtual machine. So the bound of twelve is asserted on
// the instructions that callgrind counts, which are the same on every run; timed, the bound is
// twice that, which the square of the text, sixty-four times, still far exceeds.

#include "conversions.h"
#include "cssstylesheet.h"
#include "pagecolors.h"
#include "scalingforms.h"

#include <QFile>
#include <QTest>

#include <algorithm>
#include <ctime>
#include <functional>
#include <malloc.h>
#include <unistd.h>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define TINTOR_CALLGRIND 1
#endif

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

// Whether callgrind runs the test, writing its counts where TINTOR_CALLGRIND_OUT says, with the
// process's number in place of %p.
bool counting()
{
#ifdef TINTOR_CALLGRIND
    return RUNNING_ON_VALGRIND && qEnvironmentVariableIsSet("TINTOR_CALLGRIND_OUT");
#else
    return false;
#endif
}

// The instructions that each reading takes, from a dump of callgrind's counts after each.
std::vector<Reading> counted(const std::vector<QString> &texts)
{
    std::vector<Reading> readings(texts.size());
#ifdef TINTOR_CALLGRIND
    static int dumps = 0;
    const QString out =
        qEnvironmentVariable("TINTOR_CALLGRIND_OUT").replace(u"%p"_s, QString::number(getpid()));
    for (std::size_t i = 0; i < texts.size(); ++i) {
        Reading &reading = readings[i];
        CALLGRIND_START_INSTRUMENTATION;
        CALLGRIND_ZERO_STATS;
        CALLGRIND_TOGGLE_COLLECT;
        reading.answer = answerFor(texts[i]);
        CALLGRIND_TOGGLE_COLLECT;
        CALLGRIND_DUMP_STATS;
        CALLGRIND_STOP_INSTRUMENTATION;
        QFile dump(u"%1.%2"_s.arg(out).arg(++dumps));
        if (!dump.open(QIODevice::ReadOnly))
            qFatal("No counts from callgrind in %s", qPrintable(dump.fileName()));
        const QList<QByteArray> lines = dump.readAll().split('\n');
        const auto totals = std::find_if(lines.begin(), lines.end(), [](const QByteArray &line) {
            return line.startsWith("totals: ");
        });
        if (totals == lines.end())
            qFatal("No total in %s", qPrintable(dump.fileName()));
        reading.best = totals->sliced(8).toDouble();
        dump.remove();
    }
#endif
    return readings;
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
    // is not the one that waits for the system to hand out fresh pages. Counted, time does not
    // matter, and valgrind's heap cannot grow that way.
    if (counting())
        return;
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
    const std::vector<QString> texts{TextOf(form, SmallTextSize), TextOf(form, 8 * SmallTextSize)};
    const std::vector<Reading> readings = counting() ? counted(texts) : timed(texts);
    check(readings[0].answer);
    check(readings[1].answer);
    const double small = readings[0].best, large = readings[1].best;
    const char *unit = counting() ? "instructions" : "ms";
    qInfo("%12.3f %s, then %12.3f %s: %5.1f times", small, unit, large, unit, large / small);
    // Eight times the text takes eight times the work; the square of it would take sixty-four.
    QVERIFY2(large <= (counting() ? 12 : 24) * small,
             qPrintable(u"%1 %3, then %2 %3"_s.arg(small).arg(large).arg(QLatin1StringView(unit))));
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
