/*
 * Checks how a color code is read from text, how a color is taken from pasted data, and what a
 * copied color carries. ReadColorCode() answers an unreadable text with an empty optional, while
 * ReadPastedColor() throws an Exception whose message quotes the text. QTest runs each _data slot
 * before the slot of the same name and calls that one once for each row. No window is made, so the
 * guiless main is enough.
 */
#include "colorcode.h"

#include <QColor>
#include <QMimeData>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

using MaybeColor = std::optional<RGBComponents>;

class ColorCodeTest : public QObject
{
    Q_OBJECT

private slots:
    void reading_data();
    void reading();
    void pastedDataPrefersColorData();
    void refusalQuotesTheTrimmedText_data();
    void refusalQuotesTheTrimmedText();
    void copiedDataCarriesCodeAndColor();
};

void ColorCodeTest::reading_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<MaybeColor>("color");

    // An empty optional means refused, which is different from black: #000000 must read as {0, 0,
    // 0}.
    const MaybeColor none;
    QTest::newRow("#RRGGBB") << u"#80C0FF"_s << MaybeColor({128, 192, 255});
    QTest::newRow("#rrggbb, lower case") << u"#80c0ff"_s << MaybeColor({128, 192, 255});
    QTest::newRow("mixed case") << u"#aBcDeF"_s << MaybeColor({171, 205, 239});
    QTest::newRow("RRGGBB without #") << u"0A0B0C"_s << MaybeColor({10, 11, 12});
    // Each digit is doubled, not padded with 0: F80 becomes FF8800, so the middle value is 136 and
    // not 128.
    QTest::newRow("#RGB doubles each digit") << u"#F80"_s << MaybeColor({255, 136, 0});
    QTest::newRow("#rgb") << u"#fff"_s << MaybeColor({255, 255, 255});
    QTest::newRow("blanks and control characters around")
        << u" \t#000000\r\n"_s << MaybeColor({0, 0, 0});
    QTest::newRow("rgb()") << u"rgb(1, 2, 3)"_s << MaybeColor({1, 2, 3});
    QTest::newRow("rgb() without blanks") << u"rgb(255,0,128)"_s << MaybeColor({255, 0, 128});
    QTest::newRow("rgb() with blanks around numbers and commas")
        << u"  rgb( 10 ,\t20 , 30 )  "_s << MaybeColor({10, 20, 30});
    QTest::newRow("RGB() in capitals") << u"RGB(0, 0, 0)"_s << MaybeColor({0, 0, 0});

    QTest::newRow("empty") << u""_s << none;
    QTest::newRow("only blanks") << u"   "_s << none;
    QTest::newRow("five digits") << u"#12345"_s << none;
    QTest::newRow("seven digits") << u"#1234567"_s << none;
    // Six digits may go without the #, three may not.
    QTest::newRow("#RGB needs the #") << u"F80"_s << none;
    QTest::newRow("not a hex digit") << u"#12345G"_s << none;
    QTest::newRow("blank inside the code") << u"#12 456"_s << none;
    QTest::newRow("two #") << u"##123456"_s << none;
    // Out of range is refused, not cut down to 255.
    QTest::newRow("rgb() above 255") << u"rgb(1, 2, 300)"_s << none;
    QTest::newRow("rgb() negative") << u"rgb(-1, 2, 3)"_s << none;
    QTest::newRow("rgb() with a sign") << u"rgb(+1, 2, 3)"_s << none;
    QTest::newRow("rgb() with two numbers") << u"rgb(1, 2)"_s << none;
    QTest::newRow("rgb() with four numbers") << u"rgb(1, 2, 3, 4)"_s << none;
    QTest::newRow("rgb() with an empty number") << u"rgb(1, , 3)"_s << none;
    QTest::newRow("rgb() with a blank inside a number") << u"rgb(1 0, 2, 3)"_s << none;
    QTest::newRow("rgb() with a fraction") << u"rgb(1.5, 2, 3)"_s << none;
    QTest::newRow("rgb() with percentages") << u"rgb(10%, 2, 3)"_s << none;
    QTest::newRow("rgb() unclosed") << u"rgb(1, 2, 3"_s << none;
    QTest::newRow("rgb () with a blank before the bracket") << u"rgb (1, 2, 3)"_s << none;
    QTest::newRow("rgba()") << u"rgba(1, 2, 3, 1)"_s << none;
    QTest::newRow("a color name") << u"red"_s << none;
    QTest::newRow("a CSS declaration") << u"color: #FFFFFF;"_s << none;
}

void ColorCodeTest::reading()
{
    QFETCH(QString, text);
    QFETCH(MaybeColor, color);

    QCOMPARE(ReadColorCode(text), color);
}

void ColorCodeTest::pastedDataPrefersColorData()
{
    QMimeData both;
    // The two colors differ, so the result tells which one was read; white would mean the text.
    both.setColorData(QColor(1, 2, 3));
    both.setText(u"#FFFFFF"_s);
    QCOMPARE(ReadPastedColor(&both), (RGBComponents{1, 2, 3}));

    QMimeData text;
    text.setText(u"#040506"_s);
    QCOMPARE(ReadPastedColor(&text), (RGBComponents{4, 5, 6}));
}

void ColorCodeTest::refusalQuotesTheTrimmedText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");

    QTest::newRow("other text") << u" hello\n"_s << u"'hello' is not a color code."_s;
    QTest::newRow("nothing") << u""_s << u"'' is not a color code."_s;
    QTest::newRow("forty characters are quoted whole")
        << QString(40, u'x') << u"'%1' is not a color code."_s.arg(QString(40, u'x'));
    // The 41st character is what brings the cut and the … sign; at 40 there is neither.
    QTest::newRow("more are cut to forty")
        << QString(41, u'x') << u"'%1…' is not a color code."_s.arg(QString(40, u'x'));
    // Each emoji takes two UTF-16 units, so a cut at 40 would split the first one; the quote stops
    // at 39 instead.
    QTest::newRow("never half a character")
        << QString(39, u'x') + u"😀😀"_s << u"'%1…' is not a color code."_s.arg(QString(39, u'x'));
}

void ColorCodeTest::refusalQuotesTheTrimmedText()
{
    QFETCH(QString, text);
    QFETCH(QString, message);

    QMimeData data;
    data.setText(text);
    try {
        // Must throw: if it returns, QFAIL records the failure and leaves the function. An
        // exception of another type is not caught here.
        ReadPastedColor(&data);
        QFAIL("accepted");
    } catch (const Exception &error) {
        QCOMPARE(error.message(), message);
    }
}

void ColorCodeTest::copiedDataCarriesCodeAndColor()
{
    // The caller owns the returned data, hence the unique_ptr.
    const std::unique_ptr<QMimeData> data(ColorMimeData({10, 171, 255}));
    QCOMPARE(data->text(), "#0AABFF");
    QCOMPARE(qvariant_cast<QColor>(data->colorData()), QColor(10, 171, 255));
    // Compares the whole list, so an added format or a changed order fails the test.
    QCOMPARE(data->formats(), QStringList({u"text/plain"_s, u"application/x-color"_s}));
}

QTEST_GUILESS_MAIN(ColorCodeTest)
#include "tst_colorcode.moc"
