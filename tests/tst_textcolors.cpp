// Reading a text color and its background from a piece of the screen: small images written by
// hand, one character a pixel.

#include "contrast.h"
#include "textcolors.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {
using Legend = QMap<QChar, QString>;

QImage picture(const QStringList &rows, const Legend &legend)
{
    QImage image(int(rows.first().size()), int(rows.size()), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixelColor(x, y, QColor::fromString(legend.value(rows[y][x])));
    return image;
}

RGBComponents channels(const QString &code)
{
    const QColor color = QColor::fromString(code);
    return {color.red(), color.green(), color.blue()};
}

QString found(const QImage &image)
{
    const auto pair = FindTextOnBackground(image);
    if (!pair)
        return u"none"_s;
    return RGBToHexText(pair->text[0], pair->text[1], pair->text[2]) + u" on "_s +
           RGBToHexText(pair->background[0], pair->background[1], pair->background[2]);
}
} // namespace

class TextColorsTest : public QObject
{
    Q_OBJECT

private slots:
    void aTextAndItsBackground_data();
    void aTextAndItsBackground();
    void anEdgeThatContrastsMoreIsNotTheText();
    void aColorTooRareIsNoText();
};

void TextColorsTest::aTextAndItsBackground_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<Legend>("legend");
    QTest::addColumn<QString>("expected");

    // An "l" and an "o" in grayscale anti-aliasing.
    const QStringList letters{u"..+#+......."_s, u"..+#+..+#+.."_s, u"..+#+.+#.#+."_s,
                              u"..+#+.+#.#+."_s, u"..+#+..+#+.."_s, u"............"_s};
    QTest::newRow("dark on light")
        << letters << Legend{{u'.', u"#FFFFFF"_s}, {u'#', u"#000000"_s}, {u'+', u"#8A8A8A"_s}}
        << u"#000000 on #FFFFFF"_s;
    QTest::newRow("light on dark")
        << letters << Legend{{u'.', u"#1E1E2E"_s}, {u'#', u"#F5E0DC"_s}, {u'+', u"#8A7F85"_s}}
        << u"#F5E0DC on #1E1E2E"_s;
    // Subpixel anti-aliasing: each channel of an edge blends by its own amount, in colored
    // fringes that outnumber the stems.
    QTest::newRow("colored fringes")
        << QStringList{u".r#b.r#b..."_s, u".r#b.rrbb.."_s, u".r#b.r#b..."_s, u"..........."_s}
        << Legend{{u'.', u"#FFFFFF"_s},
                  {u'#', u"#1A237E"_s},
                  {u'r', u"#1A23FF"_s},
                  {u'b', u"#FF237E"_s}}
        << u"#1A237E on #FFFFFF"_s;
    QTest::newRow("an area of one color")
        << QStringList{u"...."_s, u"...."_s} << Legend{{u'.', u"#336699"_s}} << u"none"_s;
    QTest::newRow("two pixels of another color are no text")
        << QStringList{u"...."_s, u".##."_s, u"...."_s}
        << Legend{{u'.', u"#FFFFFF"_s}, {u'#', u"#000000"_s}} << u"none"_s;
    QTest::newRow("as common as the background: the smaller code is the background")
        << QStringList{u"..##"_s, u"..##"_s, u"..##"_s}
        << Legend{{u'.', u"#FFFFFF"_s}, {u'#', u"#000000"_s}} << u"#FFFFFF on #000000"_s;
    QTest::newRow("as far from the background: the commoner")
        << QStringList{u"...."_s, u"rrrg"_s, u"ggg."_s}
        << Legend{{u'.', u"#000000"_s}, {u'r', u"#FF0000"_s}, {u'g', u"#00FF00"_s}}
        << u"#00FF00 on #000000"_s;
    QTest::newRow("as far and as common: the smaller code")
        << QStringList{u"....."_s, u"rrrgg"_s, u"g...."_s}
        << Legend{{u'.', u"#000000"_s}, {u'r', u"#FF0000"_s}, {u'g', u"#00FF00"_s}}
        << u"#00FF00 on #000000"_s;
}

void TextColorsTest::aTextAndItsBackground()
{
    QFETCH(QStringList, rows);
    QFETCH(Legend, legend);
    QFETCH(QString, expected);
    QCOMPARE(found(picture(rows, legend)), expected);
}

// #3973E6 on #FFF8E1: the text is lighter than the background in blue, so a fringe that keeps the
// text's red and green and takes some of the background's blue, #3973E5, is darker than the text
// and contrasts more. Here the fringes outnumber the stems, and the mid blends are common too.
void TextColorsTest::anEdgeThatContrastsMoreIsNotTheText()
{
    const Legend legend{
        {u'.', u"#FFF8E1"_s}, {u'#', u"#3973E6"_s}, {u'e', u"#3973E5"_s}, {u'+', u"#9CB6E4"_s}};
    QVERIFY(ContrastRatio(channels(legend[u'e']), channels(legend[u'.'])) >
            ContrastRatio(channels(legend[u'#']), channels(legend[u'.'])));
    const QImage image = picture({u"..e#e...e#e.."_s, u".+e#e+.+e#e+."_s, u"..e#e...eee.."_s,
                                  u"..eee...e#e.."_s, u"............."_s},
                                 legend);
    QCOMPARE(found(image), u"#3973E6 on #FFF8E1"_s);
}

// Of 1,603 pixels that are not the background, a color needs 0.2%, 3.206 of them: 3 pixels of
// black are too few, though black lies farther from the white background than the gray text; of
// 1,604, 4 are enough.
void TextColorsTest::aColorTooRareIsNoText()
{
    for (const int black : {3, 4}) {
        QImage image(100, 41, QImage::Format_RGB32);
        image.fill(Qt::white);
        for (int x = 0; x < 100; ++x)
            for (int y = 0; y < 16; ++y)
                image.setPixelColor(x, y, QColor(0x40, 0x40, 0x40));
        for (int i = 0; i < black; ++i)
            image.setPixelColor(i, 40, Qt::black);
        QCOMPARE(found(image), black == 3 ? u"#404040 on #FFFFFF"_s : u"#000000 on #FFFFFF"_s);
    }
}

QTEST_MAIN(TextColorsTest)
#include "tst_textcolors.moc"
