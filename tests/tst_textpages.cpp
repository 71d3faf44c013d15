// The text check on pieces of real pages, as Chromium drew them from the style sheets of Bootstrap,
// Pico and Bulma: the pictures and the computed colors stored in tests/textcheck, made by
// tests/textcheck/oracle/answers.mjs. Each piece is read as a drag over it would read it; the truth
// comes from the page itself: the text's computed color and font, and, from the pictures of the
// piece with its texts hidden and with each alone, where the strokes are and what lies next to
// them.

#include "contrast.h"
#include "textcolors.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTest>

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace {
// The table of what was drawn, and beside it the folder of the pictures: Chromium's, stored, or
// another renderer's, as the test run drew them.
const QString table = qEnvironmentVariable("TINTOR_TEXTCHECK_TABLE",
                                           QStringLiteral(TINTOR_TEXTCHECK_DIR "/chromium.tsv"));
const QString shots = QFileInfo(table).path() + u"/shots/"_s;

struct DrawnText
{
    RGBComponents color;
    double cssPixels;
    int weight;
    QString alone;
};

struct Piece
{
    QString name;
    qreal scale;
    QString shot, behind;
    QList<DrawnText> texts;
};

RGBComponents channels(const QString &code)
{
    const QColor color = QColor::fromString(code);
    return {color.red(), color.green(), color.blue()};
}

RGBComponents channelsAt(const QImage &image, int x, int y)
{
    const QRgb pixel = image.pixel(x, y);
    return {qRed(pixel), qGreen(pixel), qBlue(pixel)};
}

QString code(const RGBComponents &color)
{
    return RGBToHexText(color[0], color[1], color[2]);
}

// How many steps apart two colors are in the channel where they differ most.
int stepsFrom(const RGBComponents &a, const RGBComponents &c)
{
    int most = 0;
    for (std::size_t k = 0; k < a.size(); ++k)
        most = std::max(most, std::abs(a[k] - c[k]));
    return most;
}

QList<Piece> storedPieces()
{
    QList<Piece> pieces;
    QFile file(table);
    if (!file.open(QIODevice::ReadOnly))
        return pieces;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        const QStringList f = line.split(u'\t');
        if (line.startsWith(u'#') || f.size() < 10)
            continue;
        const qreal scale = f[1].toDouble();
        if (pieces.isEmpty() || pieces.last().name != f[0] || pieces.last().scale != scale)
            pieces.append({f[0], scale, f[7], f[8], {}});
        pieces.last().texts.append({channels(f[2]), f[4].toDouble(), f[5].toInt(), f[9]});
    }
    return pieces;
}

// How much of a piece a drag takes: all of it; all but the page on its right and below, cut to a
// sliver of two device pixels, as a drag that ends just past a box takes it (the pictures hold 8
// CSS pixels of the page all round); or its top left, as the real window's test drags over it.
enum class Drag { Whole, Sliver, TopLeft };

QImage load(const QString &name, qreal scale, Drag drag = Drag::Whole)
{
    const QImage image = QImage(shots + name).convertToFormat(QImage::Format_RGB32);
    const int cut = int(std::lround(8 * scale)) - 2;
    switch (drag) {
    case Drag::Whole:
        return image;
    case Drag::Sliver:
        return image.copy(0, 0, image.width() - cut, image.height() - cut);
    case Drag::TopLeft:
        return image.copy(0, 0, std::min(image.width(), 440), std::min(image.height(), 140));
    }
    return image;
}

// What lies within two device pixels of a text's strokes, taken from the piece with every text
// hidden: a stroke is a pixel that the text covers at least half.
struct Behind
{
    RGBComponents worst, most;
    // All that lies there is of one color.
    bool plain = true;
    // Most of it is grain, as of a photo: pixels that differ from one beside them by more than a
    // few steps. Where none does, it varies smoothly, as a gradient, or in steps, as boxes.
    bool grain = false, smooth = false;
    // Strokes reach the picture's right or bottom edge, and how many pixels they cover.
    bool cut = false;
    qsizetype strokes = 0;
};

std::optional<Behind> behindStrokes(const QImage &alone, const QImage &behind,
                                    const RGBComponents &text)
{
    const int width = alone.width(), height = alone.height();
    std::vector<char> stroke(std::size_t(width) * height);
    bool cut = false;
    qsizetype strokes = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const RGBComponents a = channelsAt(alone, x, y), b = channelsAt(behind, x, y);
            double along = 0, whole = 0;
            for (int c = 0; c < 3; ++c) {
                along += double(a[c] - b[c]) * (text[c] - b[c]);
                whole += double(text[c] - b[c]) * (text[c] - b[c]);
            }
            const bool covered = a != b && whole > 0 && along >= 0.5 * whole;
            stroke[std::size_t(y) * width + x] = covered;
            strokes += covered;
            cut |= covered && (x == width - 1 || y == height - 1);
        }
    if (strokes == 0)
        return std::nullopt;
    Behind found;
    found.cut = cut;
    found.strokes = strokes;
    double least = 22, most = 0;
    qsizetype next = 0, grainy = 0;
    std::optional<RGBComponents> first;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (stroke[std::size_t(y) * width + x])
                continue;
            bool near = false;
            for (int dy = -2; dy <= 2 && !near; ++dy)
                for (int dx = -2; dx <= 2 && !near; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    near = dx * dx + dy * dy <= 4 && nx >= 0 && ny >= 0 && nx < width &&
                           ny < height && stroke[std::size_t(ny) * width + nx];
                }
            if (!near)
                continue;
            const RGBComponents seen = channelsAt(behind, x, y);
            ++next;
            bool differs = false;
            for (const auto &[nx, ny] : {std::pair{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}})
                differs = differs || (nx >= 0 && ny >= 0 && nx < width && ny < height &&
                                      stepsFrom(channelsAt(behind, nx, ny), seen) > 6);
            grainy += differs;
            if (!first)
                first = seen;
            found.plain = found.plain && seen == *first;
            const double ratio = ContrastRatio(text, seen);
            if (ratio < least) {
                least = ratio;
                found.worst = seen;
            }
            if (ratio > most) {
                most = ratio;
                found.most = seen;
            }
        }
    found.grain = grainy * 2 > next;
    found.smooth = grainy == 0;
    return found;
}

bool isLarge(double cssPixels, bool bold)
{
    return cssPixels >= 24 || (bold && cssPixels >= 18.66);
}

// Large or not is told for sure only 10% or more from the threshold that applies.
bool clearlySized(double cssPixels, int weight)
{
    if (weight > 500 && weight < 700 && cssPixels > 18.66 * 0.9 && cssPixels < 24 * 1.1)
        return false;
    const double threshold = weight >= 700 ? 18.66 : 24;
    return std::abs(cssPixels - threshold) >= threshold * 0.1;
}

// What a pair reaches for text of that class: 0 fails AA, 1 passes AA alone, 2 passes AAA too.
int outcome(int hundredths, bool large)
{
    return (hundredths >= (large ? 300 : 450)) + (hundredths >= (large ? 450 : 700));
}

int outcomeOfLine(const QString &line)
{
    if (line.endsWith(u"fails AA."_s))
        return 0;
    if (line.endsWith(u"passes AA, not AAA."_s))
        return 1;
    if (line.endsWith(u"passes AA and AAA."_s))
        return 2;
    return -1;
}

const char *outcomeName(int outcome)
{
    return std::array{"fails AA", "AA", "AAA"}[std::clamp(outcome, 0, 2)];
}
} // namespace

Q_DECLARE_METATYPE(Piece)
Q_DECLARE_METATYPE(Drag)

class tst_textpages : public QObject
{
    Q_OBJECT

private slots:
    void piecesOfRealPages_data();
    void piecesOfRealPages();
};

void tst_textpages::piecesOfRealPages_data()
{
    QTest::addColumn<Piece>("piece");
    QTest::addColumn<Drag>("drag");
    const QList<Piece> pieces = storedPieces();
    QVERIFY2(pieces.size() >= 90, qPrintable(table + u" is missing or short"_s));
    for (const Piece &piece : pieces)
        for (const auto &[drag, how] : {std::pair{Drag::Whole, u""_s},
                                        {Drag::Sliver, u", a sliver of the page"_s},
                                        {Drag::TopLeft, u", its top left"_s}})
            QTest::newRow(qPrintable(u"%1 at %2%3"_s.arg(piece.name).arg(piece.scale).arg(how)))
                << piece << drag;
}

// Every text on a plain background is read exactly, both colors; over a gradient or a photo the
// text is exact and the verdict right; no piece passes a level that its lowest text fails against
// the worst of what lies next to its strokes; and the size class is right wherever it is clear.
void tst_textpages::piecesOfRealPages()
{
    QFETCH(Piece, piece);
    QFETCH(Drag, drag);
    QImage shot = load(piece.shot, piece.scale, drag);
    const QImage behind = load(piece.behind, piece.scale, drag);
    QVERIFY2(!shot.isNull() && shot.size() == behind.size(), qPrintable(piece.shot));
    shot.setDevicePixelRatio(piece.scale);
    const TextReading reading = ReadTextIn(shot);
    QStringList texts;
    for (const FoundText &found : reading.texts)
        texts << code(found.pair.text) + u" on "_s + code(found.pair.background) +
                     (found.size ? u" %1 px%2"_s.arg(found.size->cssPixels)
                                       .arg(found.size->bold ? u" bold"_s : u""_s)
                                 : u""_s) +
                     (found.thin ? u" thin"_s : u""_s);
    qInfo("%s | read: %s", qPrintable(piece.name),
          qPrintable(reading.pair ? texts.join(u", "_s) : reading.noText));
    QStringList faults;
    if (!reading.pair)
        faults << reading.noText;

    // Texts of one color are one text to the check: it judges the color against the worst of
    // what lies next to any of its strokes.
    struct Truth
    {
        RGBComponents color;
        Behind behind;
        double cssPixels;
        int weight;
    };
    QList<Truth> truths;
    for (const DrawnText &text : piece.texts) {
        const std::optional<Behind> next =
            behindStrokes(load(text.alone, piece.scale, drag), behind, text.color);
        // A drag over the top left may leave a text out, or cut it to a glyph or two, which
        // need not be read: less than three glyphs' strokes, each about a tenth of a square em.
        const double em = text.cssPixels * piece.scale;
        if (drag == Drag::TopLeft &&
            (!next || (next->cut && double(next->strokes) < 0.3 * em * em)))
            continue;
        QVERIFY2(next, qPrintable(text.alone + u" shows no stroke"_s));
        const auto same = std::find_if(truths.begin(), truths.end(),
                                       [&](const Truth &t) { return t.color == text.color; });
        if (same == truths.end()) {
            truths.append({text.color, *next, text.cssPixels, text.weight});
            continue;
        }
        Behind &b = same->behind;
        b.plain = b.plain && next->plain && b.worst == next->worst;
        b.cut = b.cut || next->cut;
        if (ContrastRatio(text.color, next->worst) < ContrastRatio(text.color, b.worst))
            b.worst = next->worst;
        if (ContrastRatio(text.color, next->most) > ContrastRatio(text.color, b.most))
            b.most = next->most;
        same->cssPixels = std::min(same->cssPixels, text.cssPixels);
        same->weight = std::min(same->weight, text.weight);
    }

    std::optional<int> lowest;
    bool lowestLarge = false, lowestTold = false;
    for (const Truth &text : truths) {
        const Behind *truth = &text.behind;
        const bool large = isLarge(text.cssPixels, text.weight >= 700);
        const int hundredths = ContrastHundredths(text.color, truth->worst);
        if (!lowest || hundredths < *lowest) {
            lowest = hundredths;
            lowestLarge = large;
            // Its verdict can be told exactly where nothing next to it is grain and its size is
            // clear.
            lowestTold = !truth->grain && clearlySized(text.cssPixels, text.weight);
        }
        const auto found =
            std::find_if(reading.texts.begin(), reading.texts.end(),
                         [&](const FoundText &f) { return f.pair.text == text.color; });
        const bool read = found != reading.texts.end();
        qInfo(
            "%s | %s on %s%s%s | read %s | %.4g px %s, read %s", qPrintable(piece.name),
            qPrintable(code(text.color)), qPrintable(code(truth->worst)),
            truth->plain ? "" : qPrintable(u" to "_s + code(truth->most)),
            qPrintable(u" %1:1"_s.arg(RatioText(hundredths))),
            read ? qPrintable(
                       code(found->pair.text) + u" on "_s + code(found->pair.background) + u" "_s +
                       RatioText(ContrastHundredths(found->pair.text, found->pair.background)) +
                       u":1"_s)
                 : "not read",
            text.cssPixels, text.weight >= 700 ? "bold" : "regular",
            read && found->size ? qPrintable(u"%1 px %2"_s.arg(found->size->cssPixels)
                                                 .arg(found->size->bold ? u"bold"_s : u"regular"_s))
                                : "no size");
        // From 14 px the strokes hold the text's own color.
        if (!read) {
            if (text.cssPixels >= 14)
                faults << code(text.color) + u" is not among the texts read"_s;
            continue;
        }
        if (truth->plain && found->pair.background != truth->worst)
            faults << code(text.color) + u" is read on "_s + code(found->pair.background) +
                          u", not on "_s + code(truth->worst);
        // Where the background varies smoothly or in steps, a gradient, a soft photo or several
        // boxes, the worst next to the strokes is read within a step: what lies under the blends
        // at a stroke's edge is hidden, and is read from the pixels beside them that show it.
        if (!truth->plain && truth->smooth && stepsFrom(found->pair.background, truth->worst) > 1)
            faults << code(text.color) + u" is read on "_s + code(found->pair.background) +
                          u", more than a step from its worst, "_s + code(truth->worst);
        // Over grain a blend at the strokes' edge cannot be told from the grain it hides, and is
        // taken as it is: the verdict may be stricter than the worst that lies there, never
        // more lenient.
        const int judged =
            outcome(ContrastHundredths(found->pair.text, found->pair.background), large);
        if (!truth->plain && judged != outcome(hundredths, large)) {
            if (truth->grain && judged < outcome(hundredths, large))
                qInfo("%s | %s over grain: judged %s on %s, stricter than its worst",
                      qPrintable(piece.name), qPrintable(code(text.color)), outcomeName(judged),
                      qPrintable(code(found->pair.background)));
            else
                faults << code(text.color) + u" is judged on "_s + code(found->pair.background) +
                              u", and its worst is "_s + code(truth->worst);
        }
        // Letters that the drag's edge cuts read smaller than they are.
        if (found->size && !truth->cut && clearlySized(text.cssPixels, text.weight) &&
            isLarge(found->size->cssPixels, found->size->bold) != large)
            faults << code(text.color) + (large ? u" is large text, read as normal"_s
                                                : u" is normal text, read as large"_s);
    }

    // The verdict's first line never passes a level that the text that decides the piece fails,
    // nor fails one that it passes where that can be told.
    if (reading.pair && lowest) {
        const int shown = outcomeOfLine(
            TextLevelLine(FindingsOf(reading), reading.pair->text, reading.pair->background));
        const int truth = outcome(*lowest, lowestLarge);
        qInfo("%s | verdict %s, truth %s", qPrintable(piece.name),
              shown < 0 ? "by the table" : outcomeName(shown), outcomeName(truth));
        if (shown > truth || (shown >= 0 && shown < truth && lowestTold))
            faults << u"the verdict says %1 where the text that decides the piece has %2"_s.arg(
                QLatin1StringView(outcomeName(shown)), QLatin1StringView(outcomeName(truth)));
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u"; "_s)));
}

QTEST_GUILESS_MAIN(tst_textpages)
#include "tst_textpages.moc"
