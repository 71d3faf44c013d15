// Every form a pasted text can take, read at two sizes, about 100 KB and eight times that: the time
// grows with the text, not faster, and the answer is the same at both sizes. Texts over the limit
// are refused before they are read.

#include "conversions.h"
#include "cssstylesheet.h"
#include "pagecolors.h"

#include <QTest>

#include <algorithm>
#include <ctime>
#include <functional>
#include <malloc.h>

using namespace Qt::StringLiterals;

namespace {
constexpr qsizetype smallSize = 100 * 1024;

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

// A text of about the given size: the start, the piece again and again ("%1" in it numbered from
// 0), and the end.
QString textOf(const QString &start, const QString &piece, const QString &end, qsizetype size)
{
    QString text = start;
    const bool numbered = piece.contains(u"%1");
    for (int i = 0; text.size() < size; ++i)
        text += numbered ? QString(piece).replace(u"%1"_s, QString::number(i)) : piece;
    return text + end;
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
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("piece");
    QTest::addColumn<QString>("end");
    // The answer, or how the refusal ends, after "…".
    QTest::addColumn<QString>("expected");

    const QString page = u"background #FFFFFF, text #FF0000"_s;
    const QString tooMuch = u"…makes more than a million tokens once its variables are put in."_s;
    const QString notAColor = u"…is not a color code."_s;

    // Blocks, comments, strings and declarations.
    QTest::newRow("rules") << u""_s << u".a{margin:0}"_s << u"body{color:red}"_s << page;
    QTest::newRow("empty blocks") << u"body{color:red}"_s << u"{}"_s << u""_s << page;
    QTest::newRow("blocks nested a few deep")
        << u"body{color:red}"_s << u".a{.b{.c{margin:0}}}"_s << u""_s << page;
    QTest::newRow("comments between the blanks of a rule")
        << u"a{"_s << u"--x:1; /**/ "_s << u"color:red}"_s << u"text #FF0000"_s;
    QTest::newRow("custom properties, then comments")
        << u"a{"_s + textOf({}, u"--x:1;"_s, {}, smallSize / 2) << u" /**/"_s << u"color:red}"_s
        << u"text #FF0000"_s;
    QTest::newRow("one long comment") << u"/*"_s << u"x"_s << u"*/color:red"_s << u"text #FF0000"_s;
    QTest::newRow("one long string")
        << u"content:\""_s << u"a"_s << u"\";color:red"_s << u"text #FF0000"_s;
    QTest::newRow("many strings") << u"content:"_s << u"\"a\" "_s << u";color:red"_s
                                  << u"text #FF0000"_s;
    QTest::newRow("an unclosed string")
        << u"color:red;content:\""_s << u"a"_s << u""_s << u"text #FF0000"_s;
    QTest::newRow("declarations") << u""_s << u"color:red;"_s << u""_s << u"text #FF0000"_s;
    QTest::newRow("declarations marked important")
        << u""_s << u"color:red !important;"_s << u""_s << u"text #FF0000"_s;
    QTest::newRow("escapes in names")
        << u"body{color:red}"_s << u".\\61\\62 {margin:0}"_s << u""_s << page;

    // Custom properties, in every arrangement that has worn a reader down.
    QTest::newRow("custom properties summed in one calc()")
        << u".x{"_s << u"--c%1:0;"_s << u"}.y{color:rgb(calc(51 + var(--c0)) 102 153)}"_s
        << u"background #FFFFFF, text #000000"_s;
    QTest::newRow("var() after var() in one value")
        << u"--e:; color: "_s << u"var(--e) "_s << u"#336699"_s << u"text #336699"_s;
    QTest::newRow("custom properties each defined once")
        << u""_s << u"--c%1:#336699;"_s << u"color:var(--c0)"_s << u"text #336699"_s;
    QTest::newRow("custom properties under a selector that a page does not match")
        << u".x{"_s << u"--c%1:0;"_s << u"color:rgb(calc(51 + var(--c0) + var(--c1)) 102 153)}"_s
        << u"text #336699"_s;
    QTest::newRow("many properties that take one long one")
        << u".x{--all:"_s << u"var(--e) "_s
        << u";--e:0;"_s + textOf({}, u"--d%1:var(--all);"_s, {}, 3000) + u"}"_s << tooMuch;
    QTest::newRow("variables on a page")
        << u":root{"_s << u"--c%1:#336699;"_s << u"}body{color:var(--c0)}"_s
        << u"background #FFFFFF, text #336699"_s;
    QTest::newRow("variables summed on a page")
        << u":root{--c:0;"_s << u"--c%1:var(--c);"_s
        << u"}body{color:rgb(calc(51 + var(--c1) + var(--c2)) 102 153)}"_s
        << u"background #FFFFFF, text #336699"_s;

    // Selectors.
    QTest::newRow("a long selector list") << u""_s << u".c%1,"_s << u"body{color:red}p{}"_s << page;
    QTest::newRow("a long compound selector")
        << u"body{color:red}html"_s << u".c%1"_s << u"{color:blue}"_s << page;
    QTest::newRow("a long list in :is()")
        << u"p{}:is("_s << u".c%1,"_s << u"body){color:red}"_s << page;
    QTest::newRow("a long list in :not()")
        << u"p{}body:not("_s << u".c%1,"_s << u"p){color:red}"_s << page;
    QTest::newRow("a long list in :has()")
        << u"p{}body:not(:has("_s << u".c%1,"_s << u"div)){color:red}"_s << page;
    QTest::newRow("a long list of nth-child(of)")
        << u"p{}:nth-child(2 of "_s << u".c%1,"_s << u"head,body){color:red}"_s << page;
    QTest::newRow("attribute selectors")
        << u"body{color:red}"_s << u"[a%1=\"x\" i]{color:blue}"_s << u""_s << page;
    QTest::newRow("descendant combinators")
        << u"body{color:red}"_s << u"a b > c + d ~ e "_s << u"{color:blue}"_s << page;

    // At-rules.
    QTest::newRow("@media blocks") << u"p{}"_s << u"@media screen{.a{margin:0}}"_s
                                   << u"@media screen{body{color:red}}"_s << page;
    QTest::newRow("a long media query list")
        << u"p{}@media print"_s << u", (min-width: %1px)"_s << u"{body{color:red}}"_s << page;
    QTest::newRow("@supports conditions")
        << u"p{}@supports (color:red)"_s << u" and (color:red)"_s << u"{body{color:red}}"_s << page;
    QTest::newRow("layer names") << u"p{}@layer a"_s << u", l%1"_s
                                 << u";@layer a{body{color:red}}"_s << page;
    QTest::newRow("layer blocks") << u"p{}@layer a{body{color:red}}"_s << u"@layer l%1{p{}}"_s
                                  << u""_s << page;
    QTest::newRow("imports") << u""_s << u"@import \"a%1.css\";"_s << u"body{color:red}p{}"_s
                             << page;
    QTest::newRow("font faces and keyframes")
        << u"p{}body{color:red}"_s << u"@font-face{font-family:a}@keyframes k{0%{color:blue}}"_s
        << u""_s << page;

    // Nesting.
    QTest::newRow("nested rules") << u"p{}body{"_s << u"& .c%1{color:blue}"_s << u"color:red}"_s
                                  << page;
    QTest::newRow("nested at-rules")
        << u"p{}body{"_s << u"@media screen{color:red}"_s << u"}"_s << page;

    // Math and color functions.
    QTest::newRow("a long sum") << u"color:rgb(calc(51"_s << u" + 0"_s << u") 102 153)"_s
                                << u"text #336699"_s;
    QTest::newRow("a long product")
        << u"color:rgb(calc(51"_s << u" * 1"_s << u") 102 153)"_s << u"text #336699"_s;
    QTest::newRow("min() of many")
        << u"color:rgb(min(51"_s << u", 255"_s << u") 102 153)"_s << u"text #336699"_s;
    QTest::newRow("a long number")
        << u"color:rgb(51.0"_s << u"0"_s << u" 102 153)"_s << u"text #336699"_s;
    QTest::newRow("color-mix() of many colors")
        << u"color:color-mix(in srgb"_s << u", #336699"_s << u")"_s << u"text #336699"_s;
    QTest::newRow("many color-mix()")
        << u""_s << u"color:color-mix(in oklab, #336699, #336699);"_s << u""_s << u"text #336699"_s;
    QTest::newRow("many relative colors")
        << u""_s << u"color:rgb(from #336699 r g b);"_s << u""_s << u"text #336699"_s;
    QTest::newRow("parentheses nested too deep")
        << u"color:rgb(calc(51 + "_s << u"("_s << u") 102 153)"_s << notAColor;

    // HTML.
    const QString html = u"<!DOCTYPE html><html><body bgcolor=\"#336699\" text=\"#FFCC00\">"_s;
    const QString htmlAnswer = u"background #336699, text #FFCC00"_s;
    QTest::newRow("HTML elements")
        << html << u"<p class=\"a\">Text <b>bold</b></p>\n"_s << u""_s << htmlAnswer;
    QTest::newRow("HTML style elements")
        << html << u"<style>.c%1{color:blue}</style>"_s << u""_s << htmlAnswer;
    QTest::newRow("HTML style attributes")
        << html << u"<p style=\"color:blue\">a</p>"_s << u""_s << htmlAnswer;
    QTest::newRow("HTML nested a hundred deep")
        << html << u"<div>"_s.repeated(100) + u"a"_s + u"</div>"_s.repeated(100) << u""_s
        << htmlAnswer;
    QTest::newRow("HTML paragraphs and links left open")
        << html << u"<p>Text <a href=\"#\">link"_s << u""_s << htmlAnswer;
    QTest::newRow("HTML list items left open")
        << html + u"<ul>"_s << u"<li>item"_s << u""_s << htmlAnswer;
    // The HTML parser looks through every open element for each new one, and through every
    // attribute for each new one: beyond any page, these are refused before it starts.
    QTest::newRow("HTML nested without end")
        << html << u"<div>"_s << u""_s << u"…The page nests its elements too deeply to be read."_s;
    QTest::newRow("HTML lists nested without end")
        << html << u"<ul><li>"_s << u""_s
        << u"…The page nests its elements too deeply to be read."_s;
    QTest::newRow("HTML attributes without end")
        << html + u"<p"_s << u" a%1=\"b\""_s << u">"_s
        << u"…The page gives its elements too many attributes to be read."_s;
    QTest::newRow("HTML comments") << html << u"<!-- a -->"_s << u""_s << htmlAnswer;
    QTest::newRow("HTML text") << html << u"text "_s << u""_s << htmlAnswer;
}

void ScalingTest::readingGrowsWithTheText()
{
    QFETCH(QString, start);
    QFETCH(QString, piece);
    QFETCH(QString, end);
    QFETCH(QString, expected);

    const auto check = [&](const QString &answer) {
        if (expected.startsWith(u'…'))
            QVERIFY2(answer.endsWith(expected.sliced(1)), qPrintable(answer));
        else
            QCOMPARE(answer, expected);
    };
    const std::vector<Reading> readings =
        timed({textOf(start, piece, end, smallSize), textOf(start, piece, end, 8 * smallSize)});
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
