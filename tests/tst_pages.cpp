// Pasted pages against what Chromium shows for them: the answers stored in tests/pages, made by
// tests/pages/oracle/answers.mjs.

#include "conversions.h"
#include "cssstylesheet.h"
#include "pagecolors.h"

#include <QFile>
#include <QHash>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// TINTOR_PAGES_DIR has to be defined as a quoted string when this is compiled, since
// QStringLiteral takes a literal. The paths built from it add their own slash.
const QString pages = QStringLiteral(TINTOR_PAGES_DIR);

// A file that cannot be opened gives the same empty string as an empty file, so callers that care
// test for emptiness: the answers in asChromiumShowsIt_data() and the style sheet in frameworks().
QString readText(const QString &path)
{
    QFile file(path);
    // Opened without QIODevice::Text, so line endings reach the tests as they are stored.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// "### name" lines split a file into cases, as the oracle splits it.
QList<std::pair<QString, QString>> casesOf(const QString &file)
{
    QList<std::pair<QString, QString>> cases;
    QStringList lines;
    QString name;
    // Stores the lines gathered under the current name. Before the first heading the name is still
    // empty, so text above it is dropped instead of becoming a case.
    const auto flush = [&] {
        if (!name.isEmpty())
            cases.append({name, lines.join(u'\n').trimmed()});
        lines.clear();
    };
    for (const QString &line : readText(pages + u'/' + file).split(u'\n')) {
        if (line.startsWith(u"### ")) {
            flush();
            name = line.sliced(4).trimmed();
        } else {
            lines << line;
        }
    }
    // No heading follows the last case, so it has to be stored here or it would be lost.
    flush();
    return cases;
}

// Both colors are kept as texts in the form code() gives, so they compare directly with what
// shown() returns.
struct Answer
{
    QString background;
    QString text;
};

// The keys carry the kind of case before its name, such as "stylesheet/relative colors"; the data
// functions must build the same prefix to find an answer.
QHash<QString, Answer> chromiumAnswers()
{
    QHash<QString, Answer> answers;
    for (const QString &line : readText(pages + u"/chromium.tsv"_s).split(u'\n')) {
        const QStringList fields = line.split(u'\t');
        // Skips comments and lines too short to hold a name and two colors, such as the empty one
        // after the last newline. A legacy value that begins with # is not mistaken for a comment,
        // because its key begins with "legacy/".
        if (line.startsWith(u'#') || fields.size() < 3)
            continue;
        answers.insert(fields[0], {fields[1], fields[2]});
    }
    return answers;
}

// Where Tintor paints a translucent color over another exactly, rounding once, and Chromium's
// canvas paints it in 8-bit steps (the 50% alpha of rgba(0,0,255,.5) is stored as 128/255), the
// two differ by a step in a channel. These are Tintor's answers there.
const QHash<QString, Answer> exactlyPainted{
    {u"stylesheet/a translucent background over the root's over the canvas"_s,
     {u"#A060BF"_s, u"#000000"_s}},
    {u"stylesheet/relative colors"_s, {u"#ECF2F9"_s, u"#5882AC"_s}},
};

// At most one step apart in each channel.
bool near(const QString &a, const QString &b)
{
    // Starts at 1 to pass the # and takes two hex digits at a time. #A060BF and #A060BE differ by
    // 191 - 190 = 1 in blue and count as near; #A060BD would not.
    for (int i = 1; i < 7; i += 2)
        if (std::abs(a.mid(i, 2).toInt(nullptr, 16) - b.mid(i, 2).toInt(nullptr, 16)) > 1)
            return false;
    return true;
}

QString code(const std::optional<NotedColor> &color)
{
    return color ? RGBToHexText(color->color[0], color->color[1], color->color[2]) : u"none"_s;
}

// What Tintor shows for a pasted text: the background and the text color, or the refusal.
std::pair<QString, QString> shown(const QString &text, PaintedColors *painted = nullptr)
{
    // A refusal is returned in the background's place with an empty text color, so a test compares
    // a message just as it compares a color. On a refusal or a text that is not a page, *painted
    // keeps its earlier content.
    try {
        const PageColors colors = ReadPageColors(text);
        if (!colors.page)
            return {u"not a page"_s, {}};
        const PaintedColors result = PaintPageColors(colors, true, CanvasColor);
        if (painted)
            *painted = result;
        return {code(result.background), code(result.text)};
    } catch (const Exception &e) {
        return {e.message(), {}};
    }
}
} // namespace

// Qt Test calls each function that has a _data() partner once for each row the partner adds, and
// QFETCH reads the columns by name and type, which must match the addColumn calls.
class tst_pages : public QObject
{
    Q_OBJECT

private slots:
    void asChromiumShowsIt_data();
    void asChromiumShowsIt();
    void frameworks_data();
    void frameworks();
    void whatIsAPage_data();
    void whatIsAPage();
    void theVerdictSaysWhereColorsCameFrom();
    void deepNestingIsRead();
    void textIsReadAsCssReadsIt_data();
    void textIsReadAsCssReadsIt();
};

void tst_pages::asChromiumShowsIt_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("background");
    QTest::addColumn<QString>("textColor");
    const QHash<QString, Answer> answers = chromiumAnswers();
    // A missing answers file reads as empty text, so this stops with one failure instead of one
    // for each case.
    QVERIFY(!answers.isEmpty());
    const auto add = [&](const QString &name, const QString &text) {
        // QVERIFY2 returns from the lambda alone: the case without an answer gets no row, and the
        // loops below go on to report further ones.
        QVERIFY2(answers.contains(name), qPrintable(name + u" has no stored answer"_s));
        Answer answer = answers[name];
        // The exact answer replaces Chromium's only while the two stay within one step in each
        // channel, so an entry in the table cannot hide a larger difference.
        if (exactlyPainted.contains(name)) {
            const Answer exact = exactlyPainted[name];
            QVERIFY(near(exact.background, answer.background) && near(exact.text, answer.text));
            answer = exact;
        }
        QTest::newRow(qPrintable(name)) << text << answer.background << answer.text;
    };
    for (const auto &[name, text] : casesOf(u"stylesheets.txt"_s))
        add(u"stylesheet/"_s + name, text);
    for (const auto &[name, text] : casesOf(u"documents.txt"_s))
        add(u"document/"_s + name, text);
    for (const QString &value : readText(pages + u"/legacy-colors.txt"_s).split(u'\n')) {
        // Comments here start with #! because a lone # can begin a color value. The value is not
        // trimmed, so spaces around it are part of the test.
        if (value.isEmpty() || value.startsWith(u"#!"))
            continue;
        QString attribute = value;
        // The ampersand must be replaced first. In the other order a quote would become &quot; and
        // then &amp;quot;, and the attribute would hold a different value from the one Chromium
        // answered for.
        attribute.replace(u'&', u"&amp;"_s).replace(u'"', u"&quot;"_s);
        add(u"legacy/"_s + value, u"<body bgcolor=\"%1\">"_s.arg(attribute));
    }
}

void tst_pages::asChromiumShowsIt()
{
    QFETCH(QString, text);
    QFETCH(QString, background);
    QFETCH(QString, textColor);
    const auto [shownBackground, shownText] = shown(text);
    QCOMPARE(shownBackground, background);
    QCOMPARE(shownText, textColor);
}

void tst_pages::frameworks_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("background");
    QTest::addColumn<QString>("textColor");
    const QHash<QString, Answer> answers = chromiumAnswers();
    for (const QString &line : readText(pages + u"/frameworks.txt"_s).split(u'\n')) {
        const QStringList fields = line.split(u'\t');
        if (fields.size() != 2)
            continue;
        const QString name = u"framework/"_s + fields[0];
        QVERIFY2(answers.contains(name), qPrintable(name + u" has no stored answer"_s));
        // The row holds the path, not the text, so the style sheet is read when the row runs and a
        // missing one affects that row alone.
        QTest::newRow(qPrintable(fields[0])) << pages + u"/frameworks/node_modules/"_s + fields[1]
                                             << answers[name].background << answers[name].text;
    }
}

void tst_pages::frameworks()
{
    QFETCH(QString, path);
    QFETCH(QString, background);
    QFETCH(QString, textColor);
    const QString text = readText(path);
    // Empty text is taken to mean that the file is not installed. Whether that fails the row or
    // skips it is settled at compile time by TINTOR_REQUIRE_FRAMEWORKS.
    if (text.isEmpty()) {
#ifdef TINTOR_REQUIRE_FRAMEWORKS
        QFAIL(qPrintable(path + u" is missing: scripts/setup.sh test installs it"_s));
#else
        QSKIP("The framework style sheets are not installed (scripts/setup.sh test installs them)");
#endif
    }
    const auto [shownBackground, shownText] = shown(text);
    QCOMPARE(shownBackground, background);
    QCOMPARE(shownText, textColor);
}

// A page sets both colors; one value, declarations or one rule set what they name, as before.
void tst_pages::whatIsAPage_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("page");
    QTest::newRow("one value") << u"#336699"_s << false;
    QTest::newRow("declarations") << u"color: #336699; background: #fff"_s << false;
    QTest::newRow("one rule") << u".a { color: #336699 }"_s << false;
    // Neither the @media around a rule, nor @charset before it, nor a rule nested in it counts as
    // a second rule.
    QTest::newRow("one rule in @media") << u"@media screen { .a { color: #336699 } }"_s << false;
    QTest::newRow("one rule after @charset") << u"@charset \"utf-8\"; .a { color: red }"_s << false;
    QTest::newRow("one rule with a nested rule")
        << u".a { color: red; & b { color: blue } }"_s << false;
    QTest::newRow("two rules") << u".a { margin: 0 } body { color: #336699 }"_s << true;
    // Empty rules count too, and they are added up across @media blocks.
    QTest::newRow("rules in two @media")
        << u"@media screen { .a{} } @media print { .b{} }"_s << true;
    QTest::newRow("a CR LF stylesheet")
        << u".a { margin: 0 }\r\nbody { color: #336699 }\r\n"_s << true;
    QTest::newRow("HTML with a doctype") << u"<!DOCTYPE html><p>Text"_s << true;
    QTest::newRow("HTML body") << u"<body text=red>"_s << true;
    QTest::newRow("HTML behind a comment") << u"<!-- a --><HTML>"_s << true;
    QTest::newRow("a tag that makes no document") << u"<p style=\"color:red\">"_s << false;
}

void tst_pages::whatIsAPage()
{
    QFETCH(QString, text);
    QFETCH(bool, page);
    bool isPage = false;
    try {
        // When the text is refused, the assignment does not happen and isPage stays false.
        isPage = ReadPageColors(text).page;
    } catch (const Exception &) {
    }
    QCOMPARE(isPage, page);
}

void tst_pages::theVerdictSaysWhereColorsCameFrom()
{
    PaintedColors painted;
    shown(u":root{--fg:#212529} body{color:var(--fg)} .a{}"_s, &painted);
    QVERIFY(painted.text && painted.background);
    // The note quotes the declaration as written, with var(--fg) and not the #212529 it leads to.
    QVERIFY2(painted.text->notes.contains(u"The text color comes from body { color:var(--fg) }."_s),
             qPrintable(painted.text->notes.join(u'|')));
    QVERIFY2(painted.background->notes.contains(u"No rule sets a background: the canvas, white."_s),
             qPrintable(painted.background->notes.join(u'|')));

    // A selector written on several lines is quoted on one.
    shown(u":where(:root),\n:where(:host) {\n  color:\n    #333;\n}\n.a{}"_s, &painted);
    // The first rule alone would not be a page, and shown() would then leave painted as the
    // previous call filled it; the empty .a{} makes it two. In the quote each line break with its
    // indent becomes one space, and the closing semicolon is gone.
    QVERIFY2(
        painted.text->notes.contains(u"The text color comes from :where(:root), :where(:host) { "
                                     "color: #333 }, which the body inherits."_s),
        qPrintable(painted.text->notes.join(u'|')));

    shown(
        u"<html style=\"color:#333\"><body bgcolor=\"#fafafa\"><link rel=stylesheet href=a.css>"_s,
        &painted);
    QVERIFY2(painted.text->notes.contains(
                 u"The text color comes from the root's style attribute, color:#333, which the "
                 "body inherits."_s),
             qPrintable(painted.text->notes.join(u'|')));
    QVERIFY(painted.text->notes.contains(u"The page links style sheets that were not read."_s));
    QVERIFY2(painted.background->notes.contains(
                 u"The background comes from <body bgcolor=\"#fafafa\">."_s),
             qPrintable(painted.background->notes.join(u'|')));
}

// Elements nested far deeper than the stack has frames for are read all the same.
void tst_pages::deepNestingIsRead()
{
    const auto nested = [](int depth) {
        return u"<!DOCTYPE html><body style=\"color:#336699\">"_s + u"<div>"_s.repeated(depth) +
               u"<p>Text"_s;
    };
    // No background is set, so the white canvas is expected beside the body's own color.
    QCOMPARE(shown(nested(5'000)), std::pair(u"#FFFFFF"_s, u"#336699"_s));
    // Deeper, the parser would take minutes: the page is refused before it starts.
    QCOMPARE(shown(nested(40'000)),
             std::pair(u"The page nests its elements too deeply to be read."_s, QString()));
}

// CR LF, a lone CR and a form feed are one newline each, and U+0000 is U+FFFD, before tokens.
void tst_pages::textIsReadAsCssReadsIt_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("textColor");
    // \72 is the letter r, and one newline after an escape belongs to it, so the value reads
    // "red". Were CR LF two newlines, the LF would remain and split the value into "r" and "ed".
    QTest::newRow("an escape ended by CR LF") << u"color: \\72\r\ned"_s << u"#FF0000"_s;
    QTest::newRow("an escape ended by a lone CR") << u"color: \\72\red"_s << u"#FF0000"_s;
    QTest::newRow("an escape ended by a form feed") << u"color: \\72\fed"_s << u"#FF0000"_s;
    // The _s literal carries its length, so the U+0000 inside does not end the text. The property
    // is declared with U+0000 but looked up with U+FFFD, and is found only if the replacement
    // comes before names are compared.
    QTest::newRow("U+0000 in a name is U+FFFD")
        << QString(u":root{--a\0b:#336699} body{color:var(--a\uFFFDb)} .x{}"_s) << u"#336699"_s;
}

void tst_pages::textIsReadAsCssReadsIt()
{
    QFETCH(QString, text);
    QFETCH(QString, textColor);
    QString shownText;
    try {
        // Calls the reader directly, because shown() answers "not a page" for bare declarations
        // such as these rows use.
        shownText = code(PaintPageColors(ReadPageColors(text), false, CanvasColor).text);
    } catch (const Exception &refusal) {
        shownText = refusal.message();
    }
    QCOMPARE(shownText, textColor);
}

// No application object is created, so the code tested here must manage without one.
QTEST_APPLESS_MAIN(tst_pages)
#include "tst_pages.moc"
