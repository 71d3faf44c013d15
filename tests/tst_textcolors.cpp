// Reading a text color and its background from a piece of the screen: small images written by
// hand, one character a pixel.

#include "contrast.h"
#include "textcolors.h"

#include <QPainter>
#include <QTest>

#include <algorithm>
#include <cmath>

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
    void textDrawnEveryWayIsRead();
    void noTextSaysWhy();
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

namespace {
// A word drawn at a size in pixels of the page, on a screen of the given scale, in grayscale
// anti-aliasing as Qt draws it, or in subpixel anti-aliasing: drawn three times as wide in
// grayscale, each pixel's three channels taking their coverage from their own third of it, through
// FreeType's default filter, and blended channel by channel.
QImage word(const QColor &text, const QColor &background, int pixels, bool bold, bool hinted,
            qreal scale, bool subpixel)
{
    const QSize size(int(std::ceil(pixels * 6 * scale)), int(std::ceil(pixels * 2 * scale)));
    QFont font(u"Liberation Sans"_s);
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setHintingPreference(hinted ? QFont::PreferFullHinting : QFont::PreferNoHinting);
    const auto draw = [&](QImage image, qreal wider, const QColor &pen, const QColor &fill) {
        image.setDevicePixelRatio(scale);
        image.fill(fill);
        QPainter painter(&image);
        painter.scale(wider, 1);
        painter.setFont(font);
        painter.setPen(pen);
        painter.drawText(QPointF(pixels / 4.0, pixels * 1.3), u"Readable"_s);
        return image;
    };
    if (!subpixel)
        return draw(QImage(size, QImage::Format_RGB32), 1, text, background);
    const QImage coverage = draw(QImage(size.width() * 3, size.height(), QImage::Format_RGB32), 3,
                                 Qt::white, Qt::black);
    static constexpr int filter[5] = {8, 77, 86, 77, 8};
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            int channels[3];
            for (int c = 0; c < 3; ++c) {
                int sum = 0;
                for (int k = 0; k < 5; ++k) {
                    const int at = std::clamp(3 * x + c + k - 2, 0, coverage.width() - 1);
                    sum += filter[k] * qGray(coverage.pixel(at, y));
                }
                const int from = c == 0   ? background.red()
                                 : c == 1 ? background.green()
                                          : background.blue();
                const int to = c == 0 ? text.red() : c == 1 ? text.green() : text.blue();
                channels[c] = from + int(std::lround((to - from) * (sum / (256.0 * 255))));
            }
            image.setPixel(x, y, qRgb(channels[0], channels[1], channels[2]));
        }
    }
    return image;
}
} // namespace

// Pairs near 3:1, 4.5:1 and 7:1, dark on light and light on dark, at sizes of 10 to 48 pixels,
// regular and bold, hinted or not, at scales 1, 1.5 and 2, in grayscale and subpixel
// anti-aliasing. Every text of 14 pixels and more in grayscale is read exactly, and every text of
// 14 pixels and more whose own ratio lies 0.25 or more from its threshold is judged rightly. Below
// that, stems thinner than a pixel may hold no pixel of the text's own color at all; the misses
// are listed.
void TextColorsTest::textDrawnEveryWayIsRead()
{
    const QList<std::pair<const char *, const char *>> pairs{
        {"#767676", "#FFFFFF"}, {"#6B6B6B", "#FFFFFF"}, {"#949494", "#FFFFFF"},
        {"#AAAAAA", "#FFFFFF"}, {"#595959", "#FFFFFF"}, {"#3973E6", "#FFF8E1"},
        {"#F5E0DC", "#1E1E2E"}, {"#FFCC00", "#336699"}, {"#9E9E9E", "#1A1A1A"},
        {"#8F8F8F", "#000000"}};
    int samples = 0;
    QStringList misses;
    for (const auto &[textCode, backgroundCode] : pairs) {
        const QColor text = QColor::fromString(QLatin1String(textCode));
        const QColor background = QColor::fromString(QLatin1String(backgroundCode));
        const RGBComponents textChannels = channels(text.name()),
                            backgroundChannels = channels(background.name());
        const double ratio = ContrastRatio(textChannels, backgroundChannels);
        static constexpr double thresholds[] = {3.0, 4.5, 7.0};
        const double threshold = *std::min_element(
            std::begin(thresholds), std::end(thresholds),
            [&](double a, double b) { return std::abs(a - ratio) < std::abs(b - ratio); });
        for (const int pixels : {10, 12, 14, 16, 20, 24, 32, 48})
            for (const bool bold : {false, true})
                for (const bool hinted : {true, false})
                    for (const qreal scale : {1.0, 1.5, 2.0})
                        for (const bool subpixel : {false, true}) {
                            ++samples;
                            const auto pair = FindTextOnBackground(
                                word(text, background, pixels, bold, hinted, scale, subpixel));
                            const QString sample =
                                u"%1 on %2, %3 px%4%5, scale %6, %7"_s
                                    .arg(QLatin1String(textCode), QLatin1String(backgroundCode))
                                    .arg(pixels)
                                    .arg(bold ? u" bold"_s : u""_s,
                                         hinted ? u", hinted"_s : u", unhinted"_s)
                                    .arg(scale)
                                    .arg(subpixel ? u"subpixel"_s : u"grayscale"_s);
                            QVERIFY2(pair, qPrintable(sample + u": no text found"_s));
                            const bool exact = pair->text == textChannels &&
                                               pair->background == backgroundChannels;
                            if (!subpixel && pixels >= 14)
                                QVERIFY2(exact, qPrintable(sample));
                            const double found = ContrastRatio(pair->text, pair->background);
                            const bool judgedRightly = (found >= threshold) == (ratio >= threshold);
                            if (std::abs(ratio - threshold) >= 0.25 && pixels >= 14)
                                QVERIFY2(judgedRightly,
                                         qPrintable(sample + u": judged %1:1"_s.arg(found)));
                            if (!exact)
                                misses << sample +
                                              u": read %1 on %2, %3:1 for %4:1"_s
                                                  .arg(RGBToHexText(pair->text[0], pair->text[1],
                                                                    pair->text[2]),
                                                       RGBToHexText(pair->background[0],
                                                                    pair->background[1],
                                                                    pair->background[2]))
                                                  .arg(found, 0, 'f', 2)
                                                  .arg(ratio, 0, 'f', 2) +
                                              (judgedRightly ? u""_s : u", judged wrongly"_s);
                        }
    }
    qInfo("%d samples, %lld read other than drawn:\n%s", samples, misses.size(),
          qPrintable(misses.join(u'\n')));
}

// "It holds one color" only where it does: over noise, where no color but the commonest covers
// enough of the area, the message says that instead.
void TextColorsTest::noTextSaysWhy()
{
    QImage plain(64, 32, QImage::Format_RGB32);
    plain.fill(QColor(0x33, 0x66, 0x99));
    QCOMPARE(ReadTextIn(plain).noText, u"No text found in that area: it holds one color."_s);
    QImage noise(300, 60, QImage::Format_RGB32);
    quint32 state = 12345;
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x) {
            state = state * 1664525u + 1013904223u;
            noise.setPixel(x, y,
                           qRgb(int(state >> 24), int(state >> 16 & 255), int(state >> 8 & 255)));
        }
    const TextReading reading = ReadTextIn(noise);
    QVERIFY(!reading.pair);
    QCOMPARE(reading.noText, u"No text found in that area: besides its commonest color, none "
                             "covers enough of it to be a text's."_s);
}

QTEST_MAIN(TextColorsTest)
#include "tst_textcolors.moc"
