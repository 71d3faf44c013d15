/*
 * Checks the contrast ratio of pairs of colors and the whole text that reports it. Each row gives
 * two color codes, the ratio as a number, the ratio as shown and the verdicts for normal and large
 * text. The verdict test parses the codes, compares the ratio within a tolerance and then compares
 * the report as one string. The limits at work are 3, 4.5 and 7, and several rows lie close to
 * them, where rounding would change the answer.
 */
#include "contrast.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Ratios computed by an implementation written apart from this program, most of them the figures
// that public contrast checkers print.
class ContrastTest : public QObject
{
    Q_OBJECT

private slots:
    void verdict_data();
    void verdict();
};

void ContrastTest::verdict_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("background");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("normal");
    QTest::addColumn<QString>("large");

    const auto row = [](const char *name, const char *text, const char *background, double ratio,
                        const char *shown, const char *normal, const char *large) {
        QTest::newRow(name) << QString::fromLatin1(text) << QString::fromLatin1(background) << ratio
                            << QString::fromLatin1(shown) << QString::fromLatin1(normal)
                            << QString::fromLatin1(large);
    };
    // The ratio is cut, not rounded, so that a failing one cannot be shown as the limit it misses.
    row("4.478 is cut to 4.47 and fails AA", "#777777", "#FFFFFF", 4.478089, "4.47",
        "AA fail, AAA fail", "AA pass, AAA fail");
    row("just above 4.5: the lightest gray that passes AA", "#767676", "#FFFFFF", 4.542225, "4.54",
        "AA pass, AAA fail", "AA pass, AAA pass");
    row("just above 7", "#595959", "#FFFFFF", 7.004729, "7.00", "AA pass, AAA pass",
        "AA pass, AAA pass");
    row("just above 3", "#949494", "#FFFFFF", 3.033470, "3.03", "AA fail, AAA fail",
        "AA pass, AAA fail");
    // Rounded to two decimals this would read 3.00 beside a fail; cut, it reads 2.99.
    row("just below 3", "#959595", "#FFFFFF", 2.995346, "2.99", "AA fail, AAA fail",
        "AA fail, AAA fail");
    row("pure red on white", "#FF0000", "#FFFFFF", 3.998477, "3.99", "AA fail, AAA fail",
        "AA pass, AAA fail");
    row("pure blue on white", "#0000FF", "#FFFFFF", 8.592471, "8.59", "AA pass, AAA pass",
        "AA pass, AAA pass");
    row("green on white", "#008000", "#FFFFFF", 5.137403, "5.13", "AA pass, AAA fail",
        "AA pass, AAA pass");
    row("yellow on black", "#FFFF00", "#000000", 19.556000, "19.55", "AA pass, AAA pass",
        "AA pass, AAA pass");
    row("dark gray on near white", "#333333", "#F5F5F5", 11.588970, "11.58", "AA pass, AAA pass",
        "AA pass, AAA pass");
    // (1 + 0.05) / (0 + 0.05) is 21, the largest ratio there is; the next row swaps the colors and
    // must give the same.
    row("white on black: 21", "#FFFFFF", "#000000", 21.0, "21.00", "AA pass, AAA pass",
        "AA pass, AAA pass");
    row("black on white: 21 too", "#000000", "#FFFFFF", 21.0, "21.00", "AA pass, AAA pass",
        "AA pass, AAA pass");
    row("one color on itself: 1", "#123456", "#123456", 1.0, "1.00", "AA fail, AAA fail",
        "AA fail, AAA fail");
    // 1/255 lies below 0.04045, where sRGB is linear: 1/255/12.92 is about 0.0003035, and
    // (0.0003035 + 0.05) / 0.05 is 1.00607.
    row("linear part of the curve", "#010101", "#000000", 1.006071, "1.00", "AA fail, AAA fail",
        "AA fail, AAA fail");
    // 10/255 is 0.0392, still under 0.04045; 11/255, used in the last row, is 0.0431 and takes the
    // power curve.
    row("last step on the linear part", "#0A0A0A", "#000000", 1.060705, "1.06", "AA fail, AAA fail",
        "AA fail, AAA fail");
    // This ratio is closer to 4.5 than the tolerance in verdict, so the shown 4.49 and the fail
    // alone tell it from a pass: the limit has to be compared with the unrounded ratio.
    row("a hair below 4.5 is cut to 4.49 and fails", "#2671E5", "#060201", 4.499999999992, "4.49",
        "AA fail, AAA fail", "AA pass, AAA fail");
    row("first step on the curved part", "#0B0B0B", "#000000", 1.066931, "1.06",
        "AA fail, AAA fail", "AA fail, AAA fail");
}

void ContrastTest::verdict()
{
    QFETCH(QString, text);
    QFETCH(QString, background);
    QFETCH(double, ratio);
    QFETCH(QString, shown);
    QFETCH(QString, normal);
    QFETCH(QString, large);

    const auto color = [](const QString &code) {
        // Positions 1, 3 and 5 skip the #: #2671E5 gives 38, 113 and 229.
        return RGBComponents{code.mid(1, 2).toInt(nullptr, 16), code.mid(3, 2).toInt(nullptr, 16),
                             code.mid(5, 2).toInt(nullptr, 16)};
    };
    // Half a unit of the sixth decimal, to which most rows give the ratio.
    QVERIFY(qAbs(ContrastRatio(color(text), color(background)) - ratio) < 5e-7);
    // The %6 line comes from VisionContrastLine itself, so its place in the report is checked here
    // and not its words. The rest has to match to the character, line breaks included.
    QCOMPARE(ContrastVerdict(color(text), color(background)),
             u"Text %1 on background %2\n"
             "Contrast %3:1\n"
             "Normal text: %4\n"
             "Large text: %5\n"
             "%6\n"
             "Ctrl+3, Ctrl+4, Ctrl+7 reach 3:1, 4.5:1, 7:1; F1 shows this, Escape hides it\n"
             "Ctrl+C copies the code, Ctrl+Shift+C both as CSS; Ctrl+V pastes\n"
             "Ctrl+P picks a color on the screen, Ctrl+Shift+P checks a text there\n"
             "Drop a color here or drag one out; F6 goes round the controls\n"
             "F7, Shift+F7 simulate each color-vision deficiency in the preview\n"
             "Ctrl+Z undoes, Ctrl+Shift+Z redoes"_s.arg(
                 text, background, shown, normal, large,
                 VisionContrastLine(color(text), color(background))));
}

QTEST_GUILESS_MAIN(ContrastTest)
#include "tst_contrast.moc"
