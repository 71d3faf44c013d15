/*
 * Measures sRGB colors in OKLab by two routes, rounds fractions to 8-bit channels and pushes
 * extreme coordinates through the color spaces. The OKLab test holds the route through linear
 * light against published figures, then the CSS conversion against that route, so an error in
 * either shows up apart. The other two tests look at the ends of the number range: a fraction
 * merely out of range is clipped, one that is no finite number gives no channel, and OnScreen may
 * answer with channels or with ColorTooLarge.
 */
#include "colorspaces.h"
#include "contrast.h"
#include "csscolorfunctions.h"

#include <QTest>

#include <algorithm>
#include <cmath>
#include <limits>

// Conversions checked against values published with the color spaces, not computed from this code.
class ColorSpacesTest : public QObject
{
    Q_OBJECT

private slots:
    void oklabOfSrgbColors_data();
    void oklabOfSrgbColors();
    void channelOfAFraction_data();
    void channelOfAFraction();
    void extremeCoordinatesGiveChannelsInRangeOrNone();
};

void ColorSpacesTest::oklabOfSrgbColors_data()
{
    QTest::addColumn<RGBComponents>("srgb");
    QTest::addColumn<Triple>("oklab");

    // As CSS Color 4 and the OKLab references print them, to five decimals.
    QTest::newRow("red") << RGBComponents{255, 0, 0} << Triple{0.62796, 0.22486, 0.12585};
    QTest::newRow("lime") << RGBComponents{0, 255, 0} << Triple{0.86644, -0.23389, 0.17950};
    QTest::newRow("blue") << RGBComponents{0, 0, 255} << Triple{0.45201, -0.03246, -0.31153};
    QTest::newRow("green, a channel off the ends")
        << RGBComponents{0, 128, 0} << Triple{0.51975, -0.14030, 0.10768};
    QTest::newRow("white") << RGBComponents{255, 255, 255} << Triple{1, 0, 0};
    QTest::newRow("black") << RGBComponents{0, 0, 0} << Triple{0, 0, 0};
}

void ColorSpacesTest::oklabOfSrgbColors()
{
    QFETCH(RGBComponents, srgb);
    QFETCH(Triple, oklab);

    // The table is indexed by the 8-bit channel, so each channel of a row has to lie from 0 to
    // 255.
    const auto &linear = LinearChannels();
    const Triple found = OklabFromLinearSrgb(
        {double(linear[srgb[0]]), double(linear[srgb[1]]), double(linear[srgb[2]])});
    // Half a unit of the fifth decimal is allowed, which is the rounding of the published figure
    // itself: 0.62796 accepts 0.627955 to 0.627965.
    for (int i = 0; i < 3; ++i)
        QVERIFY2(std::abs(found[i] - oklab[i]) <= 0.5e-5,
                 qPrintable(QStringLiteral("coordinate %1 is %2, published %3")
                                .arg(i)
                                .arg(found[i], 0, 'f', 7)
                                .arg(oklab[i], 0, 'f', 5)));

    // A CSS color in OKLab lies where the search for the nearest passing color measures it.
    const Triple css = ConvertColor(ColorSpace::Srgb, ColorSpace::Oklab,
                                    {srgb[0] / 255.0, srgb[1] / 255.0, srgb[2] / 255.0});
    // Both sides are computed to full precision here, not read from five decimals, so they have to
    // agree far more closely than above.
    for (int i = 0; i < 3; ++i)
        QVERIFY2(std::abs(css[i] - found[i]) <= 1e-12,
                 qPrintable(QStringLiteral("CSS gives coordinate %1 as %2, the search %3")
                                .arg(i)
                                .arg(css[i], 0, 'g', 17)
                                .arg(found[i], 0, 'g', 17)));
}

void ColorSpacesTest::channelOfAFraction_data()
{
    QTest::addColumn<double>("fraction");
    QTest::addColumn<int>("channel"); // -1 for none

    QTest::newRow("zero") << 0.0 << 0;
    QTest::newRow("one") << 1.0 << 255;
    // 0.5 * 255 is 127.5, which goes up to 128.
    QTest::newRow("a half of a level rounds up") << 0.5 << 128;
    // nextafter gives the largest double below 127.5; as a fraction of 255 it must still come out
    // as 127.
    QTest::newRow("just below a half rounds down") << std::nextafter(127.5, 0.0) / 255 << 127;
    QTest::newRow("below zero is clipped") << -0.1 << 0;
    QTest::newRow("above one is clipped") << 1.1 << 255;
    QTest::newRow("huge") << 1e300 << 255;
    QTest::newRow("huge below zero") << -1e300 << 0;
    QTest::newRow("the largest double") << std::numeric_limits<double>::max() << 255;
    QTest::newRow("the smallest double") << std::numeric_limits<double>::denorm_min() << 0;
    // NaN and the infinities are not clipped but give no channel, unlike 1e300, which becomes 255.
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << -1;
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << -1;
    QTest::newRow("minus infinity") << -std::numeric_limits<double>::infinity() << -1;
}

void ColorSpacesTest::channelOfAFraction()
{
    QFETCH(double, fraction);
    QFETCH(int, channel);

    // -1 can stand for an empty result since a channel is at least 0.
    QCOMPARE(ChannelOf(fraction).value_or(-1), channel);
}

// Whatever a space is given, huge, tiny or no number at all, it answers: channels that are
// fractions of 0 to 1, or a color too large to work out.
void ColorSpacesTest::extremeCoordinatesGiveChannelsInRangeOrNone()
{
    const double extremes[] = {0,
                               std::numeric_limits<double>::denorm_min(),
                               1e-300,
                               -1e-300,
                               1e38,
                               -1e100,
                               1e300,
                               -1e300,
                               std::numeric_limits<double>::max(),
                               std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity(),
                               std::numeric_limits<double>::quiet_NaN()};
    // Counted so that the test cannot pass when OnScreen throws for everything or for nothing.
    int finite = 0, none = 0;
    // Walks the enumerators by number from Srgb to Hwb, so a space added after Hwb would be left
    // out until this bound moves.
    for (int space = int(ColorSpace::Srgb); space <= int(ColorSpace::Hwb); ++space) {
        for (const double extreme : extremes) {
            for (int at = 0; at < 3; ++at) {
                // One coordinate at a time is extreme while the other two keep plain values, so a
                // failure names the position that caused it.
                Triple coordinates{0.5, 0.1, 0.1};
                coordinates[at] = extreme;
                CssColor color;
                color.space = ColorSpace(space);
                color.coordinates = coordinates;
                // ColorTooLarge is the one exception that counts as an answer: another type would
                // leave the slot and fail the test.
                try {
                    const ScreenColor screen = OnScreen(color);
                    // The channels are Rational, so the bounds are compared exactly, without a
                    // tolerance for a value a hair above 1.
                    for (const Rational &channel : screen.channels) {
                        QVERIFY2(channel >= Rational(0) && channel <= Rational(1),
                                 qPrintable(QStringLiteral("space %1, %2 at %3 gives %4")
                                                .arg(space)
                                                .arg(extreme)
                                                .arg(at)
                                                .arg(channel.toDouble())));
                    }
                    ++finite;
                } catch (const ColorTooLarge &) {
                    ++none;
                }
            }
        }
    }
    // Both kinds of answer were met.
    QVERIFY(finite > 0 && none > 0);
}

QTEST_GUILESS_MAIN(ColorSpacesTest)
#include "tst_colorspaces.moc"
