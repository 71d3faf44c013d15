#include "colorspaces.h"
#include "contrast.h"

#include <QTest>

#include <cmath>

// Conversions checked against values published with the color spaces, not computed from this code.
class ColorSpacesTest : public QObject
{
    Q_OBJECT

private slots:
    void oklabOfSrgbColors_data();
    void oklabOfSrgbColors();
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

    const auto &linear = LinearChannels();
    const Triple found = OklabFromLinearSrgb(
        {double(linear[srgb[0]]), double(linear[srgb[1]]), double(linear[srgb[2]])});
    for (int i = 0; i < 3; ++i)
        QVERIFY2(std::abs(found[i] - oklab[i]) <= 0.5e-5,
                 qPrintable(QStringLiteral("coordinate %1 is %2, published %3")
                                .arg(i)
                                .arg(found[i], 0, 'f', 7)
                                .arg(oklab[i], 0, 'f', 5)));
}

QTEST_GUILESS_MAIN(ColorSpacesTest)
#include "tst_colorspaces.moc"
