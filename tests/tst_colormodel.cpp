/*
 * Checks how a color of three channels from 0 to 255 is written as #RRGGBB, as $02BBGGRR and as
 * the matching integer, and what the color globals hold before anything sets them. Qt Test runs
 * encodings once for each row of encodings_data, feeding one color to each encoder and the integer
 * on to ToQColor. The last test sweeps the channel values instead of picking colors, and the first
 * needs the globals to be still untouched when it runs.
 */
#include "colormodel.h"

#include <QTest>

class ColorModelTest : public QObject
{
    Q_OBJECT

private slots:
    void startsBlackOnWhiteInNormalMode();
    void encodings_data();
    void encodings();
    void everyColorEncodesToFixedLengths();
};

void ColorModelTest::startsBlackOnWhiteInNormalMode()
{
    // No call to InitializeColorModel(): the program's own start-up must have set these.
    QCOMPARE(BGRGB, (RGBComponents{0, 0, 0}));
    QCOMPARE(FGRGB, (RGBComponents{255, 255, 255}));
    QCOMPARE(ColorStep, 1);
}

void ColorModelTest::encodings_data()
{
    QTest::addColumn<RGBComponents>("color");
    QTest::addColumn<QString>("hexText");
    QTest::addColumn<QString>("colorText");
    QTest::addColumn<TColor>("colorValue");

    QTest::newRow("black") << RGBComponents{0, 0, 0} << "#000000"
                           << "$02000000" << 0x02000000;
    QTest::newRow("white") << RGBComponents{255, 255, 255} << "#FFFFFF"
                           << "$02FFFFFF" << 0x02FFFFFF;
    QTest::newRow("red is first in hex, last in color text")
        << RGBComponents{255, 0, 0} << "#FF0000"
        << "$020000FF" << 0x020000FF;
    QTest::newRow("blue is last in hex, first in color text")
        << RGBComponents{0, 0, 255} << "#0000FF"
        << "$02FF0000" << 0x02FF0000;
    // 18, 52 and 86 are 0x12, 0x34 and 0x56, so all six hex digits differ and any swap of digits
    // or channels changes the text.
    QTest::newRow("every nibble in its place") << RGBComponents{18, 52, 86} << "#123456"
                                               << "$02563412" << 0x02563412;
    QTest::newRow("leading zeros kept, capital letters") << RGBComponents{10, 11, 12} << "#0A0B0C"
                                                         << "$020C0B0A" << 0x020C0B0A;
    QTest::newRow("web-safe levels") << RGBComponents{51, 102, 153} << "#336699"
                                     << "$02996633" << 0x02996633;
    QTest::newRow("web-safe CC") << RGBComponents{204, 0, 204} << "#CC00CC"
                                 << "$02CC00CC" << 0x02CC00CC;
}

void ColorModelTest::encodings()
{
    QFETCH(RGBComponents, color);
    QFETCH(QString, hexText);
    QFETCH(QString, colorText);
    QFETCH(TColor, colorValue);

    QCOMPARE(RGBToHexText(color[0], color[1], color[2]), hexText);
    QCOMPARE(RGBToColorText(color[0], color[1], color[2]), colorText);
    QCOMPARE(ColorValue(color), colorValue);
    // The top byte 02 must not be taken for an alpha of 2: QColor(r, g, b) has alpha 255, and the
    // comparison includes it.
    QCOMPARE(ToQColor(ColorValue(color)), QColor(color[0], color[1], color[2]));
}

void ColorModelTest::everyColorEncodesToFixedLengths()
{
    // Each channel runs through all 256 values while the other two stay at a level that differs
    // from it, so a misplaced or missing pair shows up as a wrong text.
    for (Component value = 0; value <= 255; ++value) {
        // 255 is odd, so other never equals value: 127 gives 128.
        const Component other = 255 - value;
        const QString pair = QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
        const QString otherPair =
            QStringLiteral("%1").arg(other, 2, 16, QLatin1Char('0')).toUpper();
        QCOMPARE(RGBToHexText(value, other, other), "#" + pair + otherPair + otherPair);
        QCOMPARE(RGBToHexText(other, other, value), "#" + otherPair + otherPair + pair);
        QCOMPARE(RGBToColorText(value, other, other), "$02" + otherPair + otherPair + pair);
        // Shifts bind tighter than |, so value 1 with other 254 makes 0x02FE01FE.
        QCOMPARE(ColorValue({other, value, other}), 0x02000000 | other << 16 | value << 8 | other);
    }
}

QTEST_GUILESS_MAIN(ColorModelTest)
#include "tst_colormodel.moc"
