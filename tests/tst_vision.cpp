// Colors as seen with each color-vision deficiency, against what Chromium's developer tools show
// for the same colors (tests/vision/chromium.tsv, written by tests/vision/oracle/answers.mjs).

#include "contrast.h"
#include "visionsimulation.h"

#include <QFile>
#include <QHash>
#include <QTest>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {
// The grid that the stored answers cover, in their order: the web-safe colors, every gray, then
// 600 colors from a 32-bit xorshift seeded with 20261216, each color once.
QList<RGBComponents> grid()
{
    QList<RGBComponents> colors;
    const auto add = [&](int r, int g, int b) {
        if (!colors.contains(RGBComponents{r, g, b}))
            colors.append({r, g, b});
    };
    for (int r = 0; r <= 255; r += 51)
        for (int g = 0; g <= 255; g += 51)
            for (int b = 0; b <= 255; b += 51)
                add(r, g, b);
    for (int v = 0; v <= 255; ++v)
        add(v, v, v);
    quint32 state = 20261216;
    for (int i = 0; i < 600; ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        add(int(state >> 16 & 255), int(state >> 8 & 255), int(state & 255));
    }
    return colors;
}

RGBComponents fromCode(QStringView code)
{
    const QColor color = QColor::fromString(code);
    return {color.red(), color.green(), color.blue()};
}

QString codeOf(const RGBComponents &color)
{
    return RGBToHexText(color[0], color[1], color[2]);
}

// Chromium's answers: for each vision's name, each color's code to the code shown.
QHash<QString, QHash<QString, QString>> chromiumAnswers()
{
    QFile file(QStringLiteral(TINTOR_VISION_DIR "/chromium.tsv"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        qFatal("%s is missing", qPrintable(file.fileName()));
    QHash<QString, QHash<QString, QString>> answers;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        const QStringList fields = line.split(u'\t');
        if (line.startsWith(u'#') || fields.size() != 3)
            continue;
        answers[fields[0]][fields[1]] = fields[2];
    }
    return answers;
}

// WCAG's contrast, written apart from the program's own.
double contrastOf(const RGBComponents &a, const RGBComponents &b)
{
    const auto luminance = [](const RGBComponents &c) {
        double sum = 0;
        const double weights[3] = {0.2126, 0.7152, 0.0722};
        for (int i = 0; i < 3; ++i) {
            const double v = c[std::size_t(i)] / 255.0;
            sum += weights[i] * (v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4));
        }
        return sum + 0.05;
    };
    const double la = luminance(a), lb = luminance(b);
    return std::max(la, lb) / std::min(la, lb);
}
} // namespace

class VisionTest : public QObject
{
    Q_OBJECT

private slots:
    void seenAsChromiumShowsIt_data();
    void seenAsChromiumShowsIt();
    void contrastLineAgreesWithChromiumsColors();
    void contrastLineMarksWhatFallsBelowTheLevelReached_data();
    void contrastLineMarksWhatFallsBelowTheLevelReached();
    void cycleGoesRoundBothWays();
};

void VisionTest::seenAsChromiumShowsIt_data()
{
    QTest::addColumn<Vision>("vision");
    for (Vision vision : DeficientVisions)
        QTest::newRow(qPrintable(VisionName(vision))) << vision;
}

// At most one step off in any channel, where Chromium's single-precision arithmetic tips a value
// near a half step the other way, on at most 2.5% of the colors; no color unanswered.
void VisionTest::seenAsChromiumShowsIt()
{
    QFETCH(Vision, vision);
    const QHash<QString, QString> answers = chromiumAnswers().value(VisionName(vision));
    const QList<RGBComponents> colors = grid();
    QCOMPARE(colors.size(), 1066);
    int off = 0;
    for (const RGBComponents &color : colors) {
        const QString code = codeOf(color);
        QVERIFY2(answers.contains(code), qPrintable(code + u" has no answer"_s));
        const RGBComponents chromium = fromCode(answers[code]), seen = SeenWith(vision, color);
        int steps = 0;
        for (std::size_t c = 0; c < 3; ++c)
            steps = std::max(steps, std::abs(seen[c] - chromium[c]));
        QVERIFY2(steps <= 1, qPrintable(u"%1 seen as %2, Chromium shows %3"_s.arg(
                                 code, codeOf(seen), answers[code])));
        off += steps;
    }
    qInfo("%d of %d colors one step off", off, int(colors.size()));
    QVERIFY2(off <= colors.size() / 40, qPrintable(QString::number(off)));
    QCOMPARE(SeenWith(Vision::Typical, {12, 34, 56}), (RGBComponents{12, 34, 56}));
}

// Every pair of neighbours in the grid: each vision's figure is Chromium's pair's contrast, cut to
// a tenth, wherever both colors are seen exactly as Chromium shows them; else within a tenth.
void VisionTest::contrastLineAgreesWithChromiumsColors()
{
    const auto answers = chromiumAnswers();
    const QList<RGBComponents> colors = grid();
    int exact = 0;
    for (qsizetype i = 0; i + 1 < colors.size(); ++i) {
        const RGBComponents text = colors[i], background = colors[i + 1];
        const QString line = VisionContrastLine(text, background);
        QVERIFY(line.startsWith(u"Seen with "_s));
        const QStringList parts = line.sliced(10).split(u", "_s);
        QCOMPARE(parts.size(), 4);
        for (std::size_t v = 0; v < 4; ++v) {
            const Vision vision = DeficientVisions[v];
            const QString name = VisionName(vision);
            const RGBComponents shownText = fromCode(answers[name][codeOf(text)]);
            const RGBComponents shownBackground = fromCode(answers[name][codeOf(background)]);
            const double chromium = contrastOf(shownText, shownBackground);
            const QStringList words = parts[qsizetype(v)].split(u' ');
            QCOMPARE(words.value(0), name);
            QVERIFY(words.value(1).endsWith(u":1"_s));
            const double shown = words.value(1).chopped(2).toDouble();
            const bool bothExact = SeenWith(vision, text) == shownText &&
                                   SeenWith(vision, background) == shownBackground;
            // A ratio a hair over a tenth may be cut either way by the two computations.
            const double cut = std::floor(chromium * 10 + 1e-9) / 10;
            if (bothExact && std::abs(chromium * 10 - std::round(chromium * 10)) > 1e-6) {
                QVERIFY2(std::abs(shown - cut) < 1e-9,
                         qPrintable(line + u": Chromium's colors give %1"_s.arg(chromium)));
                ++exact;
            } else {
                QVERIFY2(std::abs(shown - chromium) <= 0.15, qPrintable(line));
            }
        }
    }
    QVERIFY(exact > 4000);
}

void VisionTest::contrastLineMarksWhatFallsBelowTheLevelReached_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("background");
    QTest::addColumn<QString>("line");
    // The figures are the contrasts of Chromium's stored colors for each pair, cut to a tenth.
    // Pure red on black passes AA, and protanopia takes most of its light.
    QTest::newRow("red on black") << u"#FF0000"_s << u"#000000"_s
                                  << u"Seen with protanopia 3.2:1 (below 4.5), deuteranopia 6.5:1, "
                                     "tritanopia 5.2:1, achromatopsia 5.2:1"_s;
    QTest::newRow("orange on black, AAA")
        << u"#FF6600"_s << u"#000000"_s
        << u"Seen with protanopia 5.3:1 (below 7), deuteranopia 8.3:1, tritanopia 6.0:1 (below 7), "
           "achromatopsia 7.1:1"_s;
    // A gray is the same gray to every eye: nothing falls below AAA's 7:1.
    QTest::newRow("gray on white") << u"#595959"_s << u"#FFFFFF"_s
                                   << u"Seen with protanopia 7.0:1, deuteranopia 7.0:1, "
                                      "tritanopia 7.0:1, achromatopsia 7.0:1"_s;
    // A pair that reaches no level has none to fall below.
    QTest::newRow("red on green, reaching nothing")
        << u"#FF0000"_s << u"#009900"_s
        << u"Seen with protanopia 1.8:1, deuteranopia 1.2:1, tritanopia 1.0:1, "
           "achromatopsia 1.0:1"_s;
}

void VisionTest::contrastLineMarksWhatFallsBelowTheLevelReached()
{
    QFETCH(QString, text);
    QFETCH(QString, background);
    QFETCH(QString, line);
    QCOMPARE(VisionContrastLine(fromCode(text), fromCode(background)), line);
}

void VisionTest::cycleGoesRoundBothWays()
{
    QList<Vision> forward{Vision::Typical};
    for (int i = 0; i < 5; ++i)
        forward << VisionAfter(forward.last(), 1);
    QCOMPARE(forward, (QList<Vision>{Vision::Typical, Vision::Protanopia, Vision::Deuteranopia,
                                     Vision::Tritanopia, Vision::Achromatopsia, Vision::Typical}));
    QCOMPARE(VisionAfter(Vision::Typical, -1), Vision::Achromatopsia);
    QCOMPARE(VisionDescription(Vision::Protanopia), u"protanopia (no red cones)"_s);
    QCOMPARE(VisionDescription(Vision::Achromatopsia), u"achromatopsia (no color vision)"_s);
}

QTEST_GUILESS_MAIN(VisionTest)
#include "tst_vision.moc"
