// Checks over every color, too slow for a sanitizer build: that the verdict's ratio and its
// pass or fail agree for every pair near a threshold, and that the nearest passing color is the
// one an exhaustive search finds.

#include "contrast.h"
#include "nearestoracle.h"
#include "passingcolor.h"

#include <QRandomGenerator>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <vector>

using oracle::colorOf;
using oracle::linear;

class ExhaustiveTest : public QObject
{
    Q_OBJECT

private slots:
    void verdictAgreesWithItsRatioAtEveryThreshold();
    void nearestIsWhatAnExhaustiveSearchFinds_data();
    void nearestIsWhatAnExhaustiveSearchFinds();
};

namespace {
using Quad = __float128;

// A channel's share of light in quadruple precision, worked out apart from the program's own table:
// the power 2.4 as the fifth root of the twelfth power, by Newton's method from the double value.
Quad quadLinear(int c)
{
    const Quad v = Quad(c) / 255;
    // 10/255 is below the linear part's end, 0.04045, and 11/255 above it.
    if (c <= 10)
        return v / (Quad(1292) / 100);
    const Quad x = (v + Quad(55) / 1000) / (Quad(1055) / 1000);
    Quad twelfth = 1;
    for (int i = 0; i < 12; ++i)
        twelfth *= x;
    Quad root = Quad(std::pow(double(x), 2.4));
    for (int i = 0; i < 6; ++i) {
        const Quad fourth = root * root * root * root;
        root -= (fourth * root - twelfth) / (5 * fourth);
    }
    return root;
}

// The hundredths that the ratio of two colors reaches, or nothing where the ratio lies so near a
// hundredth that even quadruple precision cannot tell the side. Quadruple precision is slow, so
// the ratio is first worked out from the same table rounded to doubles, which decides every pair
// not within 1e-9 of a hundredth.
std::optional<int> quadHundredths(const RGBComponents &a, const RGBComponents &b)
{
    static const std::array<Quad, 256> linear = [] {
        std::array<Quad, 256> table{};
        for (int c = 0; c < 256; ++c)
            table[c] = quadLinear(c);
        return table;
    }();
    static const std::array<double, 256> rounded = [] {
        std::array<double, 256> table{};
        for (int c = 0; c < 256; ++c)
            table[c] = double(linear[c]);
        return table;
    }();
    const auto roughly = [&](const RGBComponents &x) {
        return (2126 * rounded[x[0]] + 7152 * rounded[x[1]] + 722 * rounded[x[2]]) / 10000 + 0.05;
    };
    const double ra = roughly(a), rb = roughly(b);
    const double rough = 100 * (ra > rb ? ra / rb : rb / ra);
    if (std::abs(rough - std::round(rough)) > 1e-9)
        return int(std::floor(rough));

    const auto luminance = [&](const RGBComponents &x) {
        return (2126 * linear[x[0]] + 7152 * linear[x[1]] + 722 * linear[x[2]]) / 10000 +
               Quad(5) / 100;
    };
    const Quad la = luminance(a), lb = luminance(b);
    const Quad hundred = 100 * (la > lb ? la / lb : lb / la);
    const auto whole = static_cast<long long>(hundred);
    if (hundred - Quad(whole) < Quad(1e-25) || Quad(whole + 1) - hundred < Quad(1e-25))
        return std::nullopt;
    return int(whole);
}
} // namespace

// Every pair whose ratio lies within 1e-6 of 3, 4.5 or 7, found by sorting the luminances of all
// colors: the verdict must show the ratio cut to hundredths, as quadruple precision finds it, and
// pass a level exactly when that shown ratio reaches it.
void ExhaustiveTest::verdictAgreesWithItsRatioAtEveryThreshold()
{
    std::vector<double> lin(256);
    for (int c = 0; c < 256; ++c)
        lin[c] = linear(c);
    std::vector<std::pair<double, std::uint32_t>> luminances(1u << 24);
    for (std::uint32_t code = 0; code < (1u << 24); ++code)
        luminances[code] = {0.2126 * lin[code >> 16] + 0.7152 * lin[(code >> 8) & 0xFF] +
                                0.0722 * lin[code & 0xFF],
                            code};
    std::sort(luminances.begin(), luminances.end());

    qint64 pairs = 0, undecided = 0;
    for (const ContrastLevel level : {Level3, Level4_5, Level7}) {
        const double threshold = int(level) / 100.0;
        for (const auto &[lighter, lighterCode] : luminances) {
            // The darker colors whose ratio with this one lies within 1e-6 of the threshold.
            const double least = (lighter + 0.05) / (threshold + 1e-6) - 0.05;
            const double most = (lighter + 0.05) / (threshold - 1e-6) - 0.05;
            auto it = std::lower_bound(luminances.begin(), luminances.end(),
                                       std::pair{least, std::uint32_t(0)});
            for (; it != luminances.end() && it->first <= most; ++it) {
                const RGBComponents a = colorOf(lighterCode), b = colorOf(it->second);
                ++pairs;
                const std::optional<int> expected = quadHundredths(a, b);
                if (!expected) {
                    ++undecided;
                    continue;
                }
                const int shown = ContrastHundredths(a, b);
                if (shown != *expected || ReachesLevel(a, b, level) != (*expected >= level))
                    QFAIL(qPrintable(QStringLiteral("%1 on %2 shows %3 and %4; the ratio is %5")
                                         .arg(RGBToHexText(a[0], a[1], a[2]),
                                              RGBToHexText(b[0], b[1], b[2]), RatioText(shown),
                                              ReachesLevel(a, b, level) ? "passes" : "fails",
                                              RatioText(*expected))));
            }
        }
    }
    qInfo("%lld pairs within 1e-6 of a threshold, %lld of them too near a hundredth to decide",
          pairs, undecided);
    QVERIFY(pairs > 1'000'000);
    QVERIFY(undecided < pairs / 1000);
    // The pair whose ratio is 4.4999999999921: shown as 4.49, and failing.
    const RGBComponents text{0x26, 0x71, 0xE5}, background{0x06, 0x02, 0x01};
    QVERIFY(ContrastVerdict(text, background)
                .contains(QStringLiteral("Contrast 4.49:1\n"
                                         "Normal text: AA fail")));
}

void ExhaustiveTest::nearestIsWhatAnExhaustiveSearchFinds_data()
{
    QTest::addColumn<RGBComponents>("chosen");
    QTest::addColumn<RGBComponents>("other");
    QTest::addColumn<bool>("webSafe");

    QRandomGenerator random(20261215);
    const auto pick = [&] { return int(random.bounded(256)); };
    for (int i = 0; i < 8; ++i)
        QTest::addRow("all colors, pair %d", i) << RGBComponents{pick(), pick(), pick()}
                                                << RGBComponents{pick(), pick(), pick()} << false;
    for (int i = 0; i < 4; ++i) {
        const int gray = pick();
        QTest::addRow("a gray, pair %d", i)
            << RGBComponents{gray, gray, gray} << RGBComponents{pick(), pick(), pick()} << false;
    }
    for (int i = 0; i < 4; ++i)
        QTest::addRow("web-safe, pair %d", i)
            << RGBComponents{pick() / 51 * 51, pick() / 51 * 51, pick() / 51 * 51}
            << RGBComponents{pick(), pick(), pick()} << true;
}

void ExhaustiveTest::nearestIsWhatAnExhaustiveSearchFinds()
{
    QFETCH(RGBComponents, chosen);
    QFETCH(RGBComponents, other);
    QFETCH(bool, webSafe);

    for (const ContrastLevel level : {Level3, Level4_5, Level7})
        QCOMPARE(NearestPassingColor(chosen, other, level, webSafe),
                 oracle::nearestPassing(chosen, other, level, webSafe));
}

QTEST_GUILESS_MAIN(ExhaustiveTest)
#include "tst_exhaustive.moc"
