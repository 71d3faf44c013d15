// Reading a text color and its background from a piece of the screen: small images written by
// hand, one character a pixel.

#include "contrast.h"
#include "textcolors.h"

#include <QPainter>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <functional>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(TextFindings)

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
    void textDrawnEveryWayIsRead();
    void noTextSaysWhy_data();
    void noTextSaysWhy();
    void theWorstBackgroundNextToTheStrokes_data();
    void theWorstBackgroundNextToTheStrokes();
    void everyTextColorIsFound();
    void theFindingsListTheTextsAndTheRange();
    void theSizeAndTheLevelThatApplies();
    void theVerdictSaysWhatTheCheckFound_data();
    void theVerdictSaysWhatTheCheckFound();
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
// are listed. A text read as drawn is never marked as reading lighter, and one read lighter in
// grayscale always is.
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
                            const TextReading reading = ReadTextIn(
                                word(text, background, pixels, bold, hinted, scale, subpixel));
                            const auto &pair = reading.pair;
                            const bool thin = pair && reading.texts.front().thin;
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
                                QVERIFY2(
                                    exact,
                                    qPrintable(
                                        sample + u": read "_s +
                                        RGBToHexText(pair->text[0], pair->text[1], pair->text[2]) +
                                        u" on "_s +
                                        RGBToHexText(pair->background[0], pair->background[1],
                                                     pair->background[2])));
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
                                              (judgedRightly ? u""_s : u", judged wrongly"_s) +
                                              (thin ? u", marked thin"_s : u""_s);
                            // A text read as drawn is never said to read lighter; one read
                            // lighter in grayscale always is.
                            QVERIFY2(!exact || !thin, qPrintable(sample + u": marked thin"_s));
                            QVERIFY2(exact || subpixel || thin,
                                     qPrintable(sample + u": read lighter, not marked"_s));
                        }
    }
    qInfo("%d samples, %lld read other than drawn:\n%s", samples, misses.size(),
          qPrintable(misses.join(u'\n')));
}

namespace {
quint32 nextRandom(quint32 &state)
{
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

// Grain as a photo has it: a color, each channel moved by up to the strength either way.
QImage grain(QSize size, QColor base, int strength, quint32 seed)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            const auto moved = [&](int channel) {
                const int step = int(nextRandom(seed) % quint32(2 * strength + 1)) - strength;
                return std::clamp(channel + step, 0, 255);
            };
            image.setPixel(x, y, qRgb(moved(base.red()), moved(base.green()), moved(base.blue())));
        }
    return image;
}

// A text drawn on a background, in device pixels at a scale, and where its strokes lie.
struct Scene
{
    QImage background, image, strokes;
};

struct Words
{
    QString text;
    QFont font;
    QColor color;
    QPointF at;
};

Scene drawn(QSize logical, qreal scale, const std::function<void(QPainter &)> &paintBackground,
            const QList<Words> &words)
{
    const QSize device(int(std::ceil(logical.width() * scale)),
                       int(std::ceil(logical.height() * scale)));
    const auto canvas = [&] {
        QImage image(device, QImage::Format_RGB32);
        image.setDevicePixelRatio(scale);
        return image;
    };
    Scene scene{canvas(), {}, canvas()};
    {
        scene.background.fill(Qt::white);
        QPainter painter(&scene.background);
        paintBackground(painter);
    }
    scene.image = scene.background;
    scene.strokes.fill(Qt::black);
    for (QImage *target : {&scene.image, &scene.strokes}) {
        QPainter painter(target);
        for (const Words &w : words) {
            painter.setFont(w.font);
            painter.setPen(target == &scene.image ? w.color : QColor(Qt::white));
            painter.drawText(w.at, w.text);
        }
    }
    return scene;
}

QFont fontOf(const QString &family, int pixels, bool bold)
{
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// The background's colors within two device pixels of the strokes, where they cover at least
// half a pixel: the one with least contrast with the text, the one with most, and the share below
// a ratio.
struct Truth
{
    RGBComponents least, most;
    double belowShare;
};

Truth truthOf(const Scene &scene, const RGBComponents &text, double level)
{
    const QImage &strokes = scene.strokes;
    Truth truth{};
    double leastRatio = 99, mostRatio = 0;
    int edge = 0, below = 0;
    for (int y = 0; y < strokes.height(); ++y)
        for (int x = 0; x < strokes.width(); ++x) {
            if (qGray(strokes.pixel(x, y)) >= 128)
                continue;
            bool near = false;
            for (int dy = -2; dy <= 2 && !near; ++dy)
                for (int dx = -2; dx <= 2 && !near; ++dx)
                    near = dx * dx + dy * dy <= 4 && strokes.rect().contains(x + dx, y + dy) &&
                           qGray(strokes.pixel(x + dx, y + dy)) >= 128;
            if (!near)
                continue;
            const QRgb code = scene.background.pixel(x, y);
            const RGBComponents color{qRed(code), qGreen(code), qBlue(code)};
            const double ratio = ContrastRatio(text, color);
            ++edge;
            below += ratio < level;
            if (ratio < leastRatio)
                leastRatio = ratio, truth.least = color;
            if (ratio > mostRatio)
                mostRatio = ratio, truth.most = color;
        }
    truth.belowShare = edge ? double(below) / edge : 0;
    return truth;
}

QString codeOf(const RGBComponents &color)
{
    return RGBToHexText(color[0], color[1], color[2]);
}

QString described(const TextReading &reading)
{
    QStringList texts;
    for (const FoundText &found : reading.texts)
        texts << codeOf(found.pair.text) + u" on "_s + codeOf(found.pair.background) +
                     u" (%1 pixels)"_s.arg(found.pixels);
    return u"read "_s + texts.join(u", "_s);
}

int largestStep(const RGBComponents &a, const RGBComponents &b)
{
    return std::max({std::abs(a[0] - b[0]), std::abs(a[1] - b[1]), std::abs(a[2] - b[2])});
}
} // namespace

// "It holds one color" only where it does; otherwise the reason that holds.
void TextColorsTest::noTextSaysWhy_data()
{
    QTest::addColumn<QImage>("image");
    QTest::addColumn<QString>("message");
    QImage plain(64, 32, QImage::Format_RGB32);
    plain.fill(QColor(0x33, 0x66, 0x99));
    QTest::newRow("one color") << plain << u"No text found in that area: it holds one color."_s;
    const Scene gradient = drawn({300, 60}, 1,
                                 [](QPainter &painter) {
                                     QLinearGradient fill(0, 0, 300, 0);
                                     fill.setColorAt(0, QColor(0x0D, 0x6E, 0xFD));
                                     fill.setColorAt(1, QColor(0x9E, 0xC5, 0xFE));
                                     painter.fillRect(0, 0, 300, 60, fill);
                                 },
                                 {});
    const QString noStrokes =
        u"No text found in that area: none of its colors forms strokes on a background."_s;
    QTest::newRow("a gradient alone") << gradient.image << noStrokes;
    QImage noise(300, 60, QImage::Format_RGB32);
    quint32 state = 12345;
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, nextRandom(state) | 0xFF000000);
    const QString tooRare = u"No text found in that area: besides its commonest color, none covers "
                            "enough of it to be a text's."_s;
    QTest::newRow("every pixel another color") << noise << tooRare;
    // Sixteen levels a channel: colors come back, a few pixels each, none common enough.
    QImage coarse(300, 60, QImage::Format_RGB32);
    for (int y = 0; y < coarse.height(); ++y)
        for (int x = 0; x < coarse.width(); ++x) {
            const quint32 r = nextRandom(state);
            coarse.setPixel(x, y,
                            qRgb(int(r & 15) * 17, int(r >> 4 & 15) * 17, int(r >> 8 & 15) * 17));
        }
    QTest::newRow("coarse noise") << coarse << tooRare;
}

void TextColorsTest::noTextSaysWhy()
{
    QFETCH(QImage, image);
    QFETCH(QString, message);
    const TextReading reading = ReadTextIn(image);
    QVERIFY(!reading.pair);
    QCOMPARE(reading.noText, message);
}

// White text over a gradient either way, over grain as in a photo, and over boxes: the text is
// the text however many pixels it covers, and the pair taken is the text against the color next
// to its strokes that contrasts least. Over a gradient or boxes that color is read within one
// step; over grain, a blend next to a stroke can only read as less contrast. A check never passes
// a level that the text fails against its worst background.
void TextColorsTest::theWorstBackgroundNextToTheStrokes_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<qreal>("scale");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<bool>("bold");
    for (const char *kind :
         {"gradient across", "gradient down", "grain 6", "grain 20", "grain 40", "boxes"})
        for (const qreal scale : {1.0, 1.5, 2.0})
            for (const int pixels : {14, 20, 32})
                for (const bool bold : {false, true})
                    QTest::addRow("%s, %d px%s, scale %g", kind, pixels, bold ? " bold" : "", scale)
                        << QString::fromLatin1(kind) << scale << pixels << bold;
}

void TextColorsTest::theWorstBackgroundNextToTheStrokes()
{
    QFETCH(QString, kind);
    QFETCH(qreal, scale);
    QFETCH(int, pixels);
    QFETCH(bool, bold);
    const QSize logical(pixels * (kind == u"boxes"_s ? 12 : 9), pixels * 2);
    const QColor from(0x0D, 0x6E, 0xFD), to(0x9E, 0xC5, 0xFE);
    const auto paint = [&](QPainter &painter) {
        if (kind.startsWith(u"gradient"_s)) {
            QLinearGradient fill(0, 0, kind.endsWith(u"across"_s) ? logical.width() : 0,
                                 kind.endsWith(u"down"_s) ? logical.height() : 0);
            fill.setColorAt(0, from);
            fill.setColorAt(1, to);
            painter.fillRect(QRect(QPoint(), logical), fill);
        } else if (kind.startsWith(u"grain"_s)) {
            QImage noise = grain(logical * scale, QColor(0x2E, 0x4A, 0x7A),
                                 kind.section(u' ', 1).toInt(), quint32(pixels * 7 + bold));
            noise.setDevicePixelRatio(scale);
            painter.drawImage(QPointF(), noise);
        } else {
            // Three buttons side by side on the page.
            const QColor boxes[] = {QColor(0x19, 0x87, 0x54), QColor(0x0D, 0x6E, 0xFD),
                                    QColor(0x6C, 0x75, 0x7D)};
            for (int i = 0; i < 3; ++i)
                painter.fillRect(QRectF(logical.width() * i / 3.0 + 2, 2, logical.width() / 3.0 - 4,
                                        logical.height() - 4),
                                 boxes[i]);
        }
    };
    QList<Words> words;
    const QFont font = fontOf(u"Liberation Sans"_s, pixels, bold);
    if (kind == u"boxes"_s) {
        for (int i = 0; i < 3; ++i)
            words.append({u"Save"_s, font, Qt::white,
                          QPointF(logical.width() * i / 3.0 + pixels * 0.5, pixels * 1.35)});
    } else {
        words.append({u"Readable text"_s, font, Qt::white, QPointF(pixels * 0.5, pixels * 1.35)});
    }
    const Scene scene = drawn(logical, scale, paint, words);
    // Where a gradient changes by more than a step from one device pixel to the next, the color
    // behind a blend is known to within that change.
    const int slope = kind.startsWith(u"gradient"_s)
                          ? int(std::ceil((to.red() - from.red()) /
                                          (kind.endsWith(u"down"_s) ? logical.height() * scale
                                                                    : logical.width() * scale)))
                          : 0;
    const TextReading reading = ReadTextIn(scene.image);
    QVERIFY2(reading.pair, qPrintable(reading.noText));
    const RGBComponents white{255, 255, 255};
    QVERIFY2(reading.texts.size() == 1, qPrintable(described(reading)));
    QCOMPARE(codeOf(reading.pair->text), u"#FFFFFF"_s);
    const Truth truth = truthOf(scene, white, 4.5);
    const double found = ContrastRatio(reading.pair->text, reading.pair->background),
                 worst = ContrastRatio(white, truth.least);
    for (const ContrastLevel level : {Level3, Level4_5, Level7})
        QVERIFY2(!ReachesLevel(reading.pair->text, reading.pair->background, level) ||
                     ReachesLevel(white, truth.least, level),
                 qPrintable(u"passes %1 at %2:1 where the text has %3:1 against %4"_s
                                .arg(int(level) / 100.0)
                                .arg(found)
                                .arg(worst)
                                .arg(codeOf(truth.least))));
    if (kind.startsWith(u"grain"_s))
        QVERIFY2(found <= worst + 0.01,
                 qPrintable(u"read %1:1 against %2, the worst is %3:1"_s.arg(found)
                                .arg(codeOf(reading.pair->background))
                                .arg(worst)));
    else
        QVERIFY2(largestStep(reading.pair->background, truth.least) <= 1 + slope,
                 qPrintable(u"read %1, the worst is %2"_s.arg(codeOf(reading.pair->background),
                                                              codeOf(truth.least))));
    // Where the background varies, the verdict says so, with the share below the level.
    const FoundText &taken = reading.texts.front();
    if (!kind.startsWith(u"grain"_s)) {
        QVERIFY(taken.pair.background != taken.mostContrast);
        QVERIFY2(largestStep(taken.mostContrast, truth.most) <= 3 + slope,
                 qPrintable(u"read %1 as the most contrast, truth %2"_s.arg(
                     codeOf(taken.mostContrast), codeOf(truth.most))));
        const double share = double(taken.edgeBelow[1]) / double(taken.edge);
        QVERIFY2(
            std::abs(share - truth.belowShare) <= 0.15,
            qPrintable(u"%1 of the edge below 4.5:1, truth %2"_s.arg(share).arg(truth.belowShare)));
    }
}

// A paragraph with a link gives both colors, each against its own background, the lowest first;
// a dark text on a yellow box and white text on a blue one, on a white page, give the two texts
// and not the boxes.
void TextColorsTest::everyTextColorIsFound()
{
    const QFont font = fontOf(u"Liberation Sans"_s, 16, false);
    const Scene paragraph =
        drawn({520, 40}, 1, [](QPainter &) {},
              {{u"Read the"_s, font, QColor(0x21, 0x25, 0x29), QPointF(8, 26)},
               {u"installation guide"_s, font, QColor(0x0D, 0x6E, 0xFD), QPointF(80, 26)},
               {u"before you begin, then the rest."_s, font, QColor(0x21, 0x25, 0x29),
                QPointF(225, 26)}});
    TextReading reading = ReadTextIn(paragraph.image);
    QCOMPARE(reading.texts.size(), std::size_t(2));
    QCOMPARE(codeOf(reading.texts[0].pair.text), u"#0D6EFD"_s);
    QCOMPARE(codeOf(reading.texts[0].pair.background), u"#FFFFFF"_s);
    QCOMPARE(codeOf(reading.texts[1].pair.text), u"#212529"_s);
    QCOMPARE(codeOf(reading.texts[1].pair.background), u"#FFFFFF"_s);
    QCOMPARE(*reading.pair, reading.texts[0].pair);

    const QFont bold = fontOf(u"Liberation Sans"_s, 16, true);
    const Scene boxes =
        drawn({400, 60}, 1.5,
              [](QPainter &painter) {
                  painter.fillRect(QRectF(10, 10, 170, 40), QColor(0xFF, 0xC1, 0x07));
                  painter.fillRect(QRectF(210, 10, 170, 40), QColor(0x0D, 0x6E, 0xFD));
              },
              {{u"Warning"_s, bold, QColor(0x21, 0x25, 0x29), QPointF(30, 36)},
               {u"Continue"_s, bold, Qt::white, QPointF(230, 36)}});
    reading = ReadTextIn(boxes.image);
    QCOMPARE(reading.texts.size(), std::size_t(2));
    QCOMPARE(codeOf(reading.texts[0].pair.text) + u" on "_s +
                 codeOf(reading.texts[0].pair.background),
             u"#FFFFFF on #0D6EFD"_s);
    QCOMPARE(codeOf(reading.texts[1].pair.text) + u" on "_s +
                 codeOf(reading.texts[1].pair.background),
             u"#212529 on #FFC107"_s);

    // A band of gradient over the page, with white bold text on it, above the paragraph: the band
    // is no text, though it meets the page, and the page's white is no text, though the band's
    // text is white.
    const QFont heading = fontOf(u"Liberation Sans"_s, 16, true);
    const Scene page =
        drawn({420, 110}, 1,
              [](QPainter &painter) {
                  QLinearGradient fill(0, 0, 420, 0);
                  fill.setColorAt(0, QColor(0x0D, 0x6E, 0xFD));
                  fill.setColorAt(1, QColor(0x9E, 0xC5, 0xFE));
                  painter.fillRect(QRectF(0, 0, 420, 50), fill);
              },
              {{u"Start your free trial today"_s, heading, Qt::white, QPointF(12, 31)},
               {u"Read the"_s, font, QColor(0x21, 0x25, 0x29), QPointF(12, 84)},
               {u"pricing guide"_s, font, QColor(0x0D, 0x6E, 0xFD), QPointF(82, 84)},
               {u"before you begin."_s, font, QColor(0x21, 0x25, 0x29), QPointF(190, 84)}});
    reading = ReadTextIn(page.image);
    QStringList texts;
    for (const FoundText &found : reading.texts)
        texts << codeOf(found.pair.text);
    QCOMPARE(texts, (QStringList{u"#FFFFFF"_s, u"#0D6EFD"_s, u"#212529"_s}));
    const TextFindings findings = FindingsOf(reading);
    QCOMPARE(findings.notes.size(), 4);
    QVERIFY(findings.notes[0].startsWith(u"Background varies, "_s));
    QVERIFY(findings.notes[1].startsWith(u"Text #FFFFFF on #"_s));
    QVERIFY(findings.notes[1].endsWith(u", the lowest, taken"_s));
    QCOMPARE(findings.notes[2], u"Text #0D6EFD on #FFFFFF: 4.50:1"_s);
    QCOMPARE(findings.notes[3], u"Text #212529 on #FFFFFF: 15.42:1"_s);
}

// Four text colors at most are listed, then how many more; the background's range and the share
// of the edge below the level that applies, which the size decides.
void TextColorsTest::theFindingsListTheTextsAndTheRange()
{
    TextReading reading;
    const RGBComponents white{255, 255, 255};
    for (const int gray : {0x90, 0x80, 0x70, 0x60, 0x50, 0x40}) {
        FoundText found;
        found.pair = {{gray, gray, gray}, white};
        found.mostContrast = white;
        found.edge = 200;
        reading.texts.push_back(found);
    }
    FoundText &first = reading.texts.front();
    first.mostContrast = {0x33, 0x33, 0x33};
    first.edgeBelow = {10, 50, 120};
    first.size = TextSize{32, false};
    TextFindings findings = FindingsOf(reading);
    QCOMPARE(findings.size, first.size);
    QCOMPARE(
        findings.notes,
        (QStringList{u"Background varies, #FFFFFF to #333333: contrast 3.19:1 to 3.95:1, 5% "
                     "of the text's edge below 3:1."_s,
                     u"Text #909090 on #FFFFFF: 3.19:1, the lowest, taken"_s,
                     u"Text #808080 on #FFFFFF: 3.94:1"_s, u"Text #707070 on #FFFFFF: 4.95:1"_s,
                     u"Text #606060 on #FFFFFF: 6.28:1"_s, u"And 2 more text colors."_s}));
    first.size = TextSize{16, false};
    first.thin = true;
    findings = FindingsOf(reading);
    QVERIFY(findings.notes[0].startsWith(u"Its strokes are "_s));
    QVERIFY(findings.notes[1].endsWith(u", 25% of the text's edge below 4.5:1."_s));
}

// The size in CSS pixels from a word's pixels at the screen's scale, in three fonts, regular and
// bold: whether it is large text is told rightly wherever the size lies 10% or more from its
// threshold. A single glyph's size is not told.
void TextColorsTest::theSizeAndTheLevelThatApplies()
{
    QStringList sizes;
    for (const QString &family : {u"Liberation Sans"_s, u"DejaVu Sans"_s, u"Liberation Serif"_s})
        for (const qreal scale : {1.0, 1.5, 2.0})
            for (const bool bold : {false, true})
                for (const int pixels : {10, 12, 14, 16, 18, 20, 24, 28, 32, 40, 48}) {
                    const Scene scene =
                        drawn({pixels * 9, pixels * 2}, scale, [](QPainter &) {},
                              {{u"Readable"_s, fontOf(family, pixels, bold),
                                QColor(0x33, 0x33, 0x33), QPointF(pixels * 0.5, pixels * 1.4)}});
                    const TextReading reading = ReadTextIn(scene.image);
                    QVERIFY(reading.pair);
                    const auto size = reading.texts.front().size;
                    const QString sample = u"%1 %2 px%3 at %4"_s.arg(family)
                                               .arg(pixels)
                                               .arg(bold ? u" bold"_s : u""_s)
                                               .arg(scale);
                    QVERIFY2(size, qPrintable(sample + u": no size"_s));
                    sizes << sample + u": about %1 px%2"_s.arg(size->cssPixels)
                                          .arg(size->bold ? u" bold"_s : u""_s);
                    const double threshold = bold ? 18.66 : 24;
                    const bool large = pixels >= threshold;
                    const bool readLarge =
                        size->cssPixels >= 24 || (size->bold && size->cssPixels * 100 >= 1866);
                    if (std::abs(pixels - threshold) >= threshold * 0.1)
                        QVERIFY2(readLarge == large, qPrintable(sizes.last()));
                }
    qInfo("%s", qPrintable(sizes.join(u'\n')));
    const Scene glyph =
        drawn({40, 40}, 1, [](QPainter &) {},
              {{u"R"_s, fontOf(u"Liberation Sans"_s, 24, false), Qt::black, QPointF(10, 30)}});
    const TextReading reading = ReadTextIn(glyph.image);
    QVERIFY(reading.pair);
    QVERIFY(!reading.texts.front().size);
}

void TextColorsTest::theVerdictSaysWhatTheCheckFound_data()
{
    QTest::addColumn<TextFindings>("findings");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("background");
    QTest::addColumn<QString>("line");
    QTest::newRow("normal text that fails")
        << TextFindings{TextSize{16, false}, {}} << u"#949494"_s << u"#FFFFFF"_s
        << u"About 16 px regular: needs 4.5:1 for AA. It has 3.03:1: fails AA."_s;
    QTest::newRow("bold large text that passes AA")
        << TextFindings{TextSize{19, true}, {}} << u"#949494"_s << u"#FFFFFF"_s
        << u"About 19 px bold, large text: needs 3:1 for AA. It has 3.03:1: passes AA, not AAA."_s;
    QTest::newRow("large text that passes both")
        << TextFindings{TextSize{32, false}, {}} << u"#595959"_s << u"#FFFFFF"_s
        << u"About 32 px regular, large text: needs 3:1 for AA. It has 7.00:1: passes AA and AAA."_s;
    QTest::newRow("a size not told")
        << TextFindings{} << u"#000000"_s << u"#FFFFFF"_s
        << u"The text's size could not be told from that area: the levels for normal and large "
           "text follow."_s;
}

void TextColorsTest::theVerdictSaysWhatTheCheckFound()
{
    QFETCH(TextFindings, findings);
    QFETCH(QString, text);
    QFETCH(QString, background);
    QFETCH(QString, line);
    QCOMPARE(TextLevelLine(findings, channels(text), channels(background)), line);
}

QTEST_MAIN(TextColorsTest)
#include "tst_textcolors.moc"
