/*
 * Feeds written CSS colors to the page-color reader and compares what it paints with an expected
 * color or an expected refusal. The data functions declare their columns first, then add one row
 * per color; Qt Test calls them before the test function that shares their name and runs that
 * function once for each row. Two of the test functions go through one shared check, which also
 * covers colors whose expected alpha is zero. The third has its own columns, because it expects a
 * reason for refusal instead of a color. No state is kept between rows.
 */
#include "conversions.h"
#include "cssstylesheet.h"
#include "pagecolors.h"
#include "referencecolor.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// A row: what is written, and the computed color that the web-platform-tests publish for it; a
// color published with fewer digits is checked within as much more.
void computed(const QString &specified, const QString &expected, double levels = 0.1)
{
    // The row is named after the color as written, so a failure report shows the text that caused
    // it. The three values have to follow the order and types of the columns declared by
    // columns(): text, text, double.
    QTest::newRow(qPrintable(specified)) << specified << expected << levels;
}
} // namespace

// The web-platform-tests' computed values of color-mix() and of relative colors, each read here as
// a text color on white and checked against the published color, converted apart from the reader:
// every channel within a tenth of a level of its rounding, a wholly transparent color refused.
class CssComputedTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs a private slot with the slot of the same name plus _data, so the two have to
    // be renamed together. Without its data function, check() would find nothing to fetch.
    void colorMix_data();
    void colorMix() { check(); }
    void relativeColors_data();
    void relativeColors() { check(); }
    // Kept apart from the other pairs because its rows carry a reason in place of an expected
    // color and a tolerance, which check() could not fetch.
    void colorsThatDependOnThePage_data();
    void colorsThatDependOnThePage();

private:
    // The columns shared by the two tables that check() reads. It has to run before the first row
    // is added, and these names have to match the QFETCH calls. It is a plain private function and
    // not a slot, so Qt Test does not run it as a test.
    static void columns()
    {
        QTest::addColumn<QString>("specified");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<double>("tolerance");
    }
    void check();
};

// Runs one row for either calling slot. The expected text goes through the reference reader and
// the specified text through the reader under test, so an error in one is not hidden by the same
// error in the other. A failed QVERIFY returns from here, and since the slots do nothing
// afterwards, that also ends the row.
void CssComputedTest::check()
{
    QFETCH(QString, specified);
    QFETCH(QString, expected);
    QFETCH(double, tolerance);

    // An expected text that the reference cannot read fails the row here, before the value is
    // dereferenced below. That points to a mistake in the table and not in the reader under test.
    const std::optional<reference::Color> published = reference::read(expected);
    QVERIFY2(published, qPrintable(expected));
    // A refusal arrives as an exception, and for some rows it is the right answer. The try block
    // therefore covers both reading and painting, and the handler decides whether the refusal was
    // due.
    try {
        const PaintedColors painted =
            PaintPageColors(ReadPageColors(specified), false, CanvasColor);
        QVERIFY(painted.text);
        // Reaching this line means nothing was refused. That is an error when the expected alpha
        // is zero, so such rows can pass through the handler alone, and their color components are
        // not compared.
        QVERIFY2(published->alpha > 0, "a wholly transparent color is refused as a text color");
        // Expected values as levels from 0 to 255 after laying the color over white. For example,
        // 0.4375 at alpha 0.5 becomes 0.21875 + 0.5 = 0.71875, which is 183.28 levels.
        const reference::Vector levels = reference::levelsOverWhite(*published);
        // Half a level allows for rounding to a whole level and the tolerance is added to it. An
        // expected 0.33 is 84.15 levels: 84 is off by 0.15 and passes within 0.6, while 85 is off
        // by 0.85 and fails.
        for (int i = 0; i < 3; ++i)
            QVERIFY2(std::abs(painted.text->color[i] - levels[i]) <= 0.5 + tolerance,
                     qPrintable(u"channel %1 is %2, published %3"_s.arg(i)
                                    .arg(painted.text->color[i])
                                    .arg(levels[i], 0, 'f', 3)));
    } catch (const Exception &refusal) {
        // A refusal is right for zero alpha and for nothing else in these tables. If a visible
        // color is refused, the reader's own message becomes the failure text.
        QVERIFY2(published->alpha == 0, qPrintable(refusal.message()));
        // The ending is compared as well, so a transparent color that is refused for another
        // reason, such as a syntax the reader does not know, still fails the row.
        QVERIFY2(refusal.message().endsWith(u"is wholly transparent: no text would show in it."),
                 qPrintable(refusal.message()));
    }
}

void CssComputedTest::colorMix_data()
{
    // The columns have to exist before the first computed() call, because a row can only be filled
    // into declared columns.
    columns();
    // hsl()
    computed(u"color-mix(in hsl, hsl(120deg 10% 20%), hsl(30deg 30% 40%))"_s,
             u"color(srgb 0.33 0.36 0.24)"_s);
    // One percentage implies the other: 25% leaves 75%. Hue is 120 × 0.25 + 30 × 0.75 = 52.5,
    // saturation 25%, lightness 35%, which gives 0.4375, 0.415625 and 0.2625. The next rows write
    // the same weights before or after the color and on either side.
    computed(u"color-mix(in hsl, hsl(120deg 10% 20%) 25%, hsl(30deg 30% 40%))"_s,
             u"color(srgb 0.4375 0.415625 0.2625)"_s);
    computed(u"color-mix(in hsl, 25% hsl(120deg 10% 20%), hsl(30deg 30% 40%))"_s,
             u"color(srgb 0.4375 0.415625 0.2625)"_s);
    computed(u"color-mix(in hsl, hsl(120deg 10% 20%), 25% hsl(30deg 30% 40%))"_s,
             u"color(srgb 0.240625 0.2875 0.2125)"_s);
    computed(u"color-mix(in hsl, hsl(120deg 10% 20%), hsl(30deg 30% 40%) 25%)"_s,
             u"color(srgb 0.240625 0.2875 0.2125)"_s);
    computed(u"color-mix(in hsl, hsl(120deg 10% 20%) 25%, hsl(30deg 30% 40%) 75%)"_s,
             u"color(srgb 0.4375 0.415625 0.2625)"_s);
    // Percentages that add up to more than 100% are scaled down: 30 and 90 make 120, so the
    // weights are again 25% and 75%, and alpha stays 1.
    computed(u"color-mix(in hsl, hsl(120deg 10% 20%) 30%, hsl(30deg 30% 40%) 90%)"_s,
             u"color(srgb 0.4375 0.415625 0.2625)"_s);
    // A sum below 100% is scaled up in the same way, but the shortfall also goes into alpha: 12.5
    // + 37.5 = 50, so the weights are 25% and 75% and alpha is multiplied by 0.5.
    computed(u"color-mix(in hsl, hsl(120deg 10% 20%) 12.5%, hsl(30deg 30% 40%) 37.5%)"_s,
             u"color(srgb 0.4375 0.415625 0.2625 / 0.5)"_s);
    computed(u"color-mix(in hsl, hsl(120deg 10% 20%) 0%, hsl(30deg 30% 40%))"_s,
             u"color(srgb 0.52 0.4 0.28)"_s);
    // Saturation and lightness are weighted by alpha, the hue is not. Alpha is 0.6, saturation (10
    // × 0.4 + 30 × 0.8) / 2 / 0.6 = 23.33%, lightness 33.33%, while the hue is the plain middle,
    // 75. Weighting the hue by alpha as well would move it to 60.
    computed(u"color-mix(in hsl, hsl(120deg 10% 20% / .4), hsl(30deg 30% 40% / .8))"_s,
             u"color(srgb 0.37222222 0.41111111 0.25555556 / 0.6)"_s);
    computed(u"color-mix(in hsl, hsl(120deg 10% 20%) 25%, hsl(30deg 30% 40% / .8))"_s,
             u"color(srgb 0.42346021 0.40288927 0.25889273 / 0.85)"_s);
    computed(u"color-mix(in hsl, 25% hsl(120deg 10% 20% / .4), hsl(30deg 30% 40% / .8))"_s,
             u"color(srgb 0.4722449 0.44704082 0.27061224 / 0.7)"_s);
    computed(u"color-mix(in hsl, hsl(120deg 10% 20% / .4), 25% hsl(30deg 30% 40% / .8))"_s,
             u"color(srgb 0.2674 0.3304 0.2296 / 0.5)"_s);
    computed(u"color-mix(in hsl, hsl(120deg 10% 20% / .4), hsl(30deg 30% 40% / .8) 25%)"_s,
             u"color(srgb 0.2674 0.3304 0.2296 / 0.5)"_s);
    computed(u"color-mix(in hsl, hsl(120deg 10% 20% / .4) 25%, hsl(30deg 30% 40% / .8) 75%)"_s,
             u"color(srgb 0.4722449 0.44704082 0.27061224 / 0.7)"_s);
    computed(u"color-mix(in hsl, hsl(120deg 10% 20% / .4) 30%, hsl(30deg 30% 40% / .8) 90%)"_s,
             u"color(srgb 0.4722449 0.44704082 0.27061224 / 0.7)"_s);
    // Both effects together: the weights scale to 25% and 75% and give alpha 0.25 × 0.4 + 0.75 ×
    // 0.8 = 0.7, then the sum of 50% halves that to 0.35.
    computed(u"color-mix(in hsl, hsl(120deg 10% 20% / .4) 12.5%, hsl(30deg 30% 40% / .8) 37.5%)"_s,
             u"color(srgb 0.4722449 0.44704082 0.27061224 / 0.35)"_s);
    computed(u"color-mix(in hsl, hsl(120deg 10% 20% / .4) 0%, hsl(30deg 30% 40% / .8))"_s,
             u"color(srgb 0.52 0.4 0.28 / 0.8)"_s);
    // The keyword transparent has no hue of its own in hsl, so the result keeps the hue 30 of the
    // other color. Its zero alpha removes its saturation and lightness from the mix, and just the
    // alpha of the result is halved.
    computed(u"color-mix(in hsl, transparent, hsl(30deg 30% 40%))"_s,
             u"color(srgb 0.52 0.4 0.28 / 0.5)"_s);
    computed(u"color-mix(in hsl, transparent 10%, hsl(30deg 30% 40%))"_s,
             u"color(srgb 0.52 0.4 0.28 / 0.9)"_s);
    // Unlike the keyword, this transparent color has a written hue, and hue is not weighted by
    // alpha. The result moves to hue 75 while saturation and lightness come from the opaque color
    // alone.
    computed(u"color-mix(in hsl, hsl(120deg 10% 20% / 0), hsl(30deg 30% 40%))"_s,
             u"color(srgb 0.46 0.52 0.28 / 0.5)"_s);
    // The same with a tenth of the weight: hue 120 × 0.1 + 30 × 0.9 = 39, so the middle channel is
    // 0.28 + 0.24 × 39 / 60 = 0.436.
    computed(u"color-mix(in hsl, hsl(120deg 10% 20% / 0) 10%, hsl(30deg 30% 40%))"_s,
             u"color(srgb 0.52 0.436 0.28 / 0.9)"_s);
    // White lacks a hue but does have a saturation of 0%, which takes part in the mix. Blue's hue
    // 240 with saturation 50% and lightness 75% gives 0.625, 0.625 and 0.875.
    computed(u"color-mix(in hsl, white, blue)"_s, u"color(srgb 0.625 0.625 0.875)"_s);
    computed(u"color-mix(in hsl, white 10%, blue)"_s, u"color(srgb 0.145 0.145 0.955)"_s);
    const QStringList hslHues{u"40deg 50% 50%"_s,  u"60deg 50% 50%"_s, u"50deg 50% 50%"_s,
                              u"330deg 50% 50%"_s, u"20deg 50% 50%"_s, u"320deg 50% 50%"_s};
    // Adds one row for each pair under one hue method. The method carries its own leading space,
    // so an empty one leaves a plain "in hsl" for the default arc.
    const auto hues = [](const QString &space, const QString &method, const QStringList &pairs,
                         const QStringList &results) {
        // Pairs and results are matched by position, so results needs at least as many entries as
        // pairs. The bar separates the two colors because commas and spaces would be harder to
        // tell from those of the finished text.
        for (qsizetype i = 0; i < pairs.size(); ++i) {
            const QStringList pair = pairs[i].split(u'|');
            computed(u"color-mix(in %1%2, %3, %4)"_s.arg(space, method, pair[0], pair[1]),
                     results[i]);
        }
    };
    // Three pairs of hues, each in both orders: 40 and 60 with a plain gap, then 50 with 330 and
    // 20 with 320, whose short arcs cross zero. The order within a pair matters for the increasing
    // and decreasing methods.
    const QStringList hslPairs{
        u"hsl(40deg 50% 50%)|hsl(60deg 50% 50%)"_s,  u"hsl(60deg 50% 50%)|hsl(40deg 50% 50%)"_s,
        u"hsl(50deg 50% 50%)|hsl(330deg 50% 50%)"_s, u"hsl(330deg 50% 50%)|hsl(50deg 50% 50%)"_s,
        u"hsl(20deg 50% 50%)|hsl(320deg 50% 50%)"_s, u"hsl(320deg 50% 50%)|hsl(20deg 50% 50%)"_s};
    // The six possible middles, at 50% saturation and lightness: hues 50, 10 and 350 for A, B and
    // C, and the opposite hues 230, 190 and 170 for D, E and F. Swapping the arc of a pair moves
    // its middle by 180 degrees, from A to D, B to E or C to F.
    const QString hslA = u"color(srgb 0.75 0.66666667 0.25)"_s,
                  hslB = u"color(srgb 0.75 0.33333333 0.25)"_s,
                  hslC = u"color(srgb 0.75 0.25 0.33333333)"_s,
                  hslD = u"color(srgb 0.25 0.33333333 0.75)"_s,
                  hslE = u"color(srgb 0.25 0.66666667 0.75)"_s,
                  hslF = u"color(srgb 0.25 0.75 0.66666667)"_s;
    // With no method named, the expected middles are those of the shorter arc tested next.
    hues(u"hsl"_s, u""_s, hslPairs, {hslA, hslA, hslB, hslB, hslC, hslC});
    // From 330 to 50 the short way is 330 to 410, whose middle 370 is hue 10. White, black and
    // transparent have no hue and take red's, so those results stay on red's hue.
    hues(u"hsl"_s, u" shorter hue"_s,
         hslPairs + QStringList{u"hsl(60deg 50% 50%)|hsl(60deg 50% 50%)"_s, u"red|white"_s,
                                u"red|black"_s, u"red|transparent"_s},
         {hslA, hslA, hslB, hslB, hslC, hslC, u"color(srgb 0.75 0.75 0.25)"_s,
          u"color(srgb 0.875 0.625 0.625)"_s, u"color(srgb 0.375 0.125 0.125)"_s,
          u"color(srgb 1 0 0 / 0.5)"_s});
    // Equal hues go once around on the longer arc: 60 to 420 has its middle at 240, so the yellow
    // pair turns blue. The same happens to red with a color that takes over red's hue: 0 to 360
    // gives 180, and red with transparent becomes half-transparent cyan.
    hues(u"hsl"_s, u" longer hue"_s,
         hslPairs + QStringList{u"hsl(60deg 50% 50%)|hsl(60deg 50% 50%)"_s, u"red|white"_s,
                                u"red|black"_s, u"red|transparent"_s},
         {hslD, hslD, hslE, hslE, hslF, hslF, u"color(srgb 0.25 0.25 0.75)"_s,
          u"color(srgb 0.625 0.875 0.875)"_s, u"color(srgb 0.125 0.375 0.375)"_s,
          u"color(srgb 0 1 1 / 0.5)"_s});
    // The second hue is raised by 360 when it is below the first. Thus 60 to 40 runs to 400 with
    // its middle at 230, while 40 to 60 stays at 50. Equal hues do not turn, so the red rows match
    // those of the shorter arc.
    hues(u"hsl"_s, u" increasing hue"_s,
         hslPairs + QStringList{u"hsl(60deg 50% 50%)|hsl(60deg 50% 50%)"_s, u"red|white"_s,
                                u"red|black"_s, u"red|transparent"_s},
         {hslA, hslD, hslE, hslB, hslF, hslC, u"color(srgb 0.75 0.75 0.25)"_s,
          u"color(srgb 0.875 0.625 0.625)"_s, u"color(srgb 0.375 0.125 0.125)"_s,
          u"color(srgb 1 0 0 / 0.5)"_s});
    // The mirror image of the increasing rows: the first hue is the one raised when it is below
    // the second, so each pair swaps its two results, and 40 to 60 now runs from 400 down to 60
    // through 230.
    hues(u"hsl"_s, u" decreasing hue"_s,
         hslPairs + QStringList{u"hsl(60deg 50% 50%)|hsl(60deg 50% 50%)"_s, u"red|white"_s,
                                u"red|black"_s, u"red|transparent"_s},
         {hslD, hslA, hslB, hslE, hslC, hslF, u"color(srgb 0.75 0.75 0.25)"_s,
          u"color(srgb 0.875 0.625 0.625)"_s, u"color(srgb 0.375 0.125 0.125)"_s,
          u"color(srgb 1 0 0 / 0.5)"_s});
    computed(u"color-mix(in hsl, hsl(none none none), hsl(none none none))"_s,
             u"hsl(none none none)"_s);
    // A component that is missing on both sides stays missing in the result; the others mix as
    // usual.
    computed(u"color-mix(in hsl, hsl(none 10% 20%), hsl(none 10% 20%))"_s, u"hsl(none 10 20)"_s);
    // A component missing on one side is taken whole from the other, so a color with none
    // throughout gives back its partner and does not darken it.
    computed(u"color-mix(in hsl, hsl(none none none), hsl(30deg 40% 80%))"_s,
             u"color(srgb 0.88 0.8 0.72)"_s);
    computed(u"color-mix(in hsl, hsl(120deg 20% 40%), hsl(none none none))"_s,
             u"color(srgb 0.32 0.48 0.32)"_s);
    // Just the lightness is missing here. It becomes 60% from the partner, while hue 75 and
    // saturation 30% are still averaged, giving 0.66, 0.72 and 0.48.
    computed(u"color-mix(in hsl, hsl(120deg 20% none), hsl(30deg 40% 60%))"_s,
             u"color(srgb 0.66 0.72 0.48)"_s);
    computed(u"color-mix(in hsl, hsl(120deg 20% 40%), hsl(30deg 20% none))"_s,
             u"color(srgb 0.44 0.48 0.32)"_s);
    computed(u"color-mix(in hsl, hsl(none 20% 40%), hsl(30deg none 80%))"_s,
             u"color(srgb 0.68 0.6 0.52)"_s);
    // A missing alpha is filled in as well, here with the partner's 1, and before the weighting by
    // alpha; the row below fills in 0.5.
    computed(u"color-mix(in hsl, hsl(120deg 40% 40% / none), hsl(0deg 40% 40%))"_s,
             u"color(srgb 0.56 0.56 0.24)"_s);
    computed(u"color-mix(in hsl, hsl(120deg 40% 40% / none), hsl(0deg 40% 40% / 0.5))"_s,
             u"color(srgb 0.56 0.56 0.24 / 0.5)"_s);
    // With alpha missing on both sides the result has none, which counts as zero when painted, so
    // this row expects a refusal.
    computed(u"color-mix(in hsl, hsl(120deg 40% 40% / none), hsl(0deg 40% 40% / none))"_s,
             u"hsl(60 40 40 / none)"_s);
    // A color of weight 0% still fills in what its partner lacks. The second color has full weight
    // and hue 90, and takes saturation 40%, lightness 80% and alpha 0.25 from the first. Dropping
    // zero-weight colors before filling in would lose these.
    computed(u"color-mix(in hsl, hsl(30deg 40% 80% / 25%) 0%, hsl(90deg none none / none))"_s,
             u"color(srgb 0.8 0.88 0.72 / 0.25)"_s);
    computed(u"color-mix(in hsl, hsl(30deg 40% 80% / 25%) 0%, hsl(none 50% none / none))"_s,
             u"color(srgb 0.9 0.8 0.7 / 0.25)"_s);
    computed(u"color-mix(in hsl, hsl(30deg 40% 80% / 25%) 0%, hsl(none none 50% / none))"_s,
             u"color(srgb 0.7 0.5 0.3 / 0.25)"_s);
    computed(u"color-mix(in hsl, hsl(30deg 40% 80% / 25%) 0%, hsl(90deg 50% none / none))"_s,
             u"color(srgb 0.8 0.9 0.7 / 0.25)"_s);
    // Here the second color brings nothing but its alpha of 0.5, so the first color comes back
    // with that alpha in place of its own 0.25.
    computed(u"color-mix(in hsl, hsl(30deg 40% 80% / 25%) 0%, hsl(none none none / 0.5))"_s,
             u"color(srgb 0.88 0.8 0.72 / 0.5)"_s);
    computed(u"color-mix(in hsl, hsl(30deg 40% 80% / 25%) 0%, hsl(90deg none none / 0.5))"_s,
             u"color(srgb 0.8 0.88 0.72 / 0.5)"_s);
    // Two weights of 0% leave nothing to scale, and the expected alpha is 0. check() then asks for
    // a refusal, so the three components written here do not affect the outcome.
    computed(u"color-mix(in hsl, hsl(120deg 10% 20%) 0%, hsl(30deg 30% 40%) 0%)"_s,
             u"color(srgb 0.33 0.36 0.24 / 0)"_s);
    computed(u"color-mix(in hsl, hsl(120deg 10% 20% / .4) 0%, hsl(30deg 30% 40% / .8) 0%)"_s,
             u"color(srgb 0.37222222 0.41111111 0.25555556 / 0)"_s);

    // hwb()
    computed(u"color-mix(in hwb, hwb(120deg 10% 20%), hwb(30deg 30% 40%))"_s,
             u"color(srgb 0.575 0.7 0.2)"_s);
    // Whiteness and blackness set the lowest and highest channel. The mix is hue 52.5, whiteness
    // 25% and blackness 35%, so the channels run from 0.25 to 0.65 and the middle one is 0.25 +
    // 0.4 × 0.875 = 0.6.
    computed(u"color-mix(in hwb, hwb(120deg 10% 20%) 25%, hwb(30deg 30% 40%))"_s,
             u"color(srgb 0.65 0.6 0.25)"_s);
    computed(u"color-mix(in hwb, 25% hwb(120deg 10% 20%), hwb(30deg 30% 40%))"_s,
             u"color(srgb 0.65 0.6 0.25)"_s);
    computed(u"color-mix(in hwb, hwb(120deg 10% 20%), 25% hwb(30deg 30% 40%))"_s,
             u"color(srgb 0.375 0.75 0.15)"_s);
    computed(u"color-mix(in hwb, hwb(120deg 10% 20%), hwb(30deg 30% 40%) 25%)"_s,
             u"color(srgb 0.375 0.75 0.15)"_s);
    computed(u"color-mix(in hwb, hwb(120deg 10% 20%) 25%, hwb(30deg 30% 40%) 75%)"_s,
             u"color(srgb 0.65 0.6 0.25)"_s);
    computed(u"color-mix(in hwb, hwb(120deg 10% 20%) 30%, hwb(30deg 30% 40%) 90%)"_s,
             u"color(srgb 0.65 0.6 0.25)"_s);
    computed(u"color-mix(in hwb, hwb(120deg 10% 20%) 12.5%, hwb(30deg 30% 40%) 37.5%)"_s,
             u"color(srgb 0.65 0.6 0.25 / 0.5)"_s);
    computed(u"color-mix(in hwb, hwb(120deg 10% 20%) 0%, hwb(30deg 30% 40%))"_s,
             u"color(srgb 0.6 0.45 0.3)"_s);
    // As in hsl, alpha weights whiteness and blackness but not the hue: whiteness (10 × 0.4 + 30 ×
    // 0.8) / 2 / 0.6 = 23.33%, blackness 33.33%, hue 75.
    computed(u"color-mix(in hwb, hwb(120deg 10% 20% / .4), hwb(30deg 30% 40% / .8))"_s,
             u"color(srgb 0.55833333 0.66666667 0.23333333 / 0.6)"_s);
    computed(u"color-mix(in hwb, hwb(120deg 10% 20% / .4) 25%, hwb(30deg 30% 40% / .8))"_s,
             u"color(srgb 0.62857143 0.58392857 0.27142857 / 0.7)"_s);
    computed(u"color-mix(in hwb, 25% hwb(120deg 10% 20% / .4), hwb(30deg 30% 40% / .8))"_s,
             u"color(srgb 0.62857143 0.58392857 0.27142857 / 0.7)"_s);
    computed(u"color-mix(in hwb, hwb(120deg 10% 20%), 25% hwb(30deg 30% 40% / .8))"_s,
             u"color(srgb 0.37302632 0.75789474 0.14210526 / 0.95)"_s);
    computed(u"color-mix(in hwb, hwb(120deg 10% 20% / .4), hwb(30deg 30% 40% / .8) 25%)"_s,
             u"color(srgb 0.3825 0.72 0.18 / 0.5)"_s);
    computed(u"color-mix(in hwb, hwb(120deg 10% 20% / .4) 25%, hwb(30deg 30% 40% / .8) 75%)"_s,
             u"color(srgb 0.62857143 0.58392857 0.27142857 / 0.7)"_s);
    computed(u"color-mix(in hwb, hwb(120deg 10% 20% / .4) 30%, hwb(30deg 30% 40% / .8) 90%)"_s,
             u"color(srgb 0.62857143 0.58392857 0.27142857 / 0.7)"_s);
    computed(u"color-mix(in hwb, hwb(120deg 10% 20% / .4) 12.5%, hwb(30deg 30% 40% / .8) 37.5%)"_s,
             u"color(srgb 0.62857143 0.58392857 0.27142857 / 0.35)"_s);
    computed(u"color-mix(in hwb, hwb(120deg 10% 20% / .4) 0%, hwb(30deg 30% 40% / .8))"_s,
             u"color(srgb 0.6 0.45 0.3 / 0.8)"_s);
    computed(u"color-mix(in hwb, transparent, hwb(30deg 30% 40%))"_s,
             u"color(srgb 0.6 0.45 0.3 / 0.5)"_s);
    computed(u"color-mix(in hwb, transparent 10%, hwb(30deg 30% 40%))"_s,
             u"color(srgb 0.6 0.45 0.3 / 0.9)"_s);
    // The written hue of a transparent color counts here too, which gives hue 75 and so 0.525 for
    // red. The keyword in the rows above leaves the hue at 30.
    computed(u"color-mix(in hwb, hwb(120deg 10% 20% / 0), hwb(30deg 30% 40%))"_s,
             u"color(srgb 0.525 0.6 0.3 / 0.5)"_s);
    computed(u"color-mix(in hwb, hwb(120deg 10% 20% / 0) 10%, hwb(30deg 30% 40%))"_s,
             u"color(srgb 0.6 0.495 0.3 / 0.9)"_s);
    // The same two colors mix differently here than in hsl. White is 100% whiteness and blue has
    // none, so the middle is whiteness 50% with no blackness: 0.5, 0.5 and 1.
    computed(u"color-mix(in hwb, white, blue)"_s, u"color(srgb 0.5 0.5 1)"_s);
    computed(u"color-mix(in hwb, white 10%, blue)"_s, u"color(srgb 0.1 0.1 1)"_s);
    // The hue pairs are those of hsl, rewritten by text. The replacement relies on both
    // percentages being spelled "50% 50%"; the hue "50deg" does not match that text, so it stays.
    QStringList hwbPairs = hslPairs;
    for (QString &pair : hwbPairs)
        pair.replace(u"hsl("_s, u"hwb("_s).replace(u"50% 50%"_s, u"30% 40%"_s);
    // The same hues under the same letters as in the hsl table: A, B and C are 50, 10 and 350, and
    // D, E and F lie opposite. Whiteness 30% and blackness 40% keep the channels between 0.3 and
    // 0.6.
    const QString hwbA = u"color(srgb 0.6 0.55 0.3)"_s, hwbB = u"color(srgb 0.6 0.35 0.3)"_s,
                  hwbC = u"color(srgb 0.6 0.3 0.35)"_s, hwbD = u"color(srgb 0.3 0.35 0.6)"_s,
                  hwbE = u"color(srgb 0.3 0.55 0.6)"_s, hwbF = u"color(srgb 0.3 0.6 0.55)"_s;
    // Partners without a hue of their own, written once because four methods share them. The
    // results below serve the three methods that leave equal hues alone; the longer arc needs its
    // own.
    const QStringList redPairs{u"red|white"_s, u"red|black"_s, u"red|transparent"_s};
    const QStringList hwbRed{u"color(srgb 1 0.5 0.5)"_s, u"color(srgb 0.5 0 0)"_s,
                             u"color(srgb 1 0 0 / 0.5)"_s};
    hues(u"hwb"_s, u""_s, hwbPairs, {hwbA, hwbA, hwbB, hwbB, hwbC, hwbC});
    hues(u"hwb"_s, u" shorter hue"_s, hwbPairs + redPairs,
         QStringList{hwbA, hwbA, hwbB, hwbB, hwbC, hwbC} + hwbRed);
    // Red's hue goes once around, so its middle is 180: red with white gives 0.5, 1 and 1, and red
    // with black gives the dark cyan 0, 0.5 and 0.5.
    hues(u"hwb"_s, u" longer hue"_s, hwbPairs + redPairs,
         {hwbD, hwbD, hwbE, hwbE, hwbF, hwbF, u"color(srgb 0.5 1 1)"_s, u"color(srgb 0 0.5 0.5)"_s,
          u"color(srgb 0 1 1 / 0.5)"_s});
    hues(u"hwb"_s, u" increasing hue"_s, hwbPairs + redPairs,
         QStringList{hwbA, hwbD, hwbE, hwbB, hwbF, hwbC} + hwbRed);
    hues(u"hwb"_s, u" decreasing hue"_s, hwbPairs + redPairs,
         QStringList{hwbD, hwbA, hwbB, hwbE, hwbC, hwbF} + hwbRed);
    computed(u"color-mix(in hwb, hwb(none none none), hwb(none none none))"_s,
             u"hwb(none none none)"_s);
    computed(u"color-mix(in hwb, hwb(none 10% 20%), hwb(none 10% 20%))"_s, u"hwb(none 10 20)"_s);
    computed(u"color-mix(in hwb, hwb(none none none), hwb(30deg 30% 40%))"_s,
             u"color(srgb 0.6 0.45 0.3)"_s);
    computed(u"color-mix(in hwb, hwb(120deg 10% 20%), hwb(none none none))"_s,
             u"color(srgb 0.1 0.8 0.1)"_s);
    // Blackness is missing on one side and becomes 40%. Hue 75 and whiteness 20% are averaged, so
    // the channels run from 0.2 to 0.6 with 0.5 in the middle.
    computed(u"color-mix(in hwb, hwb(120deg 10% none), hwb(30deg 30% 40%))"_s,
             u"color(srgb 0.5 0.6 0.2)"_s);
    computed(u"color-mix(in hwb, hwb(120deg 10% 20%), hwb(30deg 30% none))"_s,
             u"color(srgb 0.65 0.8 0.2)"_s);
    computed(u"color-mix(in hwb, hwb(none 10% 20%), hwb(30deg none 40%))"_s,
             u"color(srgb 0.7 0.4 0.1)"_s);
    computed(u"color-mix(in hwb, hwb(120deg 10% 20% / none), hwb(30deg 30% 40%))"_s,
             u"color(srgb 0.575 0.7 0.2)"_s);
    computed(u"color-mix(in hwb, hwb(120deg 10% 20% / none), hwb(30deg 30% 40% / 0.5))"_s,
             u"color(srgb 0.575 0.7 0.2 / 0.5)"_s);
    computed(u"color-mix(in hwb, hwb(120deg 10% 20% / none), hwb(30deg 30% 40% / none))"_s,
             u"hwb(75 20 30 / none)"_s);
    // The weightless first color supplies whiteness 30%, blackness 40% and alpha 0.25 to a second
    // color that has no more than a hue.
    computed(u"color-mix(in hwb, hwb(30deg 30% 40% / 25%) 0%, hwb(90deg none none / none))"_s,
             u"color(srgb 0.45 0.6 0.3 / 0.25)"_s);
    computed(u"color-mix(in hwb, hwb(30deg 30% 40% / 25%) 0%, hwb(none 50% none / none))"_s,
             u"color(srgb 0.6 0.55 0.5 / 0.25)"_s);
    computed(u"color-mix(in hwb, hwb(30deg 30% 40% / 25%) 0%, hwb(none none 50% / none))"_s,
             u"color(srgb 0.5 0.4 0.3 / 0.25)"_s);
    computed(u"color-mix(in hwb, hwb(30deg 30% 40% / 25%) 0%, hwb(90deg 50% none / none))"_s,
             u"color(srgb 0.55 0.6 0.5 / 0.25)"_s);
    computed(u"color-mix(in hwb, hwb(30deg 30% 40% / 25%) 0%, hwb(none none none / 0.5))"_s,
             u"color(srgb 0.6 0.45 0.3 / 0.5)"_s);
    computed(u"color-mix(in hwb, hwb(30deg 30% 40% / 25%) 0%, hwb(90deg none none / 0.5))"_s,
             u"color(srgb 0.45 0.6 0.3 / 0.5)"_s);
    computed(u"color-mix(in hwb, hwb(120deg 10% 20%) 0%, hwb(30deg 30% 40%) 0%)"_s,
             u"color(srgb 0.575 0.7 0.2 / 0)"_s);
    computed(u"color-mix(in hwb, hwb(120deg 10% 20% / .4) 0%, hwb(30deg 30% 40% / .8) 0%)"_s,
             u"color(srgb 0.55833333 0.66666667 0.23333333 / 0)"_s);

    // lch() and oklch(), which the suite writes alike
    for (const auto &values :
         {std::tuple{u"lch"_s, u"10"_s, u"50"_s, u"20"_s, u"60"_s, u"100"_s},
          std::tuple{u"oklch"_s, u"0.1"_s, u"0.5"_s, u"0.2"_s, u"0.6"_s, u"1"_s}}) {
        // The numbers of the two spaces differ by a factor of a hundred for lightness and chroma,
        // so one body can serve both. Hues are degrees in both and are left as they are.
        const auto &[spaceName, l1, l2, c1, c2, white] = values;
        // A plain reference to the name, because a lambda cannot capture a structured binding
        // before C++20, and the lambdas below need the space.
        const QString &space = spaceName;
        const bool ok = space == u"oklch";
        // Picks the number in the scale of the current space. The text has six significant digits,
        // so 36.66666667 is written as 36.6667, which is far finer than the tolerance of a tenth
        // of a level.
        const auto num = [&](double lch, double oklch) {
            return QString::number(ok ? oklch : lch);
        };
        const QString a = u"%1(%2 %3 30deg)"_s.arg(space, l1, c1),
                      b = u"%1(%2 %3 70deg)"_s.arg(space, l2, c2);
        // The same two colors with alpha 0.4 and 0.8, for the rows where weights and alpha act
        // together.
        const QString aa = u"%1(%2 %3 30deg / .4)"_s.arg(space, l1, c1),
                      ba = u"%1(%2 %3 70deg / .8)"_s.arg(space, l2, c2);
        // Builds the expected text from lightness and chroma in the lch scale; for oklch both are
        // divided by 100 and the hue is kept. An empty alpha removes the last placeholder, so the
        // text has no slash at all.
        const auto out = [&](double l, double c, double h, const QString &alpha = {}) {
            return u"%1(%2 %3 %4%5)"_s.arg(space, num(l, l / 100), num(c, c / 100))
                .arg(h)
                .arg(alpha.isEmpty() ? QString() : u" / "_s + alpha);
        };
        // Lightness (10 + 50) / 2 = 30, chroma (20 + 60) / 2 = 40 and hue (30 + 70) / 2 = 50. The
        // rows that follow move the weights as in the hsl table.
        computed(u"color-mix(in %1, %2, %3)"_s.arg(space, a, b), out(30, 40, 50));
        computed(u"color-mix(in %1, %2 25%, %3)"_s.arg(space, a, b), out(40, 50, 60));
        computed(u"color-mix(in %1, 25% %2, %3)"_s.arg(space, a, b), out(40, 50, 60));
        computed(u"color-mix(in %1, %2, 25% %3)"_s.arg(space, a, b), out(20, 30, 40));
        computed(u"color-mix(in %1, %2, %3 25%)"_s.arg(space, a, b), out(20, 30, 40));
        computed(u"color-mix(in %1, %2 25%, %3 75%)"_s.arg(space, a, b), out(40, 50, 60));
        computed(u"color-mix(in %1, %2 30%, %3 90%)"_s.arg(space, a, b), out(40, 50, 60));
        computed(u"color-mix(in %1, %2 12.5%, %3 37.5%)"_s.arg(space, a, b),
                 out(40, 50, 60, u"0.5"_s));
        computed(u"color-mix(in %1, %2 0%, %3)"_s.arg(space, a, b), out(50, 60, 70));
        // Lightness and chroma are weighted by alpha, the hue is not: lightness (10 × 0.4 + 50 ×
        // 0.8) / 2 / 0.6 = 36.67 and chroma 46.67, with the hue at 50.
        computed(u"color-mix(in %1, %2, %3)"_s.arg(space, aa, ba),
                 out(36.66666667, 46.66666667, 50, u"0.6"_s));
        computed(u"color-mix(in %1, %2 25%, %3)"_s.arg(space, aa, ba),
                 out(44.28571429, 54.28571429, 60, u"0.7"_s));
        computed(u"color-mix(in %1, 25% %2, %3)"_s.arg(space, aa, ba),
                 out(44.28571429, 54.28571429, 60, u"0.7"_s));
        // The weights are 0.75 × 0.4 = 0.3 and 0.25 × 0.8 = 0.2, so alpha is 0.5, lightness (3 +
        // 10) / 0.5 = 26 and chroma (6 + 12) / 0.5 = 36. The hue ignores alpha and is 30 × 0.75 +
        // 70 × 0.25 = 40.
        computed(u"color-mix(in %1, %2, 25% %3)"_s.arg(space, aa, ba), out(26, 36, 40, u"0.5"_s));
        computed(u"color-mix(in %1, %2, %3 25%)"_s.arg(space, aa, ba), out(26, 36, 40, u"0.5"_s));
        computed(u"color-mix(in %1, %2 25%, %3 75%)"_s.arg(space, aa, ba),
                 out(44.28571429, 54.28571429, 60, u"0.7"_s));
        computed(u"color-mix(in %1, %2 30%, %3 90%)"_s.arg(space, aa, ba),
                 out(44.28571429, 54.28571429, 60, u"0.7"_s));
        computed(u"color-mix(in %1, %2 12.5%, %3 37.5%)"_s.arg(space, aa, ba),
                 out(44.28571429, 54.28571429, 60, u"0.35"_s));
        computed(u"color-mix(in %1, %2 0%, %3)"_s.arg(space, aa, ba), out(50, 60, 70, u"0.8"_s));
        // A copy for the lambda below, which could not capture the structured binding itself
        // before C++20.
        const QString whites = white;
        // Each entry holds two hues and then the middle for the shorter, longer, increasing and
        // decreasing arc. With zero chroma at full lightness these colors paint white whatever the
        // hue; the arcs show as different colors in the hsl and hwb rows and in the red rows
        // below.
        for (const auto &[h1, h2, shorter, longer, increasing, decreasing] :
             {std::tuple{40, 60, 50, 230, 50, 230}, std::tuple{60, 40, 50, 230, 230, 50},
              std::tuple{50, 330, 10, 190, 190, 10}, std::tuple{330, 50, 10, 190, 10, 190},
              std::tuple{20, 320, 350, 170, 170, 350}, std::tuple{320, 20, 350, 170, 350, 170}}) {
            // The first call fills in space and lightness in both colors at once, since %1 and %2
            // occur twice; the two hues follow one by one.
            const auto pair =
                u"%1(%2 0 %3deg), %1(%2 0 %4deg)"_s.arg(space, whites).arg(h1).arg(h2);
            const auto gray = [&](int h) { return u"%1(%2 0 %3)"_s.arg(space, whites).arg(h); };
            computed(u"color-mix(in %1, %2)"_s.arg(space, pair), gray(shorter));
            computed(u"color-mix(in %1 shorter hue, %2)"_s.arg(space, pair), gray(shorter));
            computed(u"color-mix(in %1 longer hue, %2)"_s.arg(space, pair), gray(longer));
            computed(u"color-mix(in %1 increasing hue, %2)"_s.arg(space, pair), gray(increasing));
            computed(u"color-mix(in %1 decreasing hue, %2)"_s.arg(space, pair), gray(decreasing));
        }
        // Lightness is averaged with 100 for white and with 0 for black: (54.29 + 100) / 2 = 77.15
        // and 54.29 / 2 = 27.15. Chroma is halved in both cases, since white and black have none.
        // The full values serve the row with transparent, which changes nothing but alpha.
        const QString redL = ok ? u"0.81397768"_s : u"77.1452707"_s,
                      blackL = ok ? u"0.31397768"_s : u"27.1452707"_s,
                      halfC = ok ? u"0.12884165"_s : u"53.4185908"_s,
                      redLFull = ok ? u"0.62795536"_s : u"54.2905414"_s,
                      redC = ok ? u"0.2576833"_s : u"106.8371816"_s,
                      redH = ok ? u"29.23388028"_s : u"40.85765651"_s,
                      redHLonger = ok ? u"209.23388028"_s : u"220.85765651"_s;
        for (const QString &method :
             {u" shorter hue"_s, u" longer hue"_s, u" increasing hue"_s, u" decreasing hue"_s}) {
            // White, black and transparent take over red's hue, so both ends are equal. The longer
            // arc then goes once around and ends up 180 degrees away; the other three methods stay
            // on red's hue.
            const QString h = method == u" longer hue" ? redHLonger : redH;
            computed(u"color-mix(in %1%2, red, white)"_s.arg(space, method),
                     u"%1(%2 %3 %4)"_s.arg(space, redL, halfC, h));
            computed(u"color-mix(in %1%2, red, black)"_s.arg(space, method),
                     u"%1(%2 %3 %4)"_s.arg(space, blackL, halfC, h));
            computed(u"color-mix(in %1%2, red, transparent)"_s.arg(space, method),
                     u"%1(%2 %3 %4 / 0.5)"_s.arg(space, redLFull, redC, h));
        }
        computed(u"color-mix(in %1, %1(none none none), %1(none none none))"_s.arg(space),
                 u"%1(none none none)"_s.arg(space));
        computed(u"color-mix(in %1, %1(none none none), %2)"_s.arg(space, b), out(50, 60, 70));
        computed(u"color-mix(in %1, %2, %1(none none none))"_s.arg(space, a), out(10, 20, 30));
        // The missing hue is taken whole from the partner, 70, while lightness and chroma are
        // averaged.
        computed(u"color-mix(in %1, %1(%2 %3 none), %4)"_s.arg(space, l1, c1, b), out(30, 40, 70));
        computed(u"color-mix(in %1, %2, %1(%3 %4 none))"_s.arg(space, a, l2, c2), out(30, 40, 30));
        // Each side lacks something different: lightness comes from the second color, chroma from
        // the first, and the hue is the one component that is averaged.
        computed(u"color-mix(in %1, %1(none %2 30deg), %1(%3 none 70deg))"_s.arg(space, c1, l2),
                 out(50, 20, 50));
        computed(u"color-mix(in %1, %1(%2 %3 30deg / none), %4)"_s.arg(space, l1, c1, b),
                 out(30, 40, 50));
        computed(u"color-mix(in %1, %1(%2 %3 30deg / none), %1(%4 %5 70deg / 0.5))"_s.arg(
                     space, l1, c1, l2, c2),
                 out(30, 40, 50, u"0.5"_s));
        // The alpha of the result stays missing, and the row is then checked as a wholly
        // transparent color.
        computed(u"color-mix(in %1, %1(%2 %3 30deg / none), %1(%4 %5 70deg / none))"_s.arg(
                     space, l1, c1, l2, c2),
                 out(30, 40, 50, u"none"_s));
        // Both weights are 0%, so a refusal is expected, and the large chroma in the oklch case
        // plays no part.
        computed(u"color-mix(in %1, %1(10% 20 30deg) 0%, %1(50% 60 70deg) 0%)"_s.arg(space),
                 ok ? u"oklch(0.3 40 50 / 0)"_s : u"lch(30 40 50 / 0)"_s);
        computed(
            u"color-mix(in %1, %1(10% 20 30deg / .4) 0%, %1(50% 60 70deg / .8) 0%)"_s.arg(space),
            ok ? u"oklch(0.36666667 46.66666667 50 / 0)"_s
               : u"lch(36.66666667 46.66666667 50 / 0)"_s);
    }
    computed(u"color-mix(in lch, transparent, lch(0.3 0.4 30deg))"_s, u"lch(0.3 0.4 30 / 0.5)"_s);
    computed(u"color-mix(in lch, transparent 10%, lch(0.3 0.4 30deg))"_s,
             u"lch(0.3 0.4 30 / 0.9)"_s);
    // A written hue takes part even at zero alpha: the middle of 120 and 30 is 75. Lightness and
    // chroma come from the visible color alone.
    computed(u"color-mix(in lch, lch(0.1 0.2 120deg / 0), lch(0.3 0.4 30deg))"_s,
             u"lch(0.3 0.4 75 / 0.5)"_s);
    computed(u"color-mix(in lch, lch(0.1 0.2 120deg / 0) 10%, lch(0.3 0.4 30deg))"_s,
             u"lch(0.3 0.4 39 / 0.9)"_s);
    // White has no hue in lch, so blue's hue stays unchanged. Lightness moves halfway to 100 and
    // chroma halves, as the next row shows with a tenth of white.
    computed(u"color-mix(in lch, white, blue)"_s, u"lch(64.78415099 65.60072404 301.36426773)"_s);
    computed(u"color-mix(in lch, white 10%, blue)"_s,
             u"lch(36.61147178 118.08130328 301.36426773)"_s);
    // Here the weightless first color fills in chroma, hue and alpha, and the second one's
    // lightness of 0.5 stays. The five rows after it vary which components are missing.
    computed(u"color-mix(in lch, lch(0.1 0.2 30deg / 25%) 0%, lch(0.5 none none / none))"_s,
             u"lch(0.5 0.2 30 / 0.25)"_s);
    computed(u"color-mix(in lch, lch(0.1 0.2 30deg / 25%) 0%, lch(none 0.5 none / none))"_s,
             u"lch(0.1 0.5 30 / 0.25)"_s);
    computed(u"color-mix(in lch, lch(0.1 0.2 30deg / 25%) 0%, lch(none none 90deg / none))"_s,
             u"lch(0.1 0.2 90 / 0.25)"_s);
    computed(u"color-mix(in lch, lch(0.1 0.2 30deg / 25%) 0%, lch(0.5 0.5 none / none))"_s,
             u"lch(0.5 0.5 30 / 0.25)"_s);
    computed(u"color-mix(in lch, lch(0.1 0.2 30deg / 25%) 0%, lch(none none none / 0.5))"_s,
             u"lch(0.1 0.2 30 / 0.5)"_s);
    computed(u"color-mix(in lch, lch(0.1 0.2 30deg / 25%) 0%, lch(0.5 none none / 0.5))"_s,
             u"lch(0.5 0.2 30 / 0.5)"_s);
    // Both colors are gray, so neither has a hue to hand on and the result's hue is missing too.
    // With zero chroma the paint is a plain gray.
    computed(u"color-mix(in lch, lab(50 0 0), black)"_s, u"lch(25 0 none)"_s);
    computed(u"color-mix(in oklch, transparent, oklch(0.3 40 30deg))"_s,
             u"oklch(0.3 40 30 / 0.5)"_s);
    computed(u"color-mix(in oklch, transparent 10%, oklch(0.3 40 30deg))"_s,
             u"oklch(0.3 40 30 / 0.9)"_s);
    computed(u"color-mix(in oklch, oklch(0.1 20 120deg / 0), oklch(0.3 40 30deg))"_s,
             u"oklch(0.3 40 75 / 0.5)"_s);
    computed(u"color-mix(in oklch, oklch(0.1 20 120deg / 0) 10%, oklch(0.3 40 30deg))"_s,
             u"oklch(0.3 40 39 / 0.9)"_s);
    // Blue's hue is kept here too, but the lightness halfway is 0.726 on a scale of 0 to 1, not
    // comparable with the lch row of the same colors.
    computed(u"color-mix(in oklch, white, blue)"_s, u"oklch(0.72600686 0.15660719 264.05202262)"_s);
    computed(u"color-mix(in oklch, white 10%, blue)"_s,
             u"oklch(0.50681235 0.28189295 264.05202262)"_s);
    computed(u"color-mix(in oklch, oklch(0.1 0.2 30deg / 25%) 0%, oklch(0.5 none none / none))"_s,
             u"oklch(0.5 0.2 30 / 0.25)"_s);
    computed(u"color-mix(in oklch, oklch(0.1 0.2 30deg / 25%) 0%, oklch(none 0.5 none / none))"_s,
             u"oklch(0.1 0.5 30 / 0.25)"_s);
    computed(u"color-mix(in oklch, oklch(0.1 0.2 30deg / 25%) 0%, oklch(none none 90deg / none))"_s,
             u"oklch(0.1 0.2 90 / 0.25)"_s);
    computed(u"color-mix(in oklch, oklch(0.1 0.2 30deg / 25%) 0%, oklch(0.5 0.5 none / none))"_s,
             u"oklch(0.5 0.5 30 / 0.25)"_s);
    computed(u"color-mix(in oklch, oklch(0.1 0.2 30deg / 25%) 0%, oklch(none none none / 0.5))"_s,
             u"oklch(0.1 0.2 30 / 0.5)"_s);
    computed(u"color-mix(in oklch, oklch(0.1 0.2 30deg / 25%) 0%, oklch(0.5 none none / 0.5))"_s,
             u"oklch(0.5 0.2 30 / 0.5)"_s);
    computed(u"color-mix(in oklch, oklab(0.5 0 0), black)"_s, u"oklch(0.25 0 none)"_s);

    // lab()
    computed(u"color-mix(in lab, lab(10 20 30), lab(50 60 70))"_s, u"lab(30 40 50)"_s);
    // There is no hue in this space, so all three components follow one rule: 10 × 0.25 + 50 ×
    // 0.75 = 40, and likewise 50 and 60.
    computed(u"color-mix(in lab, lab(10 20 30) 25%, lab(50 60 70))"_s, u"lab(40 50 60)"_s);
    computed(u"color-mix(in lab, 25% lab(10 20 30), lab(50 60 70))"_s, u"lab(40 50 60)"_s);
    computed(u"color-mix(in lab, lab(10 20 30), 25% lab(50 60 70))"_s, u"lab(20 30 40)"_s);
    computed(u"color-mix(in lab, lab(10 20 30), lab(50 60 70) 25%)"_s, u"lab(20 30 40)"_s);
    computed(u"color-mix(in lab, lab(10 20 30) 25%, lab(50 60 70) 75%)"_s, u"lab(40 50 60)"_s);
    computed(u"color-mix(in lab, lab(10 20 30) 30%, lab(50 60 70) 90%)"_s, u"lab(40 50 60)"_s);
    computed(u"color-mix(in lab, lab(10 20 30) 12.5%, lab(50 60 70) 37.5%)"_s,
             u"lab(40 50 60 / 0.5)"_s);
    computed(u"color-mix(in lab, lab(10 20 30) 0%, lab(50 60 70))"_s, u"lab(50 60 70)"_s);
    // All three components are weighted by alpha: (10 × 0.4 + 50 × 0.8) / 2 / 0.6 = 36.67, and
    // 46.67 and 56.67 in the same way.
    computed(u"color-mix(in lab, lab(10 20 30 / .4), lab(50 60 70 / .8))"_s,
             u"lab(36.66666667 46.66666667 56.66666667 / 0.6)"_s);
    computed(u"color-mix(in lab, lab(10 20 30 / .4) 25%, lab(50 60 70 / .8))"_s,
             u"lab(44.28571429 54.28571429 64.28571429 / 0.7)"_s);
    computed(u"color-mix(in lab, 25% lab(10 20 30 / .4), lab(50 60 70 / .8))"_s,
             u"lab(44.28571429 54.28571429 64.28571429 / 0.7)"_s);
    computed(u"color-mix(in lab, lab(10 20 30 / .4), 25% lab(50 60 70 / .8))"_s,
             u"lab(26 36 46 / 0.5)"_s);
    computed(u"color-mix(in lab, lab(10 20 30 / .4), lab(50 60 70 / .8) 25%)"_s,
             u"lab(26 36 46 / 0.5)"_s);
    computed(u"color-mix(in lab, lab(10 20 30 / .4) 25%, lab(50 60 70 / .8) 75%)"_s,
             u"lab(44.28571429 54.28571429 64.28571429 / 0.7)"_s);
    computed(u"color-mix(in lab, lab(10 20 30 / .4) 30%, lab(50 60 70 / .8) 90%)"_s,
             u"lab(44.28571429 54.28571429 64.28571429 / 0.7)"_s);
    computed(u"color-mix(in lab, lab(10 20 30 / .4) 12.5%, lab(50 60 70 / .8) 37.5%)"_s,
             u"lab(44.28571429 54.28571429 64.28571429 / 0.35)"_s);
    computed(u"color-mix(in lab, lab(10 20 30 / .4) 0%, lab(50 60 70 / .8))"_s,
             u"lab(50 60 70 / 0.8)"_s);
    computed(u"color-mix(in lab, transparent, lab(30 40 50))"_s, u"lab(30 40 50 / 0.5)"_s);
    computed(u"color-mix(in lab, transparent 10%, lab(30 40 50))"_s, u"lab(30 40 50 / 0.9)"_s);
    // Without a hue, a color of zero alpha leaves no trace in the components, whether it is
    // written out or is the keyword transparent. Both rows give 30, 40 and 50 at half alpha.
    computed(u"color-mix(in lab, lab(10 20 30 / 0), lab(30 40 50))"_s, u"lab(30 40 50 / 0.5)"_s);
    computed(u"color-mix(in lab, lab(10 20 30 / 0) 10%, lab(30 40 50))"_s,
             u"lab(30 40 50 / 0.9)"_s);
    computed(u"color-mix(in lab, white, blue)"_s, u"lab(64.78415099 34.1436823 -56.01485476)"_s);
    computed(u"color-mix(in lab, white 10%, blue)"_s,
             u"lab(36.61147178 61.45862814 -100.82673857)"_s);
    computed(u"color-mix(in lab, lab(none none none), lab(none none none))"_s,
             u"lab(none none none)"_s);
    computed(u"color-mix(in lab, lab(none none none), lab(50 60 70))"_s, u"lab(50 60 70)"_s);
    computed(u"color-mix(in lab, lab(10 20 30), lab(none none none))"_s, u"lab(10 20 30)"_s);
    computed(u"color-mix(in lab, lab(10 20 none), lab(50 60 70))"_s, u"lab(30 40 70)"_s);
    computed(u"color-mix(in lab, lab(10 20 30), lab(50 60 none))"_s, u"lab(30 40 30)"_s);
    // Lightness comes from the second color and the second component from the first; the third is
    // present on both sides and is averaged to 50.
    computed(u"color-mix(in lab, lab(none 20 30), lab(50 none 70))"_s, u"lab(50 20 50)"_s);
    computed(u"color-mix(in lab, lab(10 20 30 / none), lab(50 60 70))"_s, u"lab(30 40 50)"_s);
    computed(u"color-mix(in lab, lab(10 20 30 / none), lab(50 60 70 / 0.5))"_s,
             u"lab(30 40 50 / 0.5)"_s);
    computed(u"color-mix(in lab, lab(10 20 30 / none), lab(50 60 70 / none))"_s,
             u"lab(30 40 50 / none)"_s);
    // The weightless color supplies 20, 30 and alpha 0.25, and the lightness of 50 stays.
    computed(u"color-mix(in lab, lab(10 20 30 / 25%) 0%, lab(50 none none / none))"_s,
             u"lab(50 20 30 / 0.25)"_s);
    computed(u"color-mix(in lab, lab(10 20 30 / 25%) 0%, lab(none 50 none / none))"_s,
             u"lab(10 50 30 / 0.25)"_s);
    computed(u"color-mix(in lab, lab(10 20 30 / 25%) 0%, lab(none none 90 / none))"_s,
             u"lab(10 20 90 / 0.25)"_s);
    computed(u"color-mix(in lab, lab(10 20 30 / 25%) 0%, lab(50 50 none / none))"_s,
             u"lab(50 50 30 / 0.25)"_s);
    computed(u"color-mix(in lab, lab(10 20 30 / 25%) 0%, lab(none none none / 0.5))"_s,
             u"lab(10 20 30 / 0.5)"_s);
    computed(u"color-mix(in lab, lab(10 20 30 / 25%) 0%, lab(50 none none / 0.5))"_s,
             u"lab(50 20 30 / 0.5)"_s);
    computed(u"color-mix(in lab, lab(10% 20 30) 0%, lab(50% 60 70) 0%)"_s, u"lab(30 40 50 / 0)"_s);
    computed(u"color-mix(in lab, lab(10% 20 30 / .4) 0%, lab(50% 60 70 / .8) 0%)"_s,
             u"lab(36.66666667 46.66666667 56.66666667 / 0)"_s);

    // oklab(), which is also what no space at all mixes in
    for (const QString &in : {u""_s, u"in oklab, "_s}) {
        // The prefix holds the space together with its comma, so an empty prefix leaves just the
        // two colors. Each row is thus checked once without a space and once with oklab named,
        // against the same expected color.
        const auto mix = [&](const QString &inside, const QString &expected) {
            // The one row published too coarsely for the usual tolerance is recognized by its
            // expected text, so a change to that text has to be made here as well.
            computed(u"color-mix(%1%2)"_s.arg(in, inside), expected,
                     expected.contains(u"0.507") ? 1.5 : 0.1);
        };
        mix(u"oklab(0.1 0.2 0.3), oklab(0.5 0.6 0.7)"_s, u"oklab(0.3 0.4 0.5)"_s);
        mix(u"oklab(0.1 0.2 0.3) 25%, oklab(0.5 0.6 0.7)"_s, u"oklab(0.4 0.5 0.6)"_s);
        mix(u"25% oklab(0.1 0.2 0.3), oklab(0.5 0.6 0.7)"_s, u"oklab(0.4 0.5 0.6)"_s);
        mix(u"oklab(0.1 0.2 0.3), 25% oklab(0.5 0.6 0.7)"_s, u"oklab(0.2 0.3 0.4)"_s);
        mix(u"oklab(0.1 0.2 0.3), oklab(0.5 0.6 0.7) 25%"_s, u"oklab(0.2 0.3 0.4)"_s);
        mix(u"oklab(0.1 0.2 0.3) 25%, oklab(0.5 0.6 0.7) 75%"_s, u"oklab(0.4 0.5 0.6)"_s);
        mix(u"oklab(0.1 0.2 0.3) 30%, oklab(0.5 0.6 0.7) 90%"_s, u"oklab(0.4 0.5 0.6)"_s);
        mix(u"oklab(0.1 0.2 0.3) 12.5%, oklab(0.5 0.6 0.7) 37.5%"_s, u"oklab(0.4 0.5 0.6 / 0.5)"_s);
        mix(u"oklab(0.1 0.2 0.3) 0%, oklab(0.5 0.6 0.7)"_s, u"oklab(0.5 0.6 0.7)"_s);
        // The same alpha weighting as in lab at a hundredth of the scale: (0.1 × 0.4 + 0.5 × 0.8)
        // / 2 / 0.6 = 0.3667.
        mix(u"oklab(0.1 0.2 0.3 / .4), oklab(0.5 0.6 0.7 / .8)"_s,
            u"oklab(0.36666664 0.46666664 0.56666664 / 0.6)"_s);
        mix(u"oklab(0.1 0.2 0.3 / .4) 25%, oklab(0.5 0.6 0.7 / .8)"_s,
            u"oklab(0.44285713 0.54285717 0.6428571 / 0.7)"_s);
        mix(u"25% oklab(0.1 0.2 0.3 / .4), oklab(0.5 0.6 0.7 / .8)"_s,
            u"oklab(0.44285713 0.54285717 0.6428571 / 0.7)"_s);
        mix(u"oklab(0.1 0.2 0.3 / .4), 25% oklab(0.5 0.6 0.7 / .8)"_s,
            u"oklab(0.26 0.36 0.46 / 0.5)"_s);
        mix(u"oklab(0.1 0.2 0.3 / .4), oklab(0.5 0.6 0.7 / .8) 25%"_s,
            u"oklab(0.26 0.36 0.46 / 0.5)"_s);
        mix(u"oklab(0.1 0.2 0.3 / .4) 25%, oklab(0.5 0.6 0.7 / .8) 75%"_s,
            u"oklab(0.44285713 0.54285717 0.6428571 / 0.7)"_s);
        mix(u"oklab(0.1 0.2 0.3 / .4) 30%, oklab(0.5 0.6 0.7 / .8) 90%"_s,
            u"oklab(0.44285713 0.54285717 0.6428571 / 0.7)"_s);
        mix(u"oklab(0.1 0.2 0.3 / .4) 12.5%, oklab(0.5 0.6 0.7 / .8) 37.5%"_s,
            u"oklab(0.44285713 0.54285717 0.6428571 / 0.35)"_s);
        mix(u"oklab(0.1 0.2 0.3 / .4) 0%, oklab(0.5 0.6 0.7 / .8)"_s,
            u"oklab(0.5 0.6 0.7 / 0.8)"_s);
        mix(u"transparent, oklab(0.3 0.4 0.5)"_s, u"oklab(0.3 0.4 0.5 / 0.5)"_s);
        mix(u"transparent 10%, oklab(0.3 0.4 0.5)"_s, u"oklab(0.3 0.4 0.5 / 0.9)"_s);
        mix(u"oklab(0.1 0.2 0.3 / 0), oklab(0.3 0.4 0.5)"_s, u"oklab(0.3 0.4 0.5 / 0.5)"_s);
        mix(u"oklab(0.1 0.2 0.3 / 0) 10%, oklab(0.3 0.4 0.5)"_s, u"oklab(0.3 0.4 0.5 / 0.9)"_s);
        mix(u"white, blue"_s, u"oklab(0.726 -0.016 -0.156)"_s);
        // Published to three decimals, a level or so in sRGB.
        mix(u"white 10%, blue"_s, u"oklab(0.507 -0.029 -0.28)"_s);
        mix(u"oklab(none none none), oklab(none none none)"_s, u"oklab(none none none)"_s);
        mix(u"oklab(none none none), oklab(0.5 0.6 0.7)"_s, u"oklab(0.5 0.6 0.7)"_s);
        mix(u"oklab(0.1 0.2 0.3), oklab(none none none)"_s, u"oklab(0.1 0.2 0.3)"_s);
        mix(u"oklab(0.1 0.2 none), oklab(0.5 0.6 0.7)"_s, u"oklab(0.3 0.4 0.7)"_s);
        mix(u"oklab(0.1 0.2 0.3), oklab(0.5 0.6 none)"_s, u"oklab(0.3 0.4 0.3)"_s);
        mix(u"oklab(none 0.2 0.3), oklab(0.5 none 0.7)"_s, u"oklab(0.5 0.2 0.5)"_s);
        mix(u"oklab(0.1 0.2 0.3 / none), oklab(0.5 0.6 0.7)"_s, u"oklab(0.3 0.4 0.5)"_s);
        mix(u"oklab(0.1 0.2 0.3 / none), oklab(0.5 0.6 0.7 / 0.5)"_s,
            u"oklab(0.3 0.4 0.5 / 0.5)"_s);
        mix(u"oklab(0.1 0.2 0.3 / none), oklab(0.5 0.6 0.7 / none)"_s,
            u"oklab(0.3 0.4 0.5 / none)"_s);
        mix(u"oklab(0.1 0.2 0.3 / 25%) 0%, oklab(0.5 none none / none)"_s,
            u"oklab(0.5 0.2 0.3 / 0.25)"_s);
        mix(u"oklab(0.1 0.2 0.3 / 25%) 0%, oklab(none 0.5 none / none)"_s,
            u"oklab(0.1 0.5 0.3 / 0.25)"_s);
        mix(u"oklab(0.1 0.2 0.3 / 25%) 0%, oklab(none none 0.5 / none)"_s,
            u"oklab(0.1 0.2 0.5 / 0.25)"_s);
        mix(u"oklab(0.1 0.2 0.3 / 25%) 0%, oklab(0.5 0.5 none / none)"_s,
            u"oklab(0.5 0.5 0.3 / 0.25)"_s);
        mix(u"oklab(0.1 0.2 0.3 / 25%) 0%, oklab(none none none / 0.5)"_s,
            u"oklab(0.1 0.2 0.3 / 0.5)"_s);
        mix(u"oklab(0.1 0.2 0.3 / 25%) 0%, oklab(0.5 none none / 0.5)"_s,
            u"oklab(0.5 0.2 0.3 / 0.5)"_s);
        // The two weights of 0% expect a refusal again, here with the components written as zero;
        // check() does not look at them when alpha is zero.
        mix(u"oklab(10% 20 30) 0%, oklab(50% 60 70) 0%"_s, u"oklab(0 0 0 / 0)"_s);
        mix(u"oklab(10% 20 30 / .4) 0%, oklab(50% 60 70 / .8) 0%"_s, u"oklab(0 0 0 / 0)"_s);
    }

    // The RGB and XYZ spaces, which the suite writes alike
    for (const QString &space :
         {u"srgb"_s, u"srgb-linear"_s, u"display-p3"_s, u"display-p3-linear"_s, u"a98-rgb"_s,
          u"prophoto-rgb"_s, u"rec2020"_s, u"xyz"_s, u"xyz-d50"_s, u"xyz-d65"_s}) {
        // In CSS the name xyz means xyz-d65, and a computed color is written with the longer name.
        const QString result = space == u"xyz" ? u"xyz-d65"_s : space;
        // The at sign stands for the opening of a color in the current space, so one list of rows
        // can serve all the spaces. It may come after a percentage, as in "25% @ .1 .2 .3)", and
        // text without it, such as transparent, passes through unchanged.
        const auto mix = [&](const QString &a, const QString &b, const QString &expected) {
            // Copies, because replace() changes the string it is called on and the arguments are
            // constant.
            QString first = a, second = b;
            computed(u"color-mix(in %1, %2, %3)"_s.arg(space,
                                                       first.replace(u"@"_s, u"color("_s + space),
                                                       second.replace(u"@"_s, u"color("_s + space)),
                     u"color(%1 %2)"_s.arg(result, expected));
        };
        mix(u"@ .1 .2 .3)"_s, u"@ .5 .6 .7)"_s, u"0.3 0.4 0.5"_s);
        mix(u"@ .1 .2 .3) 25%"_s, u"@ .5 .6 .7)"_s, u"0.4 0.5 0.6"_s);
        mix(u"25% @ .1 .2 .3)"_s, u"@ .5 .6 .7)"_s, u"0.4 0.5 0.6"_s);
        mix(u"@ .1 .2 .3)"_s, u"@ .5 .6 .7) 25%"_s, u"0.2 0.3 0.4"_s);
        mix(u"@ .1 .2 .3)"_s, u"25% @ .5 .6 .7)"_s, u"0.2 0.3 0.4"_s);
        mix(u"@ .1 .2 .3) 25%"_s, u"@ .5 .6 .7) 75%"_s, u"0.4 0.5 0.6"_s);
        mix(u"@ .1 .2 .3) 30%"_s, u"@ .5 .6 .7) 90%"_s, u"0.4 0.5 0.6"_s);
        mix(u"@ .1 .2 .3) 12.5%"_s, u"@ .5 .6 .7) 37.5%"_s, u"0.4 0.5 0.6 / 0.5"_s);
        mix(u"@ .1 .2 .3) 0%"_s, u"@ .5 .6 .7)"_s, u"0.5 0.6 0.7"_s);
        // Alpha is (0.5 + 0.8) / 2 = 0.65, and the first component is (0.1 × 0.5 + 0.5 × 0.8) / 2
        // / 0.65 = 0.34615.
        mix(u"@ .1 .2 .3 / .5)"_s, u"@ .5 .6 .7 / .8)"_s,
            u"0.3461539 0.4461539 0.5461539 / 0.65"_s);
        mix(u"@ .1 .2 .3 / .4) 25%"_s, u"@ .5 .6 .7 / .8)"_s,
            u"0.44285715 0.54285717 0.64285713 / 0.7"_s);
        mix(u"25% @ .1 .2 .3 / .4)"_s, u"@ .5 .6 .7 / .8)"_s,
            u"0.44285715 0.54285717 0.64285713 / 0.7"_s);
        mix(u"@ .1 .2 .3 / .4)"_s, u"@ .5 .6 .7 / .8) 25%"_s, u"0.26000002 0.36 0.46 / 0.5"_s);
        mix(u"@ .1 .2 .3 / .4)"_s, u"25% @ .5 .6 .7 / .8)"_s, u"0.26000002 0.36 0.46 / 0.5"_s);
        mix(u"@ .1 .2 .3 / .4) 25%"_s, u"@ .5 .6 .7 / .8) 75%"_s,
            u"0.44285715 0.54285717 0.64285713 / 0.7"_s);
        mix(u"@ .1 .2 .3 / .4) 30%"_s, u"@ .5 .6 .7 / .8) 90%"_s,
            u"0.44285715 0.54285717 0.64285713 / 0.7"_s);
        mix(u"@ .1 .2 .3 / .4) 12.5%"_s, u"@ .5 .6 .7 / .8) 37.5%"_s,
            u"0.44285715 0.54285717 0.64285713 / 0.35"_s);
        mix(u"@ .1 .2 .3 / .4) 0%"_s, u"@ .5 .6 .7 / .8)"_s, u"0.5 0.6 0.7 / 0.8"_s);
        mix(u"transparent"_s, u"@ 0.3 0.4 0.5)"_s, u"0.3 0.4 0.5 / 0.5"_s);
        mix(u"transparent 10%"_s, u"@ 0.3 0.4 0.5)"_s, u"0.3 0.4 0.5 / 0.9"_s);
        mix(u"@ 0.1 0.2 0.3 / 0)"_s, u"@ 0.3 0.4 0.5)"_s, u"0.3 0.4 0.5 / 0.5"_s);
        mix(u"@ 0.1 0.2 0.3 / 0) 10%"_s, u"@ 0.3 0.4 0.5)"_s, u"0.3 0.4 0.5 / 0.9"_s);
        // White and blue are written out in each space instead of by keyword, so the middle is
        // 0.5, 0.5 and 1 in all of them, with no conversion before the mix.
        mix(u"@ 1 1 1)"_s, u"@ 0 0 1)"_s, u"0.5 0.5 1"_s);
        mix(u"@ 1 1 1) 10%"_s, u"@ 0 0 1)"_s, u"0.1 0.1 1"_s);
        // Components above 1 are mixed as they are, but alpha is limited first: 5 and 10 both
        // count as 1, so the result is the plain average and is opaque.
        mix(u"@ 2 3 4 / 5)"_s, u"@ 4 6 8 / 10)"_s, u"3 4.5 6"_s);
        mix(u"@ -2 -3 -4)"_s, u"@ -4 -6 -8)"_s, u"-3 -4.5 -6"_s);
        // A negative alpha counts as 0. Both colors are then wholly transparent, and a refusal is
        // expected, unlike the row above, where negative components alone are accepted.
        mix(u"@ -2 -3 -4 / -5)"_s, u"@ -4 -6 -8 / -10)"_s, u"0 0 0 / 0"_s);
        mix(u"@ none none none)"_s, u"@ none none none)"_s, u"none none none"_s);
        mix(u"@ none none none)"_s, u"@ .5 .6 .7)"_s, u"0.5 0.6 0.7"_s);
        mix(u"@ .1 .2 .3)"_s, u"@ none none none)"_s, u"0.1 0.2 0.3"_s);
        mix(u"@ .1 .2 none)"_s, u"@ .5 .6 .7)"_s, u"0.3 0.4 0.7"_s);
        mix(u"@ .1 .2 .3)"_s, u"@ .5 .6 none)"_s, u"0.3 0.4 0.3"_s);
        mix(u"@ none .2 .3)"_s, u"@ .5 none .7)"_s, u"0.5 0.2 0.5"_s);
        mix(u"@ .1 .2 .3 / none)"_s, u"@ .5 .6 .7)"_s, u"0.3 0.4 0.5"_s);
        mix(u"@ .1 .2 .3 / none)"_s, u"@ .5 .6 .7 / 0.5)"_s, u"0.3 0.4 0.5 / 0.5"_s);
        mix(u"@ .1 .2 .3 / none)"_s, u"@ .5 .6 .7 / none)"_s, u"0.3 0.4 0.5 / none"_s);
        // A weight of 0% does not stop the first color from filling in the second and third
        // component and the alpha of 0.25.
        mix(u"@ .1 .2 .3 / 25%) 0%"_s, u"@ 0.5 none none / none)"_s, u"0.5 0.2 0.3 / 0.25"_s);
        mix(u"@ .1 .2 .3 / 25%) 0%"_s, u"@ none 0.5 none / none)"_s, u"0.1 0.5 0.3 / 0.25"_s);
        mix(u"@ .1 .2 .3 / 25%) 0%"_s, u"@ none none 0.5 / none)"_s, u"0.1 0.2 0.5 / 0.25"_s);
        mix(u"@ .1 .2 .3 / 25%) 0%"_s, u"@ 0.5 0.5 none / none)"_s, u"0.5 0.5 0.3 / 0.25"_s);
        mix(u"@ .1 .2 .3 / 25%) 0%"_s, u"@ none none none / 50%)"_s, u"0.1 0.2 0.3 / 0.5"_s);
        mix(u"@ .1 .2 .3 / 25%) 0%"_s, u"@ 0.5 none none / 50%)"_s, u"0.5 0.2 0.3 / 0.5"_s);
        mix(u"@ .1 .2 .3) 0%"_s, u"@ .5 .6 .7) 0%"_s, u"0 0 0 / 0"_s);
        mix(u"@ .1 .2 .3 / .4) 0%"_s, u"@ .5 .6 .7 / .8) 0%"_s, u"0 0 0 / 0"_s);
    }

    // Percentages normalized
    computed(u"color-mix(in srgb, red 50%,       blue 50%)"_s, u"color(srgb 0.5 0 0.5)"_s);
    computed(u"color-mix(in srgb, red 10%,       blue 90%)"_s, u"color(srgb 0.1 0 0.9)"_s);
    // The weights add up to 90%: 50 / 90 = 0.5556 and 40 / 90 = 0.4444, with alpha 0.9 for what is
    // left out.
    computed(u"color-mix(in srgb, red 50%,       blue 40%)"_s,
             u"color(srgb 0.555556 0 0.444444 / 0.9)"_s);
    computed(u"color-mix(in srgb, red 40%,       blue 50%)"_s,
             u"color(srgb 0.444444 0 0.555556 / 0.9)"_s);
    computed(u"color-mix(in srgb, red 30%,       blue 40%)"_s,
             u"color(srgb 0.428571 0 0.571429 / 0.7)"_s);
    // Both are scaled from 150% down to 100%, which gives equal halves and no loss of alpha.
    computed(u"color-mix(in srgb, red 75%,       blue 75%)"_s, u"color(srgb 0.5 0 0.5)"_s);
    computed(u"color-mix(in srgb, red 0%,        blue 0%)"_s, u"color(srgb 0 0 0 / 0)"_s);
    // A percentage may be calculated: 10% and 50% make 60%, so the weights are 1/6 and 5/6 and
    // alpha is 0.6.
    computed(u"color-mix(in srgb, red calc(10%), blue 50%)"_s,
             u"color(srgb 0.166667 0 0.833333 / 0.6)"_s);
    computed(u"color-mix(in srgb, red 50%,       blue calc(10%))"_s,
             u"color(srgb 0.833333 0 0.166667 / 0.6)"_s);
    computed(u"color-mix(in srgb, red calc(10%), blue calc(90%))"_s, u"color(srgb 0.1 0 0.9)"_s);
    computed(u"color-mix(in srgb, red calc(10%), blue calc(80%))"_s,
             u"color(srgb 0.111111 0 0.888889 / 0.9)"_s);
    computed(u"color-mix(in srgb, red 50%,       blue)"_s, u"color(srgb 0.5 0 0.5)"_s);
    computed(u"color-mix(in srgb, red 10%,       blue)"_s, u"color(srgb 0.1 0 0.9)"_s);
    computed(u"color-mix(in srgb, red calc(50%), blue)"_s, u"color(srgb 0.5 0 0.5)"_s);
    computed(u"color-mix(in srgb, red calc(10%), blue)"_s, u"color(srgb 0.1 0 0.9)"_s);
    // Giving just the second percentage leaves the first color the rest, so "blue 90%" means the
    // same as "red 10%" above.
    computed(u"color-mix(in srgb, red,           blue 50%)"_s, u"color(srgb 0.5 0 0.5)"_s);
    computed(u"color-mix(in srgb, red,           blue 90%)"_s, u"color(srgb 0.1 0 0.9)"_s);
    computed(u"color-mix(in srgb, red,           blue calc(50%))"_s, u"color(srgb 0.5 0 0.5)"_s);
    computed(u"color-mix(in srgb, red,           blue calc(90%))"_s, u"color(srgb 0.1 0 0.9)"_s);
    computed(u"color-mix(in srgb, red,           blue)"_s, u"color(srgb 0.5 0 0.5)"_s);
    // A hue made powerless by the conversion is carried forward.
    computed(u"color-mix(in oklch, hsl(0 100% 100%), blue)"_s,
             u"oklch(0.72600686 0.15660719 264.05202262)"_s);
    // One color, or more than two.
    computed(u"color-mix(in srgb, red)"_s, u"color(srgb 1 0 0)"_s);
    // A single color below 100% has no partner to share with; scaling brings its weight to 1, and
    // the missing half goes into alpha.
    computed(u"color-mix(in srgb, red 50%)"_s, u"color(srgb 1 0 0 / 0.5)"_s);
    // Without percentages each color gets an equal share. The keyword green is 128 of 255, or
    // 0.50196, and a third of that is 0.16732.
    computed(u"color-mix(in srgb, red, green, blue)"_s,
             u"color(srgb 0.33333333 0.16732026 0.33333333)"_s);
    computed(u"color-mix(in srgb, red 50%, green 30%, blue 20%)"_s,
             u"color(srgb 0.5 0.15058824 0.2)"_s);
    // The weights add up to 180% and scale to 1/6, 1/3 and 1/2, so green's channel is 0.50196 / 3
    // = 0.16732 and alpha stays 1.
    computed(u"color-mix(in srgb, red 30%, green 60%, blue 90%)"_s,
             u"color(srgb 0.16666667 0.16732026 0.5)"_s);
    computed(u"color-mix(in srgb, red, green, blue, white)"_s, u"color(srgb 0.5 0.3754902 0.5)"_s);
    // A lone color of weight 0% is also wholly transparent, so it has to be refused and not
    // painted red.
    computed(u"color-mix(in srgb, red 0%)"_s, u"color(srgb 1 0 0 / 0)"_s);
    computed(u"color-mix(in srgb, red 0%, green 0%, blue 0%)"_s,
             u"color(srgb 0.25 0.1254902 0.5 / 0)"_s);
}

void CssComputedTest::relativeColors_data()
{
    columns();
    // rgb(from ...)
    computed(u"rgb(from rebeccapurple r g b)"_s, u"color(srgb 0.4 0.2 0.6)"_s);
    // The color rebeccapurple is 102, 51 and 153, or 0.4, 0.2 and 0.6, three distinct values, so a
    // swapped channel would show in these rows.
    computed(u"rgb(from rebeccapurple r g b / alpha)"_s, u"color(srgb 0.4 0.2 0.6)"_s);
    computed(u"rgb(from rgb(20%, 40%, 60%, 80%) r g b / alpha)"_s,
             u"color(srgb 0.2 0.4 0.6 / 0.8)"_s);
    // The origin is given in another notation and is converted before its channels get their
    // names: this green is 0.4, 0.6 and 0.4.
    computed(u"rgb(from hsl(120deg 20% 50% / .5) r g b / alpha)"_s,
             u"color(srgb 0.4 0.6 0.4 / 0.5)"_s);
    // A relative color may itself be the origin of another one.
    computed(u"rgb(from rgb(from rebeccapurple r g b) r g b)"_s, u"color(srgb 0.4 0.2 0.6)"_s);
    computed(u"rgb(from rebeccapurple 0 0 0)"_s, u"color(srgb 0 0 0)"_s);
    computed(u"rgb(from rebeccapurple 0 0 0 / 0)"_s, u"color(srgb 0 0 0 / 0)"_s);
    computed(u"rgb(from rebeccapurple 0 g b / alpha)"_s, u"color(srgb 0 0.2 0.6)"_s);
    computed(u"rgb(from rebeccapurple r 0 b / alpha)"_s, u"color(srgb 0.4 0 0.6)"_s);
    computed(u"rgb(from rebeccapurple r g 0 / alpha)"_s, u"color(srgb 0.4 0.2 0)"_s);
    computed(u"rgb(from rebeccapurple r g b / 0)"_s, u"color(srgb 0.4 0.2 0.6 / 0)"_s);
    computed(u"rgb(from rgb(20%, 40%, 60%, 80%) 0 g b / alpha)"_s,
             u"color(srgb 0 0.4 0.6 / 0.8)"_s);
    computed(u"rgb(from rgb(20%, 40%, 60%, 80%) r 0 b / alpha)"_s,
             u"color(srgb 0.2 0 0.6 / 0.8)"_s);
    computed(u"rgb(from rgb(20%, 40%, 60%, 80%) r g 0 / alpha)"_s,
             u"color(srgb 0.2 0.4 0 / 0.8)"_s);
    computed(u"rgb(from rgb(20%, 40%, 60%, 80%) r g b / 0)"_s, u"color(srgb 0.2 0.4 0.6 / 0)"_s);
    // Numbers in rgb() are on the scale of 0 to 255, so 25 stands for 25 / 255 = 0.098.
    // Percentages, tested further down, are relative to 255.
    computed(u"rgb(from rebeccapurple 25 g b / alpha)"_s, u"color(srgb 0.09803922 0.2 0.6)"_s);
    computed(u"rgb(from rebeccapurple r 25 b / alpha)"_s, u"color(srgb 0.4 0.09803922 0.6)"_s);
    computed(u"rgb(from rebeccapurple r g 25 / alpha)"_s, u"color(srgb 0.4 0.2 0.09803922)"_s);
    computed(u"rgb(from rebeccapurple r g b / .25)"_s, u"color(srgb 0.4 0.2 0.6 / 0.25)"_s);
    computed(u"rgb(from rgb(20%, 40%, 60%, 80%) 25 g b / alpha)"_s,
             u"color(srgb 0.09803922 0.4 0.6 / 0.8)"_s);
    computed(u"rgb(from rgb(20%, 40%, 60%, 80%) r 25 b / alpha)"_s,
             u"color(srgb 0.2 0.09803922 0.6 / 0.8)"_s);
    computed(u"rgb(from rgb(20%, 40%, 60%, 80%) r g 25 / alpha)"_s,
             u"color(srgb 0.2 0.4 0.09803922 / 0.8)"_s);
    computed(u"rgb(from rgb(20%, 40%, 60%, 80%) r g b / .20)"_s,
             u"color(srgb 0.2 0.4 0.6 / 0.2)"_s);
    computed(u"rgb(from rebeccapurple 20% g b / alpha)"_s, u"color(srgb 0.2 0.2 0.6)"_s);
    computed(u"rgb(from rebeccapurple r 20% b / alpha)"_s, u"color(srgb 0.4 0.2 0.6)"_s);
    computed(u"rgb(from rebeccapurple r g 20% / alpha)"_s, u"color(srgb 0.4 0.2 0.2)"_s);
    computed(u"rgb(from rebeccapurple r g b / 20%)"_s, u"color(srgb 0.4 0.2 0.6 / 0.2)"_s);
    computed(u"rgb(from rgb(20%, 40%, 60%, 80%) 20% g b / alpha)"_s,
             u"color(srgb 0.2 0.4 0.6 / 0.8)"_s);
    computed(u"rgb(from rgb(20%, 40%, 60%, 80%) r 20% b / alpha)"_s,
             u"color(srgb 0.2 0.2 0.6 / 0.8)"_s);
    computed(u"rgb(from rgb(20%, 40%, 60%, 80%) r g 20% / alpha)"_s,
             u"color(srgb 0.2 0.4 0.2 / 0.8)"_s);
    computed(u"rgb(from rgb(20%, 40%, 60%, 80%) r g b / 20%)"_s,
             u"color(srgb 0.2 0.4 0.6 / 0.2)"_s);
    computed(u"rgb(from rebeccapurple 25 g b / 25%)"_s, u"color(srgb 0.09803922 0.2 0.6 / 0.25)"_s);
    computed(u"rgb(from rebeccapurple r 25 b / 25%)"_s, u"color(srgb 0.4 0.09803922 0.6 / 0.25)"_s);
    computed(u"rgb(from rebeccapurple r g 25 / 25%)"_s, u"color(srgb 0.4 0.2 0.09803922 / 0.25)"_s);
    computed(u"rgb(from rgb(20%, 40%, 60%, 80%) 25 g b / 25%)"_s,
             u"color(srgb 0.09803922 0.4 0.6 / 0.25)"_s);
    computed(u"rgb(from rgb(20%, 40%, 60%, 80%) r 25 b / 25%)"_s,
             u"color(srgb 0.2 0.09803922 0.6 / 0.25)"_s);
    computed(u"rgb(from rgb(20%, 40%, 60%, 80%) r g 25 / 25%)"_s,
             u"color(srgb 0.2 0.4 0.09803922 / 0.25)"_s);
    computed(u"rgb(from rebeccapurple g b r)"_s, u"color(srgb 0.2 0.6 0.4)"_s);
    // Channel names are plain numbers and can be used in other places. Alpha is 1, and as a green
    // level that is 1 / 255. The green channel, 51, used as alpha is far above 1 and is limited to
    // opaque.
    computed(u"rgb(from rebeccapurple b alpha r / g)"_s,
             u"color(srgb 0.6 %1 0.4)"_s.arg(1.0 / 255));
    computed(u"rgb(from rebeccapurple r r r / r)"_s, u"color(srgb 0.4 0.4 0.4)"_s);
    computed(u"rgb(from rebeccapurple alpha alpha alpha / alpha)"_s,
             u"color(srgb %1 %1 %1)"_s.arg(1.0 / 255));
    // No alpha is written, so the origin's 0.8 is kept. The next row does write one and is opaque,
    // because 102 is limited to 1.
    computed(u"rgb(from rgb(20%, 40%, 60%, 80%) g b r)"_s, u"color(srgb 0.4 0.6 0.2 / 0.8)"_s);
    computed(u"rgb(from rgb(20%, 40%, 60%, 80%) b alpha r / g)"_s,
             u"color(srgb 0.6 %1 0.2)"_s.arg(0.8 / 255));
    computed(u"rgb(from rgb(20%, 40%, 60%, 80%) r r r / r)"_s, u"color(srgb 0.2 0.2 0.2)"_s);
    computed(u"rgb(from rgb(20%, 40%, 60%, 80%) alpha alpha alpha / alpha)"_s,
             u"color(srgb %1 %1 %1 / 0.8)"_s.arg(0.8 / 255));
    computed(u"rgb(from rebeccapurple r 20% 10)"_s, u"color(srgb 0.4 0.2 0.03921569)"_s);
    computed(u"rgb(from rebeccapurple r 10 20%)"_s, u"color(srgb 0.4 0.03921569 0.2)"_s);
    computed(u"rgb(from rebeccapurple 0% 10 10)"_s, u"color(srgb 0 0.03921569 0.03921569)"_s);
    computed(u"rgb(from rgb(20%, 40%, 60%, 80%) r 20% 10)"_s,
             u"color(srgb 0.2 0.2 0.03921569 / 0.8)"_s);
    computed(u"rgb(from rgb(20%, 40%, 60%, 80%) r 10 20%)"_s,
             u"color(srgb 0.2 0.03921569 0.2 / 0.8)"_s);
    computed(u"rgb(from rgb(20%, 40%, 60%, 80%) 0% 10 10)"_s,
             u"color(srgb 0 0.03921569 0.03921569 / 0.8)"_s);
    computed(u"rgb(from rebeccapurple calc(r) calc(g) calc(b))"_s, u"color(srgb 0.4 0.2 0.6)"_s);
    // Names stand for levels inside calc(): 51 × 2 = 102, which is 0.4, and the bare 10 is 10 /
    // 255 = 0.0392.
    computed(u"rgb(from rebeccapurple r calc(g * 2) 10)"_s, u"color(srgb 0.4 0.4 0.03921569)"_s);
    computed(u"rgb(from rebeccapurple b calc(r * .5) 10)"_s, u"color(srgb 0.6 0.2 0.03921569)"_s);
    computed(u"rgb(from rebeccapurple r calc(g * .5 + g * .5) 10)"_s,
             u"color(srgb 0.4 0.2 0.03921569)"_s);
    computed(u"rgb(from rebeccapurple r calc(b * .5 - g * .5) 10)"_s,
             u"color(srgb 0.4 0.2 0.03921569)"_s);
    computed(u"rgb(from rgb(20%, 40%, 60%, 80%) calc(r) calc(g) calc(b) / calc(alpha))"_s,
             u"color(srgb 0.2 0.4 0.6 / 0.8)"_s);
    // The added 1 is one level, 101 / 255 = 0.3961 for red, whereas alpha stays on its scale of 0
    // to 1 and becomes 0.81.
    computed(
        u"rgb(from rgb(100 110 120 / 0.8) calc(r + 1) calc(g + 1) calc(b + 1) / calc(alpha + 0.01))"_s,
        u"color(srgb 0.39607843 0.43529412 0.4745098 / 0.81)"_s);
    // Dividing by 255 and multiplying by 100% turns each number into a percentage, which has to
    // give the same color as the number itself.
    computed(
        u"rgb(from rebeccapurple calc((r / 255) * 100%) calc((g / 255) * 100%) calc((b / 255) * 100%) / calc(alpha * 100%))"_s,
        u"color(srgb 0.4 0.2 0.6)"_s);
    // The inner alpha of 1.5 is limited to 1 before the outer color reads it, so the outer result
    // is 0.5. Without that limit it would be 1.5 − 0.5 = 1.
    computed(
        u"rgb(from rgb(from rebeccapurple r g b / calc(alpha + 0.5)) r g b / calc(alpha - 0.5))"_s,
        u"color(srgb 0.4 0.2 0.6 / 0.5)"_s);
    // The same at the lower end: the inner alpha is −0.5 and is limited to 0, then 0.5 is added.
    // Carrying the negative value over would give 0 and a refusal.
    computed(
        u"rgb(from rgb(from rebeccapurple r g b / calc(alpha - 1.5)) r g b / calc(alpha + 0.5))"_s,
        u"color(srgb 0.4 0.2 0.6 / 0.5)"_s);
    computed(u"rgb(from rebeccapurple none none none)"_s, u"color(srgb none none none)"_s);
    computed(u"rgb(from rebeccapurple none none none / none)"_s,
             u"color(srgb none none none / none)"_s);
    computed(u"rgb(from rebeccapurple r g none)"_s, u"color(srgb 0.4 0.2 none)"_s);
    computed(u"rgb(from rebeccapurple r g none / alpha)"_s, u"color(srgb 0.4 0.2 none)"_s);
    // A missing alpha counts as zero when painted, so this row expects a refusal although the
    // color components are all there.
    computed(u"rgb(from rebeccapurple r g b / none)"_s, u"color(srgb 0.4 0.2 0.6 / none)"_s);
    computed(u"rgb(from rgb(20% 40% 60% / 80%) r g none / alpha)"_s,
             u"color(srgb 0.2 0.4 none / 0.8)"_s);
    computed(u"rgb(from rgb(20% 40% 60% / 80%) r g b / none)"_s,
             u"color(srgb 0.2 0.4 0.6 / none)"_s);
    computed(u"rgb(from rgb(none none none) r g b)"_s, u"color(srgb none none none)"_s);
    computed(u"rgb(from rgb(none none none / none) r g b / alpha)"_s,
             u"color(srgb none none none / none)"_s);
    computed(u"rgb(from rgb(20% none 60%) r g b)"_s, u"color(srgb 0.2 none 0.6)"_s);
    computed(u"rgb(from rgb(20% 40% 60% / none) r g b / alpha)"_s,
             u"color(srgb 0.2 0.4 0.6 / none)"_s);
    // The missing red is carried into the mix and filled in from the partner with 0.4. Had it
    // already been turned into 0, the average would be 0.2.
    computed(u"color-mix(in srgb, rgb(from rebeccapurple none g b), rebeccapurple)"_s,
             u"color(srgb 0.4 0.2 0.6)"_s);
    computed(u"rgb(from color-mix(in srgb, red, red) r g b / alpha)"_s, u"color(srgb 1 0 0)"_s);

    // hsl(from ...)
    computed(u"hsl(from rebeccapurple h s l)"_s, u"color(srgb 0.4 0.2 0.6)"_s);
    computed(u"hsl(from rebeccapurple h s l / alpha)"_s, u"color(srgb 0.4 0.2 0.6)"_s);
    computed(u"hsl(from rgb(20%, 40%, 60%, 80%) h s l / alpha)"_s,
             u"color(srgb 0.2 0.4 0.6 / 0.8)"_s);
    computed(u"hsl(from hsl(120deg 20% 50% / .5) h s l / alpha)"_s,
             u"color(srgb 0.4 0.6 0.4 / 0.5)"_s);
    computed(u"hsl(from hsl(from rebeccapurple h s l) h s l)"_s, u"color(srgb 0.4 0.2 0.6)"_s);
    computed(u"hsl(from rebeccapurple 0 0% 0%)"_s, u"color(srgb 0 0 0)"_s);
    computed(u"hsl(from rebeccapurple 0deg 0% 0%)"_s, u"color(srgb 0 0 0)"_s);
    computed(u"hsl(from rebeccapurple 0 0% 0% / 0)"_s, u"color(srgb 0 0 0 / 0)"_s);
    computed(u"hsl(from rebeccapurple 0deg 0% 0% / 0)"_s, u"color(srgb 0 0 0 / 0)"_s);
    // The origin is hue 270, saturation 50% and lightness 40%. Hue 0 with the other two kept gives
    // 0.6, 0.2 and 0.2, and a bare number means degrees, so 0 and 0deg agree.
    computed(u"hsl(from rebeccapurple 0 s l / alpha)"_s, u"color(srgb 0.6 0.2 0.2)"_s);
    computed(u"hsl(from rebeccapurple 0deg s l / alpha)"_s, u"color(srgb 0.6 0.2 0.2)"_s);
    computed(u"hsl(from rebeccapurple h 0% l / alpha)"_s, u"color(srgb 0.4 0.4 0.4)"_s);
    computed(u"hsl(from rebeccapurple h s 0% / alpha)"_s, u"color(srgb 0 0 0)"_s);
    computed(u"hsl(from rebeccapurple h s l / 0)"_s, u"color(srgb 0.4 0.2 0.6 / 0)"_s);
    computed(u"hsl(from rgb(20%, 40%, 60%, 80%) 0 s l / alpha)"_s,
             u"color(srgb 0.6 0.2 0.2 / 0.8)"_s);
    computed(u"hsl(from rgb(20%, 40%, 60%, 80%) 0deg s l / alpha)"_s,
             u"color(srgb 0.6 0.2 0.2 / 0.8)"_s);
    computed(u"hsl(from rgb(20%, 40%, 60%, 80%) h 0% l / alpha)"_s,
             u"color(srgb 0.4 0.4 0.4 / 0.8)"_s);
    computed(u"hsl(from rgb(20%, 40%, 60%, 80%) h s 0% / alpha)"_s, u"color(srgb 0 0 0 / 0.8)"_s);
    computed(u"hsl(from rgb(20%, 40%, 60%, 80%) h s l / 0)"_s, u"color(srgb 0.2 0.4 0.6 / 0)"_s);
    computed(u"hsl(from rebeccapurple 25 s l / alpha)"_s, u"color(srgb 0.6 0.36666667 0.2)"_s);
    computed(u"hsl(from rebeccapurple 25deg s l / alpha)"_s, u"color(srgb 0.6 0.36666667 0.2)"_s);
    computed(u"hsl(from rebeccapurple h 20% l / alpha)"_s, u"color(srgb 0.4 0.32 0.48)"_s);
    computed(u"hsl(from rebeccapurple h s 20% / alpha)"_s, u"color(srgb 0.2 0.1 0.3)"_s);
    computed(u"hsl(from rebeccapurple h s l / .25)"_s, u"color(srgb 0.4 0.2 0.6 / 0.25)"_s);
    computed(u"hsl(from rgb(20%, 40%, 60%, 80%) 25 s l / alpha)"_s,
             u"color(srgb 0.6 0.36666667 0.2 / 0.8)"_s);
    computed(u"hsl(from rgb(20%, 40%, 60%, 80%) 25deg s l / alpha)"_s,
             u"color(srgb 0.6 0.36666667 0.2 / 0.8)"_s);
    computed(u"hsl(from rgb(20%, 40%, 60%, 80%) h 20% l / alpha)"_s,
             u"color(srgb 0.32 0.4 0.48 / 0.8)"_s);
    computed(u"hsl(from rgb(20%, 40%, 60%, 80%) h s 20% / alpha)"_s,
             u"color(srgb 0.1 0.2 0.3 / 0.8)"_s);
    computed(u"hsl(from rgb(20%, 40%, 60%, 80%) h s l / .2)"_s, u"color(srgb 0.2 0.4 0.6 / 0.2)"_s);
    // Saturation and lightness trade places: 40% and 50% at hue 270 give channels from 0.3 to 0.7
    // with 0.5 for red. Plain numbers are accepted where percentages are usual.
    computed(u"hsl(from rebeccapurple h l s)"_s, u"color(srgb 0.5 0.3 0.7)"_s);
    // An alpha of 1 used as saturation is 1%, which leaves a nearly gray color between 0.396 and
    // 0.404. The saturation of 50 used as alpha is limited to 1.
    computed(u"hsl(from rebeccapurple h alpha l / s)"_s, u"color(srgb 0.4 0.396 0.404)"_s);
    computed(u"hsl(from rebeccapurple h l l / l)"_s, u"color(srgb 0.4 0.24 0.56)"_s);
    computed(u"hsl(from rebeccapurple h alpha alpha / alpha)"_s,
             u"color(srgb 0.01 0.0099 0.0101)"_s);
    computed(u"hsl(from rgb(20%, 40%, 60%, 80%) h l s)"_s, u"color(srgb 0.3 0.5 0.7 / 0.8)"_s);
    computed(u"hsl(from rgb(20%, 40%, 60%, 80%) h alpha l / s)"_s,
             u"color(srgb 0.3968 0.4 0.4032)"_s);
    computed(u"hsl(from rgb(20%, 40%, 60%, 80%) h l l / l)"_s, u"color(srgb 0.24 0.4 0.56)"_s);
    computed(u"hsl(from rgb(20%, 40%, 60%, 80%) h alpha alpha / alpha)"_s,
             u"color(srgb 0.007936 0.008 0.008064 / 0.8)"_s);
    computed(u"hsl(from rebeccapurple calc(h) calc(s) calc(l))"_s, u"color(srgb 0.4 0.2 0.6)"_s);
    computed(u"hsl(from rgb(20%, 40%, 60%, 80%) calc(h) calc(s) calc(l) / calc(alpha))"_s,
             u"color(srgb 0.2 0.4 0.6 / 0.8)"_s);
    // The additions are in degrees and percent: hue 21, saturation 31% and lightness 41% give a
    // highest channel of 0.41 + 0.1271 = 0.5371.
    computed(
        u"hsl(from hsl(20 30 40 / 0.8) calc(h + 1) calc(s + 1) calc(l + 1) / calc(alpha + 0.01))"_s,
        u"color(srgb 0.5371 0.37187 0.2829 / 0.81)"_s);
    computed(
        u"hsl(from rebeccapurple calc((h / 360) * 360deg) calc((s / 100) * 100%) calc((l / 100) * 100%) / calc(alpha * 100%))"_s,
        u"color(srgb 0.4 0.2 0.6)"_s);
    // A percentage may be multiplied by a channel number: 50% × 40 / 100 = 20% lightness.
    computed(u"hsl(from rebeccapurple h s calc(50% * l / 100))"_s, u"color(srgb 0.2 0.1 0.3)"_s);
    // A plain number given to sin() is in radians. The sine of 50 is −0.26237, so lightness is
    // 0.73763 × 50 = 36.88%. Read as degrees, it would be far lighter.
    computed(u"hsl(from hsl(50 50 50) h s calc((sin(l) + 1) * 50))"_s,
             u"color(srgb 0.55321886 0.4917501 0.18440629)"_s);
    computed(u"hsl(from hsl(50 50 50) h s calc((sin(sin(l)) + 1) * 50))"_s,
             u"color(srgb 0.55546886 0.49375009 0.18515629)"_s);
    // In CSS asin() returns an angle, and sin() has to take that angle back; the pair cancels out,
    // and the result is that of the first sine row.
    computed(u"hsl(from hsl(50 50 50) h s calc((sin(asin(sin(l))) + 1) * 50))"_s,
             u"color(srgb 0.55321886 0.4917501 0.18440629)"_s);
    computed(u"hsl(from hsl(50 50 50) h s calc((sin(clamp(0, l, 50)) + 1) * 50))"_s,
             u"color(srgb 0.55321886 0.4917501 0.18440629)"_s);
    computed(u"hsl(from hsl(50 50 50) h s calc((sin(l * 1) + 1) * 50))"_s,
             u"color(srgb 0.55321886 0.4917501 0.18440629)"_s);
    // The quotient 50rad / 50 is still an angle, so the argument of sin() is 50rad, the same as
    // the plain number 50.
    computed(u"hsl(from hsl(50 50 50) h s calc((sin(l * (50rad / 50)) + 1) * 50))"_s,
             u"color(srgb 0.55321886 0.4917501 0.18440629)"_s);
    // Angle divided by angle gives a plain number: 50deg × 180 / pi is 50 radians, so the quotient
    // is 1 and the result is the same again. The expected color has three decimals, which can be
    // off by 0.13 of a level, more than the usual tolerance allows.
    computed(
        u"hsl(from hsl(50 50 50) h s calc((sin(l * (50rad / (50deg * (180 / pi)))) + 1) * 50))"_s,
        u"color(srgb 0.553 0.492 0.184)"_s, 0.3);
    computed(
        u"hsl(from hsl(from rebeccapurple h s l / calc(alpha + 0.5)) h s l / calc(alpha - 0.5))"_s,
        u"color(srgb 0.4 0.2 0.6 / 0.5)"_s);
    computed(
        u"hsl(from hsl(from rebeccapurple h s l / calc(alpha - 1.5)) h s l / calc(alpha + 0.5))"_s,
        u"color(srgb 0.4 0.2 0.6 / 0.5)"_s);
    computed(u"hsl(from rebeccapurple none none none)"_s, u"hsl(none none none)"_s);
    computed(u"hsl(from rebeccapurple none none none / none)"_s, u"hsl(none none none / none)"_s);
    computed(u"hsl(from rebeccapurple h s none)"_s, u"hsl(270 50 none)"_s);
    computed(u"hsl(from rebeccapurple h s none / alpha)"_s, u"hsl(270 50 none)"_s);
    computed(u"hsl(from rebeccapurple h s l / none)"_s, u"hsl(270 50 40 / none)"_s);
    // A missing hue stays missing and does not become the origin's 270; it paints as hue 0.
    computed(u"hsl(from rebeccapurple none s l / alpha)"_s, u"hsl(none 50 40)"_s);
    computed(u"hsl(from hsl(120deg 20% 50% / .5) h s none / alpha)"_s, u"hsl(120 20 none / 0.5)"_s);
    computed(u"hsl(from hsl(120deg 20% 50% / .5) h s l / none)"_s, u"hsl(120 20 50 / none)"_s);
    computed(u"hsl(from hsl(120deg 20% 50% / .5) none s l / alpha)"_s, u"hsl(none 20 50 / 0.5)"_s);
    computed(u"hsl(from hsl(none none none) h s l)"_s, u"hsl(none none none)"_s);
    computed(u"hsl(from hsl(none none none / none) h s l / alpha)"_s,
             u"hsl(none none none / none)"_s);
    computed(u"hsl(from hsl(120deg none 50% / .5) h s l)"_s, u"hsl(120 none 50 / 0.5)"_s);
    computed(u"hsl(from hsl(120deg 20% 50% / none) h s l / alpha)"_s, u"hsl(120 20 50 / none)"_s);
    computed(u"hsl(from hsl(none 20% 50% / .5) h s l / alpha)"_s, u"hsl(none 20 50 / 0.5)"_s);
    // The missing hue is filled in from the partner, so the mix gives back the origin. A hue of 0
    // in its place would have been averaged with 270 into a different color.
    computed(u"color-mix(in hsl, hsl(from rebeccapurple none s l), rebeccapurple)"_s,
             u"color(srgb 0.4 0.2 0.6)"_s);
    computed(u"hsl(from color-mix(in srgb, red, red) h s l / alpha)"_s, u"color(srgb 1 0 0)"_s);

    // hwb(from ...)
    computed(u"hwb(from rebeccapurple h w b)"_s, u"color(srgb 0.4 0.2 0.6)"_s);
    computed(u"hwb(from rebeccapurple h w b / alpha)"_s, u"color(srgb 0.4 0.2 0.6)"_s);
    computed(u"hwb(from rgb(20%, 40%, 60%, 80%) h w b / alpha)"_s,
             u"color(srgb 0.2 0.4 0.6 / 0.8)"_s);
    computed(u"hwb(from hsl(120deg 20% 50% / .5) h w b / alpha)"_s,
             u"color(srgb 0.4 0.6 0.4 / 0.5)"_s);
    computed(u"hwb(from hwb(from rebeccapurple h w b) h w b)"_s, u"color(srgb 0.4 0.2 0.6)"_s);
    // No whiteness and no blackness leave a pure hue, so zeros give full red here, where the same
    // zeros in hsl() give black.
    computed(u"hwb(from rebeccapurple 0 0% 0%)"_s, u"color(srgb 1 0 0)"_s);
    computed(u"hwb(from rebeccapurple 0deg 0% 0%)"_s, u"color(srgb 1 0 0)"_s);
    computed(u"hwb(from rebeccapurple 0 0% 0% / 0)"_s, u"color(srgb 1 0 0 / 0)"_s);
    computed(u"hwb(from rebeccapurple 0deg 0% 0% / 0)"_s, u"color(srgb 1 0 0 / 0)"_s);
    computed(u"hwb(from rebeccapurple 0 w b / alpha)"_s, u"color(srgb 0.6 0.2 0.2)"_s);
    computed(u"hwb(from rebeccapurple 0deg w b / alpha)"_s, u"color(srgb 0.6 0.2 0.2)"_s);
    // Whiteness 0% drops the lowest channel to 0 while blackness 40% holds the highest at 0.6; red
    // lies halfway at hue 270, now 0.3.
    computed(u"hwb(from rebeccapurple h 0% b / alpha)"_s, u"color(srgb 0.3 0 0.6)"_s);
    computed(u"hwb(from rebeccapurple h w 0% / alpha)"_s, u"color(srgb 0.6 0.2 1)"_s);
    computed(u"hwb(from rebeccapurple h w b / 0)"_s, u"color(srgb 0.4 0.2 0.6 / 0)"_s);
    computed(u"hwb(from rgb(20%, 40%, 60%, 80%) 0 w b / alpha)"_s,
             u"color(srgb 0.6 0.2 0.2 / 0.8)"_s);
    computed(u"hwb(from rgb(20%, 40%, 60%, 80%) 0deg w b / alpha)"_s,
             u"color(srgb 0.6 0.2 0.2 / 0.8)"_s);
    computed(u"hwb(from rgb(20%, 40%, 60%, 80%) h 0% b / alpha)"_s,
             u"color(srgb 0 0.3 0.6 / 0.8)"_s);
    computed(u"hwb(from rgb(20%, 40%, 60%, 80%) h w 0% / alpha)"_s,
             u"color(srgb 0.2 0.6 1 / 0.8)"_s);
    computed(u"hwb(from rgb(20%, 40%, 60%, 80%) h w b / 0)"_s, u"color(srgb 0.2 0.4 0.6 / 0)"_s);
    computed(u"hwb(from rebeccapurple 25 w b / alpha)"_s, u"color(srgb 0.6 0.36666667 0.2)"_s);
    computed(u"hwb(from rebeccapurple 25deg w b / alpha)"_s, u"color(srgb 0.6 0.36666667 0.2)"_s);
    computed(u"hwb(from rebeccapurple h 20% b / alpha)"_s, u"color(srgb 0.4 0.2 0.6)"_s);
    computed(u"hwb(from rebeccapurple h w 20% / alpha)"_s, u"color(srgb 0.5 0.2 0.8)"_s);
    computed(u"hwb(from rebeccapurple h w b / .2)"_s, u"color(srgb 0.4 0.2 0.6 / 0.2)"_s);
    computed(u"hwb(from rgb(20%, 40%, 60%, 80%) 25 w b / alpha)"_s,
             u"color(srgb 0.6 0.36666667 0.2 / 0.8)"_s);
    computed(u"hwb(from rgb(20%, 40%, 60%, 80%) 25deg w b / alpha)"_s,
             u"color(srgb 0.6 0.36666667 0.2 / 0.8)"_s);
    computed(u"hwb(from rgb(20%, 40%, 60%, 80%) h 20% b / alpha)"_s,
             u"color(srgb 0.2 0.4 0.6 / 0.8)"_s);
    computed(u"hwb(from rgb(20%, 40%, 60%, 80%) h w 20% / alpha)"_s,
             u"color(srgb 0.2 0.5 0.8 / 0.8)"_s);
    computed(u"hwb(from rgb(20%, 40%, 60%, 80%) h w b / .2)"_s, u"color(srgb 0.2 0.4 0.6 / 0.2)"_s);
    computed(u"hwb(from rebeccapurple h b w)"_s, u"color(srgb 0.6 0.4 0.8)"_s);
    // Alpha 1 is read as 1% whiteness and the origin's whiteness 20 as blackness, so the channels
    // run from 0.01 to 0.8 with 0.405 in the middle. Blackness 40 used as alpha is limited to 1.
    computed(u"hwb(from rebeccapurple h alpha w / b)"_s, u"color(srgb 0.405 0.01 0.8)"_s);
    computed(u"hwb(from rebeccapurple h w w / w)"_s, u"color(srgb 0.5 0.2 0.8)"_s);
    computed(u"hwb(from rebeccapurple h alpha alpha / alpha)"_s, u"color(srgb 0.5 0.01 0.99)"_s);
    computed(u"hwb(from rgb(20%, 40%, 60%, 80%) h b w)"_s, u"color(srgb 0.4 0.6 0.8 / 0.8)"_s);
    computed(u"hwb(from rgb(20%, 40%, 60%, 80%) h alpha w / b)"_s,
             u"color(srgb 0.008 0.404 0.8)"_s);
    computed(u"hwb(from rgb(20%, 40%, 60%, 80%) h w w / w)"_s, u"color(srgb 0.2 0.5 0.8)"_s);
    computed(u"hwb(from rgb(20%, 40%, 60%, 80%) h alpha alpha / alpha)"_s,
             u"color(srgb 0.008 0.5 0.992 / 0.8)"_s);
    computed(u"hwb(from rebeccapurple calc(h) calc(w) calc(b))"_s, u"color(srgb 0.4 0.2 0.6)"_s);
    computed(u"hwb(from rgb(20%, 40%, 60%, 80%) calc(h) calc(w) calc(b) / calc(alpha))"_s,
             u"color(srgb 0.2 0.4 0.6 / 0.8)"_s);
    // Hue 21, whiteness 31% and blackness 41% put the channels between 0.31 and 0.59, and the
    // middle one at 0.31 + 0.28 × 21 / 60 = 0.408.
    computed(
        u"hwb(from hwb(20 30 40 / 0.8) calc(h + 1) calc(w + 1) calc(b + 1) / calc(alpha + 0.01))"_s,
        u"color(srgb 0.59 0.408 0.31 / 0.81)"_s);
    computed(
        u"hwb(from rebeccapurple calc((h / 360) * 360deg) calc((w / 100) * 100%) calc((b / 100) * 100%) / calc(alpha * 100%))"_s,
        u"color(srgb 0.4 0.2 0.6)"_s);
    computed(
        u"hwb(from hwb(from rebeccapurple h w b / calc(alpha + 0.5)) h w b / calc(alpha - 0.5))"_s,
        u"color(srgb 0.4 0.2 0.6 / 0.5)"_s);
    computed(
        u"hwb(from hwb(from rebeccapurple h w b / calc(alpha - 1.5)) h w b / calc(alpha + 0.5))"_s,
        u"color(srgb 0.4 0.2 0.6 / 0.5)"_s);
    computed(u"hwb(from rebeccapurple none none none)"_s, u"hwb(none none none)"_s);
    computed(u"hwb(from rebeccapurple none none none / none)"_s, u"hwb(none none none / none)"_s);
    computed(u"hwb(from rebeccapurple h w none)"_s, u"hwb(270 20 none)"_s);
    computed(u"hwb(from rebeccapurple h w none / alpha)"_s, u"hwb(270 20 none)"_s);
    computed(u"hwb(from rebeccapurple h w b / none)"_s, u"hwb(270 20 40 / none)"_s);
    computed(u"hwb(from rebeccapurple none w b / alpha)"_s, u"hwb(none 20 40)"_s);
    computed(u"hwb(from hwb(120deg 20% 50% / .5) h w none / alpha)"_s, u"hwb(120 20 none / 0.5)"_s);
    computed(u"hwb(from hwb(120deg 20% 50% / .5) h w b / none)"_s, u"hwb(120 20 50 / none)"_s);
    computed(u"hwb(from hwb(120deg 20% 50% / .5) none w b / alpha)"_s, u"hwb(none 20 50 / 0.5)"_s);
    computed(u"hwb(from hwb(none none none) h w b)"_s, u"hwb(none none none)"_s);
    computed(u"hwb(from hwb(none none none / none) h w b / alpha)"_s,
             u"hwb(none none none / none)"_s);
    computed(u"hwb(from hwb(120deg none 50% / .5) h w b)"_s, u"hwb(120 none 50 / 0.5)"_s);
    computed(u"hwb(from hwb(120deg 20% 50% / none) h w b / alpha)"_s, u"hwb(120 20 50 / none)"_s);
    computed(u"hwb(from hwb(none 20% 50% / .5) h w b / alpha)"_s, u"hwb(none 20 50 / 0.5)"_s);
    computed(u"color-mix(in hwb, hwb(from rebeccapurple none w b), rebeccapurple)"_s,
             u"color(srgb 0.4 0.2 0.6)"_s);
    computed(u"hwb(from color-mix(in srgb, red, red) h w b / alpha)"_s, u"color(srgb 1 0 0)"_s);

    // lab(from ...) and oklab(from ...), which the suite writes alike, OKLab's values a hundredth
    for (const QString &space : {u"lab"_s, u"oklab"_s}) {
        const bool ok = space == u"oklab";
        // Writes a value given in lab's scale as the current space needs it: 25 stays 25 for lab
        // and becomes 0.25 for oklab.
        const auto v = [&](double lab) { return QString::number(ok ? lab / 100 : lab); };
        // The text is left without its closing bracket, so that a caller can add either the
        // bracket or an alpha first.
        const auto c = [&](double l, double a, double b) {
            return u"%1(%2 %3 %4"_s.arg(space, v(l), v(a), v(b));
        };
        const QString origin = c(25, 20, 50) + u")"_s, translucent = c(25, 20, 50) + u" / 40%)"_s;
        // Placeholders are replaced by name and not through arg(), because many templates use just
        // one of the two origins, and arg() would warn about a value without a place. The template
        // is taken by value, since replace() changes it.
        const auto row = [&](QString specified, const QString &expected) {
            computed(specified.replace(u"%2"_s, origin)
                         .replace(u"%3"_s, translucent)
                         .replace(u"%1"_s, space),
                     expected);
        };
        row(u"%1(from %2 l a b)"_s, c(25, 20, 50) + u")"_s);
        row(u"%1(from %2 l a b / alpha)"_s, c(25, 20, 50) + u")"_s);
        row(u"%1(from %3 l a b / alpha)"_s, c(25, 20, 50) + u" / 0.4)"_s);
        // Limits on the origin: lightness 200 counts as 100 and alpha 500% as 1, while the other
        // two components have no bounds and stay 300 and 400.
        computed(u"%1(from %1(%2 %3 %4 / 500%) l a b / alpha)"_s.arg(space, v(200), v(300), v(400)),
                 c(100, 300, 400) + u")"_s);
        // At the lower end lightness and alpha become 0, so the color is wholly transparent and a
        // refusal is expected.
        computed(
            u"%1(from %1(%2 %3 %4 / -500%) l a b / alpha)"_s.arg(space, v(-200), v(-300), v(-400)),
            c(0, -300, -400) + u" / 0)"_s);
        row(u"%1(from %1(from %2 l a b) l a b)"_s, c(25, 20, 50) + u")"_s);
        row(u"%1(from color(display-p3 0 0 0) l a b / alpha)"_s, u"%1(0 0 0)"_s.arg(space));
        row(u"%1(from %2 0 0 0)"_s, u"%1(0 0 0)"_s.arg(space));
        row(u"%1(from %2 0 0 0 / 0)"_s, u"%1(0 0 0 / 0)"_s.arg(space));
        row(u"%1(from %2 0 a b / alpha)"_s, c(0, 20, 50) + u")"_s);
        row(u"%1(from %2 l 0 b / alpha)"_s, c(25, 0, 50) + u")"_s);
        row(u"%1(from %2 l a 0 / alpha)"_s, c(25, 20, 0) + u")"_s);
        row(u"%1(from %2 l a b / 0)"_s, c(25, 20, 50) + u" / 0)"_s);
        row(u"%1(from %3 0 a b / alpha)"_s, c(0, 20, 50) + u" / 0.4)"_s);
        row(u"%1(from %3 l 0 b / alpha)"_s, c(25, 0, 50) + u" / 0.4)"_s);
        row(u"%1(from %3 l a 0 / alpha)"_s, c(25, 20, 0) + u" / 0.4)"_s);
        row(u"%1(from %3 l a b / 0)"_s, c(25, 20, 50) + u" / 0)"_s);
        computed(u"%1(from %2 %3 a b / alpha)"_s.arg(space, origin, v(35)), c(35, 20, 50) + u")"_s);
        computed(u"%1(from %2 l %3 b / alpha)"_s.arg(space, origin, v(35)), c(25, 35, 50) + u")"_s);
        computed(u"%1(from %2 l a %3 / alpha)"_s.arg(space, origin, v(35)), c(25, 20, 35) + u")"_s);
        row(u"%1(from %2 l a b / .35)"_s, c(25, 20, 50) + u" / 0.35)"_s);
        computed(u"%1(from %2 %3 a b / alpha)"_s.arg(space, translucent, v(35)),
                 c(35, 20, 50) + u" / 0.4)"_s);
        computed(u"%1(from %2 l %3 b / alpha)"_s.arg(space, translucent, v(35)),
                 c(25, 35, 50) + u" / 0.4)"_s);
        computed(u"%1(from %2 l a %3 / alpha)"_s.arg(space, translucent, v(35)),
                 c(25, 20, 35) + u" / 0.4)"_s);
        row(u"%1(from %3 l a b / .35)"_s, c(25, 20, 50) + u" / 0.35)"_s);
        // The written values are limited just like those of an origin. The origin's text is still
        // open at this point, so the alpha of 40% in the template closes it; that alpha does not
        // reach the result, because another one is written.
        computed(u"%1(from %2 / 40%) %3 %4 %5 / 500)"_s.arg(space, c(70, 45, 30), v(200), v(300),
                                                            v(400)),
                 c(100, 300, 400) + u")"_s);
        computed(u"%1(from %2 / 40%) %3 %4 %5 / -500)"_s.arg(space, c(70, 45, 30), v(-200), v(-300),
                                                             v(-400)),
                 c(0, -300, -400) + u" / 0)"_s);
        row(u"%1(from %2 l b a)"_s, c(25, 50, 20) + u")"_s);
        row(u"%1(from %3 l b a)"_s, c(25, 50, 20) + u" / 0.4)"_s);
        // The same channel serves as alpha and shows the difference in scale: 20 is limited to 1
        // in lab, while 0.2 in oklab is a valid alpha and is kept.
        row(u"%1(from %2 l a a / a)"_s, c(25, 20, 20) + (ok ? u" / 0.2)"_s : u")"_s));
        row(u"%1(from %3 l a a / a)"_s, c(25, 20, 20) + (ok ? u" / 0.2)"_s : u")"_s));
        row(u"%1(from %2 calc(l) calc(a) calc(b))"_s, c(25, 20, 50) + u")"_s);
        row(u"%1(from %3 calc(l) calc(a) calc(b) / calc(alpha))"_s, c(25, 20, 50) + u" / 0.4)"_s);
        row(u"%1(from %1(from %2 l a b / calc(alpha + 0.5)) l a b / calc(alpha - 0.5))"_s,
            c(25, 20, 50) + u" / 0.5)"_s);
        row(u"%1(from %1(from %2 l a b / calc(alpha - 1.5)) l a b / calc(alpha + 0.5))"_s,
            c(25, 20, 50) + u" / 0.5)"_s);
        row(u"%1(from %2 none none none)"_s, u"%1(none none none)"_s.arg(space));
        row(u"%1(from %2 none none none / none)"_s, u"%1(none none none / none)"_s.arg(space));
        row(u"%1(from %2 l a none)"_s, u"%1(%2 %3 none)"_s.arg(space, v(25), v(20)));
        row(u"%1(from %2 l a none / alpha)"_s, u"%1(%2 %3 none)"_s.arg(space, v(25), v(20)));
        row(u"%1(from %2 l a b / none)"_s, c(25, 20, 50) + u" / none)"_s);
        row(u"%1(from %3 l a none / alpha)"_s, u"%1(%2 %3 none / 0.4)"_s.arg(space, v(25), v(20)));
        row(u"%1(from %3 l a b / none)"_s, c(25, 20, 50) + u" / none)"_s);
        row(u"%1(from %1(none none none) l a b)"_s, u"%1(none none none)"_s.arg(space));
        row(u"%1(from %1(none none none / none) l a b / alpha)"_s,
            u"%1(none none none / none)"_s.arg(space));
        computed(u"%1(from %1(%2 none %3) l a b)"_s.arg(space, v(25), v(50)),
                 u"%1(%2 none %3)"_s.arg(space, v(25), v(50)));
        computed(u"%1(from %2 / none) l a b / alpha)"_s.arg(space, c(25, 20, 50)),
                 c(25, 20, 50) + u" / none)"_s);
        // The missing lightness comes back from the partner, which is the origin itself, so the
        // mix has to return the origin.
        row(u"color-mix(in %1, %1(from %2 none a b), %2)"_s, c(25, 20, 50) + u")"_s);
        row(u"%1(from color-mix(in %1, %2, %2) l a b / alpha)"_s, c(25, 20, 50) + u")"_s);
    }
    computed(
        u"lab(from lab(50 5 10 / 0.8) calc(l + 1) calc(a + 1) calc(b + 1) / calc(alpha + 0.01))"_s,
        u"lab(51 6 11 / 0.81)"_s);
    // In lab 100% means 100 for lightness but 125 for the other two, so dividing by those numbers
    // leaves the color unchanged: 20 / 125 = 16%, and 16% of 125 is 20.
    computed(
        u"lab(from lab(25 20 50) calc((l / 100) * 100%) calc((a / 125) * 100%) calc((b / 125) * 100%) / calc(alpha * 100%))"_s,
        u"lab(25 20 50)"_s);
    computed(
        u"oklab(from oklab(0.5 .05 0.1 / 0.8) calc(l + 0.01) calc(a + 0.01) calc(b + 0.01) / calc(alpha + 0.01))"_s,
        u"oklab(0.51 0.06 0.11 / 0.81)"_s);
    // In oklab 100% means 1 for lightness and 0.4 for the other two, hence the different divisors.
    computed(
        u"oklab(from oklab(0.25 0.2 0.5) calc(l * 100%) calc((a / 0.4) * 100%) calc((b / 0.4) * 100%) / calc(alpha * 100%))"_s,
        u"oklab(0.25 0.2 0.5)"_s);

    // lch(from ...) and oklch(from ...)
    for (const QString &space : {u"lch"_s, u"oklch"_s}) {
        const bool ok = space == u"oklch";
        // Lightness is written alike in both spaces although the scales differ, so the lch color
        // is almost black and the oklch one fairly light. Chroma does follow the scale.
        const QString l = u"0.7"_s, c = ok ? u"0.45"_s : u"45"_s;
        const QString origin = u"%1(%2 %3 30)"_s.arg(space, l, c),
                      translucent = u"%1(%2 %3 30 / 40%)"_s.arg(space, l, c);
        const auto out = [&](const QString &values) { return u"%1(%2)"_s.arg(space, values); };
        // Works like the helper in the lab block, except that the expected text is just the
        // values; the space and brackets are added around them.
        const auto row = [&](QString specified, const QString &expected) {
            computed(specified.replace(u"%2"_s, origin)
                         .replace(u"%3"_s, translucent)
                         .replace(u"%1"_s, space),
                     out(expected));
        };
        const QString lc = l + u" "_s + c;
        row(u"%1(from %2 l c h)"_s, lc + u" 30"_s);
        row(u"%1(from %2 l c h / alpha)"_s, lc + u" 30"_s);
        row(u"%1(from %3 l c h / alpha)"_s, lc + u" 30 / 0.4"_s);
        // Lightness and alpha are limited to their maximum, chroma has no upper limit, and the hue
        // wraps around: 400 − 360 = 40.
        computed(ok ? u"oklch(from oklch(2 3 400 / 500%) l c h / alpha)"_s
                    : u"lch(from lch(200 300 400 / 500%) l c h / alpha)"_s,
                 ok ? u"oklch(1 3 40)"_s : u"lch(100 300 40)"_s);
        // Chroma cannot be negative and becomes 0 along with lightness and alpha; the hue wraps
        // upwards, −400 + 720 = 320. Alpha 0 makes this a refusal.
        computed(ok ? u"oklch(from oklch(-2 -3 -400 / -500%) l c h / alpha)"_s
                    : u"lch(from lch(-200 -300 -400 / -500%) l c h / alpha)"_s,
                 out(u"0 0 320 / 0"_s));
        row(u"%1(from %1(from %2 l c h) l c h)"_s, lc + u" 30"_s);
        // Black converted from another space has no chroma and therefore no hue, which is why none
        // is expected.
        row(u"%1(from color(display-p3 0 0 0) l c h / alpha)"_s, u"0 0 none"_s);
        row(u"%1(from %2 0 0 0)"_s, u"0 0 0"_s);
        row(u"%1(from %2 0 0 0deg)"_s, u"0 0 0"_s);
        row(u"%1(from %2 0 0 0 / 0)"_s, u"0 0 0 / 0"_s);
        row(u"%1(from %2 0 0 0deg / 0)"_s, u"0 0 0 / 0"_s);
        row(u"%1(from %2 0 c h / alpha)"_s, u"0 "_s + c + u" 30"_s);
        row(u"%1(from %2 l 0 h / alpha)"_s, l + u" 0 30"_s);
        row(u"%1(from %2 l c 0 / alpha)"_s, lc + u" 0"_s);
        row(u"%1(from %2 l c 0deg / alpha)"_s, lc + u" 0"_s);
        row(u"%1(from %2 l c h / 0)"_s, lc + u" 30 / 0"_s);
        row(u"%1(from %3 0 c h / alpha)"_s, u"0 "_s + c + u" 30 / 0.4"_s);
        row(u"%1(from %3 l 0 h / alpha)"_s, l + u" 0 30 / 0.4"_s);
        row(u"%1(from %3 l c 0 / alpha)"_s, lc + u" 0 / 0.4"_s);
        row(u"%1(from %3 l c 0deg / alpha)"_s, lc + u" 0 / 0.4"_s);
        row(u"%1(from %3 l c h / 0)"_s, lc + u" 30 / 0"_s);
        const QString first = ok ? u"0.25"_s : u"25"_s;
        row(u"%1(from %2 "_s + first + u" c h / alpha)"_s, first + u" "_s + c + u" 30"_s);
        row(u"%1(from %2 l "_s + (ok ? u"0.25"_s : u"25"_s) + u" h / alpha)"_s,
            l + u" "_s + (ok ? u"0.25"_s : u"25"_s) + u" 30"_s);
        row(u"%1(from %2 l c 25 / alpha)"_s, lc + u" 25"_s);
        row(u"%1(from %2 l c 25deg / alpha)"_s, lc + u" 25"_s);
        row(u"%1(from %2 l c h / .25)"_s, lc + u" 30 / 0.25"_s);
        row(u"%1(from %3 "_s + first + u" c h / alpha)"_s, first + u" "_s + c + u" 30 / 0.4"_s);
        row(u"%1(from %3 l "_s + (ok ? u"0.25"_s : u"25"_s) + u" h / alpha)"_s,
            l + u" "_s + (ok ? u"0.25"_s : u"25"_s) + u" 30 / 0.4"_s);
        row(u"%1(from %3 l c 25 / alpha)"_s, lc + u" 25 / 0.4"_s);
        row(u"%1(from %3 l c 25deg / alpha)"_s, lc + u" 25 / 0.4"_s);
        row(u"%1(from %3 l c h / .25)"_s, lc + u" 30 / 0.25"_s);
        // The same limits for values written in place of the channel names: alpha 500 counts as 1
        // and the hue 400 as 40.
        row(ok ? u"%1(from %3 2 3 400 / 500)"_s : u"%1(from %3 200 300 400 / 500)"_s,
            ok ? u"1 3 40"_s : u"100 300 40"_s);
        row(ok ? u"%1(from %3 -2 -3 -400 / -500)"_s : u"%1(from %3 -200 -300 -400 / -500)"_s,
            u"0 0 320 / 0"_s);
        row(ok ? u"%1(from %3 0.5 1.2 400deg / 500)"_s : u"%1(from %3 50 120 400deg / 500)"_s,
            ok ? u"0.5 1.2 40"_s : u"50 120 40"_s);
        row(ok ? u"%1(from %3 0.5 1.2 -400deg / -500)"_s : u"%1(from %3 50 120 -400deg / -500)"_s,
            ok ? u"0.5 1.2 320 / 0"_s : u"50 120 320 / 0"_s);
        // Chroma is used as the hue, where it is read as degrees: 45 for lch and 0.45 for oklch.
        computed(u"%1(from %1(.7 %2 30) l c c / alpha)"_s.arg(space, c), out(lc + u" "_s + c));
        computed(u"%1(from %1(.7 %2 30 / 40%) l c c / alpha)"_s.arg(space, c),
                 out(lc + u" "_s + c + u" / 0.4"_s));
        row(u"%1(from %2 calc(l) calc(c) calc(h))"_s, lc + u" 30"_s);
        row(u"%1(from %3 calc(l) calc(c) calc(h) / calc(alpha))"_s, lc + u" 30 / 0.4"_s);
        row(u"%1(from %1(from %2 l c h / calc(alpha + 0.5)) l c h / calc(alpha - 0.5))"_s,
            lc + u" 30 / 0.5"_s);
        row(u"%1(from %1(from %2 l c h / calc(alpha - 1.5)) l c h / calc(alpha + 0.5))"_s,
            lc + u" 30 / 0.5"_s);
        row(u"%1(from %2 none none none)"_s, u"none none none"_s);
        row(u"%1(from %2 none none none / none)"_s, u"none none none / none"_s);
        row(u"%1(from %2 l c none)"_s, lc + u" none"_s);
        row(u"%1(from %2 l c none / alpha)"_s, lc + u" none"_s);
        row(u"%1(from %2 l c h / none)"_s, lc + u" 30 / none"_s);
        row(u"%1(from %3 l c none / alpha)"_s, lc + u" none / 0.4"_s);
        row(u"%1(from %3 l c h / none)"_s, lc + u" 30 / none"_s);
        // The expected text has zeros where the origin has none; both paint the same. In the next
        // row this also makes alpha zero, so that one has to be refused.
        row(u"%1(from %1(none none none) l c h)"_s, u"0 0 0"_s);
        row(u"%1(from %1(none none none / none) l c h / alpha)"_s, u"0 0 0 / 0"_s);
        computed(u"%1(from %1(0.7 none 30) l c h)"_s.arg(space), out(l + u" 0 30"_s));
        computed(u"%1(from %1(0.7 %2 30 / none) l c h / alpha)"_s.arg(space, c),
                 out(lc + u" 30 / 0"_s));
        // The missing hue is filled in from the partner, so the origin comes back with its hue of
        // 30.
        row(u"color-mix(in %1, %1(from %2 l c none), %2)"_s, lc + u" 30"_s);
    }
    // Rectangular to polar form: chroma is the root of 45² + 30², 54.083, and the hue is the angle
    // whose tangent is 30 / 45, 33.69 degrees. The oklab row has the same numbers because the
    // formula is the same.
    computed(u"lch(from lab(0.7 45 30) l c h / alpha)"_s, u"lch(0.7 54.08326913 33.69006753)"_s);
    computed(u"oklch(from oklab(0.7 45 30) l c h / alpha)"_s,
             u"oklch(0.7 54.08326913 33.69006753)"_s);
    computed(
        u"lch(from lch(50 5 10 / 0.8) calc(l + 1) calc(c + 1) calc(h + 1) / calc(alpha + 0.01))"_s,
        u"lch(51 6 11 / 0.81)"_s);
    // Chroma 150 is 100% in lch, and 360 degrees are a full turn, so every division here is undone
    // by the unit after it. For oklch, further down, 100% chroma is 0.4.
    computed(
        u"lch(from lch(0.7 45 30) calc((l / 100) * 100%) calc((c / 150) * 100%) calc((h / 360) * 360deg) / calc(alpha * 100%))"_s,
        u"lch(0.7 45 30)"_s);
    // Turns lightness into a choice between black and white. Red has lightness 54.29, so the
    // difference is negative, the product is minus infinity, and the limit makes it 0.
    computed(u"lch(from red calc((49.44 - l) * infinity) 0 0)"_s, u"lch(0 0 0)"_s);
    // Blue's lightness is about 29.57, below 49.44, so the product is plus infinity and is limited
    // to 100, white. Infinity has to survive calc() for the limit to act on it.
    computed(u"lch(from blue calc((49.44 - l) * infinity) 0 0)"_s, u"lch(100 0 0)"_s);
    computed(u"lch(from color-mix(in lch, lch(70 45 30), lch(70 45 30)) l c h / alpha)"_s,
             u"lch(70 45 30)"_s);
    computed(
        u"oklch(from oklch(0.5 .05 0.1 / 0.8) calc(l + 0.01) calc(c + 0.01) calc(h + 0.01) / calc(alpha + 0.01))"_s,
        u"oklch(0.51 0.06 0.11 / 0.81)"_s);
    computed(
        u"oklch(from oklch(0.7 0.45 30) calc(l * 100%) calc((c / 0.4) * 100%) calc((h / 360) * 360deg) / calc(alpha * 100%))"_s,
        u"oklch(0.7 0.45 30)"_s);
    // Nine ways to write half a turn: 200grad and pi radians are 180 degrees, and sums may mix
    // units, as 0.25turn + 100grad = 90 + 90.
    for (const QString &hue :
         {u"180deg"_s, u".5turn"_s, u"calc(pi * 1rad)"_s, u"200grad"_s, u"calc(120deg + 60deg)"_s,
          u"calc(90deg + (pi * 0.5rad))"_s, u"calc(0.25turn + 100grad)"_s, u"calc(180deg)"_s,
          u"calc(0.2turn + 0.3turn)"_s})
        computed(u"oklch(from blue .5 .3 %1)"_s.arg(hue), u"oklch(0.5 0.3 180)"_s);
    computed(
        u"oklch(from color-mix(in oklch, oklch(0.7 0.45 30), oklch(0.7 0.45 30)) l c h / alpha)"_s,
        u"oklch(0.7 0.45 30)"_s);

    // color(from ...) in the RGB spaces
    for (const QString &space : {u"srgb"_s, u"srgb-linear"_s, u"a98-rgb"_s, u"rec2020"_s,
                                 u"prophoto-rgb"_s, u"display-p3"_s, u"display-p3-linear"_s}) {
        // The origin and the result are in the same space, so the expected values are those
        // written, with no conversion between them.
        const auto row = [&](const QString &origin, const QString &values,
                             const QString &expected) {
            computed(u"color(from color(%1 %2) %1 %3)"_s.arg(space, origin, values),
                     u"color(%1 %2)"_s.arg(space, expected));
        };
        // An opaque origin and one with alpha 0.4; the names are short because they start most of
        // the rows below.
        const QString o = u"0.7 0.5 0.3"_s, t = u"0.7 0.5 0.3 / 40%"_s;
        row(o, u"r g b"_s, o);
        row(o, u"r g b / alpha"_s, o);
        row(t, u"r g b"_s, u"0.7 0.5 0.3 / 0.4"_s);
        row(t, u"r g b / alpha"_s, u"0.7 0.5 0.3 / 0.4"_s);
        computed(u"color(from color(from color(%1 0.7 0.5 0.3) %1 r g b) %1 r g b)"_s.arg(space),
                 u"color(%1 0.7 0.5 0.3)"_s.arg(space));
        row(o, u"0 0 0"_s, u"0 0 0"_s);
        row(o, u"0 0 0 / 0"_s, u"0 0 0 / 0"_s);
        row(o, u"0 g b / alpha"_s, u"0 0.5 0.3"_s);
        row(o, u"r 0 b / alpha"_s, u"0.7 0 0.3"_s);
        row(o, u"r g 0 / alpha"_s, u"0.7 0.5 0"_s);
        row(o, u"r g b / 0"_s, u"0.7 0.5 0.3 / 0"_s);
        row(t, u"0 g b / alpha"_s, u"0 0.5 0.3 / 0.4"_s);
        row(t, u"r 0 b / alpha"_s, u"0.7 0 0.3 / 0.4"_s);
        row(t, u"r g 0 / alpha"_s, u"0.7 0.5 0 / 0.4"_s);
        row(t, u"r g b / 0"_s, u"0.7 0.5 0.3 / 0"_s);
        // A channel here runs from 0 to 1, so 0.2 and 20% mean the same in all four places.
        for (const QString &v : {u"0.2"_s, u"20%"_s}) {
            row(o, v + u" g b / alpha"_s, u"0.2 0.5 0.3"_s);
            row(o, u"r "_s + v + u" b / alpha"_s, u"0.7 0.2 0.3"_s);
            row(o, u"r g "_s + v + u" / alpha"_s, u"0.7 0.5 0.2"_s);
            row(o, u"r g b / "_s + v, u"0.7 0.5 0.3 / 0.2"_s);
            row(t, v + u" g b / alpha"_s, u"0.2 0.5 0.3 / 0.4"_s);
            row(t, u"r "_s + v + u" b / alpha"_s, u"0.7 0.2 0.3 / 0.4"_s);
            row(t, u"r g "_s + v + u" / alpha"_s, u"0.7 0.5 0.2 / 0.4"_s);
            row(t, u"r g b / "_s + v, u"0.7 0.5 0.3 / 0.2"_s);
        }
        // Values beyond 1 or below 0 are kept in the color and not limited; just the alpha is, 5
        // to 1 here and −5 to 0 two rows down, where a refusal follows.
        row(o, u"2 3 4"_s, u"2 3 4"_s);
        row(o, u"2 3 4 / 5"_s, u"2 3 4"_s);
        row(o, u"-2 -3 -4"_s, u"-2 -3 -4"_s);
        row(o, u"-2 -3 -4 / -5"_s, u"-2 -3 -4 / 0"_s);
        row(o, u"200% 300% 400%"_s, u"2 3 4"_s);
        row(o, u"200% 300% 400% / 500%"_s, u"2 3 4"_s);
        row(o, u"-200% -300% -400%"_s, u"-2 -3 -4"_s);
        row(o, u"-200% -300% -400% / -500%"_s, u"-2 -3 -4 / 0"_s);
        row(o, u"g b r"_s, u"0.5 0.3 0.7"_s);
        // Alpha 1 used as a channel is a full channel in color(), not 1 / 255 as in rgb(), and the
        // green of 0.5 is a valid alpha and is kept.
        row(o, u"b alpha r / g"_s, u"0.3 1 0.7 / 0.5"_s);
        row(o, u"r r r / r"_s, u"0.7 0.7 0.7 / 0.7"_s);
        row(o, u"alpha alpha alpha / alpha"_s, u"1 1 1"_s);
        row(t, u"g b r"_s, u"0.5 0.3 0.7 / 0.4"_s);
        row(t, u"b alpha r / g"_s, u"0.3 0.4 0.7 / 0.5"_s);
        row(t, u"r r r / r"_s, u"0.7 0.7 0.7 / 0.7"_s);
        row(t, u"alpha alpha alpha / alpha"_s, u"0.4 0.4 0.4 / 0.4"_s);
        row(u"1.7 1.5 1.3"_s, u"r g b"_s, u"1.7 1.5 1.3"_s);
        row(u"1.7 1.5 1.3"_s, u"r g b / alpha"_s, u"1.7 1.5 1.3"_s);
        // The origin's alpha of 140% is limited to 1 before it is passed on, while its channels
        // above 1 are not changed.
        row(u"1.7 1.5 1.3 / 140%"_s, u"r g b"_s, u"1.7 1.5 1.3"_s);
        row(u"1.7 1.5 1.3 / 140%"_s, u"r g b / alpha"_s, u"1.7 1.5 1.3"_s);
        row(u"-0.7 -0.5 -0.3"_s, u"r g b"_s, u"-0.7 -0.5 -0.3"_s);
        row(u"-0.7 -0.5 -0.3"_s, u"r g b / alpha"_s, u"-0.7 -0.5 -0.3"_s);
        // An alpha of −40% becomes 0, whether it is inherited or named, and both rows expect a
        // refusal.
        row(u"-0.7 -0.5 -0.3 / -40%"_s, u"r g b"_s, u"-0.7 -0.5 -0.3 / 0"_s);
        row(u"-0.7 -0.5 -0.3 / -40%"_s, u"r g b / alpha"_s, u"-0.7 -0.5 -0.3 / 0"_s);
        row(o, u"calc(r) calc(g) calc(b)"_s, o);
        row(t, u"calc(r) calc(g) calc(b) / calc(alpha)"_s, u"0.7 0.5 0.3 / 0.4"_s);
        row(u"0.7 0.5 0.3 / 0.8"_s,
            u"calc(r + 0.01) calc(g + 0.01) calc(b + 0.01) / calc(alpha + 0.01)"_s,
            u"0.71 0.51 0.31 / 0.81"_s);
        row(o, u"calc(r * 100%) calc(g * 100%) calc(b * 100%) / calc(alpha * 100%)"_s, o);
        computed(
            u"color(from color(from color(%1 0.7 0.5 0.3) %1 r g b / calc(alpha + 0.5)) %1 r g b / calc(alpha - 0.5))"_s
                .arg(space),
            u"color(%1 0.7 0.5 0.3 / 0.5)"_s.arg(space));
        computed(
            u"color(from color(from color(%1 0.7 0.5 0.3) %1 r g b / calc(alpha - 1.5)) %1 r g b / calc(alpha + 0.5))"_s
                .arg(space),
            u"color(%1 0.7 0.5 0.3 / 0.5)"_s.arg(space));
        row(o, u"none none none"_s, u"none none none"_s);
        row(o, u"none none none / none"_s, u"none none none / none"_s);
        row(o, u"r g none"_s, u"0.7 0.5 none"_s);
        row(o, u"r g none / alpha"_s, u"0.7 0.5 none"_s);
        row(o, u"r g b / none"_s, u"0.7 0.5 0.3 / none"_s);
        row(t, u"r g none / alpha"_s, u"0.7 0.5 none / 0.4"_s);
        row(t, u"r g b / none"_s, u"0.7 0.5 0.3 / none"_s);
        // Missing channels of the origin are expected as zeros, which paint the same. The row
        // below makes alpha zero as well and is a refusal.
        row(u"none none none"_s, u"r g b"_s, u"0 0 0"_s);
        row(u"none none none / none"_s, u"r g b / alpha"_s, u"0 0 0 / 0"_s);
        row(u"0.7 none 0.3"_s, u"r g b"_s, u"0.7 0 0.3"_s);
        row(u"0.7 0.5 0.3 / none"_s, u"r g b / alpha"_s, u"0.7 0.5 0.3 / 0"_s);
        // Mixing a color with itself in xyz must not change it, so after the way there and back
        // the same three values are expected.
        computed(
            u"color(from color-mix(in xyz, color(%1 0.7 0.5 0.3), color(%1 0.7 0.5 0.3)) %1 r g b / alpha)"_s
                .arg(space),
            u"color(%1 0.7 0.5 0.3)"_s.arg(space));
    }

    // color(from ...) in XYZ
    for (const QString &space : {u"xyz"_s, u"xyz-d50"_s, u"xyz-d65"_s}) {
        // The bare name xyz is accepted when read, and the computed color names xyz-d65, as in the
        // mixing rows.
        const QString result = space == u"xyz" ? u"xyz-d65"_s : space;
        const auto row = [&](const QString &origin, const QString &values,
                             const QString &expected) {
            computed(u"color(from color(%1 %2) %1 %3)"_s.arg(space, origin, values),
                     u"color(%1 %2)"_s.arg(result, expected));
        };
        // Values far outside any visible color, one of them negative, to show that XYZ components
        // are passed on without limits. The expected text uses the same values, so both sides meet
        // the same extremes.
        const QString o = u"7 -20.5 100"_s, t = u"7 -20.5 100 / 40%"_s;
        row(o, u"x y z"_s, o);
        row(o, u"x y z / alpha"_s, o);
        row(t, u"x y z"_s, u"7 -20.5 100 / 0.4"_s);
        row(t, u"x y z / alpha"_s, u"7 -20.5 100 / 0.4"_s);
        computed(u"color(from color(from color(%1 7 -20.5 100) %1 x y z) %1 x y z)"_s.arg(space),
                 u"color(%1 7 -20.5 100)"_s.arg(result));
        row(o, u"0 0 0"_s, u"0 0 0"_s);
        row(o, u"0 0 0 / 0"_s, u"0 0 0 / 0"_s);
        row(o, u"0 y z / alpha"_s, u"0 -20.5 100"_s);
        row(o, u"x 0 z / alpha"_s, u"7 0 100"_s);
        row(o, u"x y 0 / alpha"_s, u"7 -20.5 0"_s);
        row(o, u"x y z / 0"_s, u"7 -20.5 100 / 0"_s);
        row(t, u"0 y z / alpha"_s, u"0 -20.5 100 / 0.4"_s);
        row(t, u"x 0 z / alpha"_s, u"7 0 100 / 0.4"_s);
        row(t, u"x y 0 / alpha"_s, u"7 -20.5 0 / 0.4"_s);
        row(t, u"x y z / 0"_s, u"7 -20.5 100 / 0"_s);
        row(o, u"0.2 y z / alpha"_s, u"0.2 -20.5 100"_s);
        row(o, u"x 0.2 z / alpha"_s, u"7 0.2 100"_s);
        row(o, u"x y 0.2 / alpha"_s, u"7 -20.5 0.2"_s);
        row(o, u"x y z / 0.2"_s, u"7 -20.5 100 / 0.2"_s);
        row(o, u"x y z / 20%"_s, u"7 -20.5 100 / 0.2"_s);
        row(t, u"0.2 y z / alpha"_s, u"0.2 -20.5 100 / 0.4"_s);
        row(t, u"x 0.2 z / alpha"_s, u"7 0.2 100 / 0.4"_s);
        row(t, u"x y 0.2 / alpha"_s, u"7 -20.5 0.2 / 0.4"_s);
        row(t, u"x y z / 0.2"_s, u"7 -20.5 100 / 0.2"_s);
        row(o, u"y z x"_s, u"-20.5 100 7"_s);
        // The first component, 7, used as alpha is limited to 1. The translucent origin gives the
        // same opaque result, since its alpha is not named.
        row(o, u"x x x / x"_s, u"7 7 7"_s);
        row(t, u"y z x"_s, u"-20.5 100 7 / 0.4"_s);
        row(t, u"x x x / x"_s, u"7 7 7"_s);
        row(o, u"calc(x) calc(y) calc(z)"_s, o);
        row(t, u"calc(x) calc(y) calc(z) / calc(alpha)"_s, u"7 -20.5 100 / 0.4"_s);
        row(u"7 -20.5 100 / 0.8"_s, u"calc(x + 1) calc(y + 1) calc(z + 1) / calc(alpha + 0.01)"_s,
            u"8 -19.5 101 / 0.81"_s);
        // In XYZ 100% means 1, so 7 × 100% is 700% and again 7.
        row(o, u"calc(x * 100%) calc(y * 100%) calc(z * 100%) / calc(alpha * 100%)"_s, o);
        computed(
            u"color(from color(from color(%1 7 -20.5 100) %1 x y z / calc(alpha + 0.5)) %1 x y z / calc(alpha - 0.5))"_s
                .arg(space),
            u"color(%1 7 -20.5 100 / 0.5)"_s.arg(result));
        computed(
            u"color(from color(from color(%1 7 -20.5 100) %1 x y z / calc(alpha - 1.5)) %1 x y z / calc(alpha + 0.5))"_s
                .arg(space),
            u"color(%1 7 -20.5 100 / 0.5)"_s.arg(result));
        row(o, u"none none none"_s, u"none none none"_s);
        row(o, u"none none none / none"_s, u"none none none / none"_s);
        row(o, u"x y none"_s, u"7 -20.5 none"_s);
        row(o, u"x y none / alpha"_s, u"7 -20.5 none"_s);
        row(o, u"x y z / none"_s, u"7 -20.5 100 / none"_s);
        row(t, u"x y none / alpha"_s, u"7 -20.5 none / 0.4"_s);
        row(t, u"x y z / none"_s, u"7 -20.5 100 / none"_s);
        row(u"none none none"_s, u"x y z"_s, u"0 0 0"_s);
        row(u"none none none / none"_s, u"x y z / alpha"_s, u"0 0 0 / 0"_s);
        row(u"7 none 100"_s, u"x y z"_s, u"7 0 100"_s);
        // The missing alpha is expected as 0, so this color has to be refused, although its
        // components are present.
        row(u"7 -20.5 100 / none"_s, u"x y z / alpha"_s, u"7 -20.5 100 / 0"_s);
        computed(
            u"color(from color-mix(in xyz, color(%1 0.7 0.5 0.3), color(%1 0.7 0.5 0.3)) %1 x y z / alpha)"_s
                .arg(space),
            u"color(%1 0.7 0.5 0.3)"_s.arg(result));
    }

    // Origins in other spaces, to and from sRGB
    computed(u"color(from color(srgb-linear 0.25 0.5 0.75) srgb r g b)"_s,
             u"color(srgb 0.53709873 0.73535698 0.88082502)"_s);
    // Channel names belong to the space of the result, not to that of the origin: here r, g and b
    // are linear, and 0.5 becomes 0.214.
    computed(u"color(from color(srgb 0.25 0.5 0.75) srgb-linear r g b)"_s,
             u"color(srgb-linear 0.05087609 0.21404114 0.52252155)"_s);
    computed(u"color(from color(display-p3 0.25 0.5 0.75) srgb r g b)"_s,
             u"color(srgb 0.12407597 0.50734577 0.77112741)"_s);
    computed(u"color(from color(srgb 0.25 0.5 0.75) display-p3 r g b)"_s,
             u"color(display-p3 0.31300491 0.49410464 0.7301505)"_s);
    // Negative channels mean that the color lies outside sRGB; they are kept in the computed
    // color.
    computed(u"color(from color(a98-rgb 0.25 0.5 0.75) srgb r g b)"_s,
             u"color(srgb -0.15357659 0.5039929 0.76401618)"_s);
    computed(u"color(from color(srgb 0.25 0.5 0.75) a98-rgb r g b)"_s,
             u"color(a98-rgb 0.34674071 0.4961037 0.73614257)"_s);
    computed(u"color(from color(prophoto-rgb 0.25 0.5 0.75) srgb r g b)"_s,
             u"color(srgb -0.51056175 0.61231982 0.82524885)"_s);
    computed(u"color(from color(srgb 0.25 0.5 0.75) prophoto-rgb r g b)"_s,
             u"color(prophoto-rgb 0.37492913 0.41649447 0.66380267)"_s);
    // The published values of these two take rec2020's curve for a pure power of 2.4; these are
    // what Chromium 156 paints, with rec2020's own curve.
    computed(u"color(from color(rec2020 0.25 0.5 0.75) srgb r g b)"_s, u"rgb(0 144 204)"_s);
    // Converting to rec2020 names the same color in other numbers, so the origin itself is the
    // expected color and no curve has to be written into the table.
    computed(u"color(from color(srgb 0.25 0.5 0.75) rec2020 r g b)"_s,
             u"color(srgb 0.25 0.5 0.75)"_s);
    computed(u"color(from color(xyz-d50 0.25 0.5 0.75) srgb r g b)"_s,
             u"color(srgb -0.66002468 0.87482468 0.98109882)"_s);
    computed(u"color(from color(srgb 0.25 0.5 0.75) xyz-d50 x y z)"_s,
             u"color(xyz-d50 0.17938515 0.19643805 0.3946201)"_s);
    computed(u"color(from color(xyz-d65 0.25 0.5 0.75) srgb r g b)"_s,
             u"color(srgb -0.61172763 0.86867336 0.85681655)"_s);
    computed(u"color(from color(srgb 0.25 0.5 0.75) xyz-d65 x y z)"_s,
             u"color(xyz-d65 0.19182369 0.2016158 0.5231696)"_s);
    computed(u"lab(from color(srgb 0.25 0.5 0.75) l a b)"_s,
             u"lab(51.43207595 -5.22825584 -40.14379397)"_s);
    // The four rows that start from lab, oklab, lch and oklch describe nearly the same blue, and
    // their expected values differ from the fourth decimal on. An error in one of the conversions
    // would stand out against the others.
    computed(u"color(from lab(67.5345 -8.6911 -41.6019) srgb r g b)"_s,
             u"color(srgb 0.38286214 0.67271608 0.93846884)"_s);
    computed(u"oklab(from color(srgb 0.25 0.5 0.75) l a b)"_s,
             u"oklab(0.58555043 -0.03941513 -0.1115051)"_s);
    computed(u"color(from oklab(72.322% -0.0465 -0.1150) srgb r g b)"_s,
             u"color(srgb 0.3826123 0.67269691 0.93878192)"_s);
    computed(u"lch(from color(srgb 0.25 0.5 0.75) l c h)"_s,
             u"lch(51.43207595 40.48282171 262.57966672)"_s);
    computed(u"color(from lch(67.5345% 42.5 258.2) srgb r g b)"_s,
             u"color(srgb 0.38286266 0.67271603 0.93846859)"_s);
    computed(u"oklch(from color(srgb 0.25 0.5 0.75) l c h)"_s,
             u"oklch(0.58555043 0.11826639 250.53237718)"_s);
    computed(u"color(from oklch(72.322% 0.12403 247.996) srgb r g b)"_s,
             u"color(srgb 0.38274116 0.67267472 0.93876755)"_s);
    // Round trips through every space
    for (const QString &space : {u"xyz-d50"_s, u"xyz-d65"_s}) {
        // The color lies outside sRGB: with the D65 white its linear red is about 1.47. The middle
        // step has to carry such a value past 1 to give the original back.
        const QString expected = u"color(%1 0.99 0.88 0.77)"_s.arg(space);
        for (const QString &through :
             {u"rgb(from %1 r g b)"_s, u"hsl(from %1 h s l)"_s, u"lab(from %1 l a b)"_s,
              u"lch(from %1 l c h)"_s, u"oklab(from %1 l a b)"_s, u"oklch(from %1 l c h)"_s})
            computed(u"color(from %1 %2 x y z)"_s.arg(through.arg(expected), space), expected);
        // Each entry holds a space together with its channel names, since XYZ spaces use x, y and
        // z. The space of the origin is among them, so one of the trips goes nowhere.
        for (const QString &other :
             {u"srgb r g b"_s, u"srgb-linear r g b"_s, u"display-p3 r g b"_s, u"a98-rgb r g b"_s,
              u"prophoto-rgb r g b"_s, u"rec2020 r g b"_s, u"xyz x y z"_s, u"xyz-d50 x y z"_s,
              u"xyz-d65 x y z"_s})
            computed(u"color(from color(from %1 %2) %3 x y z)"_s.arg(expected, other, space),
                     expected);
    }

    // The examples of CSS Color 5, with the page's custom properties pasted before them
    const QString properties =
        u"--bg-color: blue; --color: green; --accent: lightseagreen; --mycolor: orchid; "
        "--mygray: lch(from var(--mycolor) l 0 h); color: "_s;
    // Rows are added here directly, since the text to be read differs from the row's name: the
    // properties are put in front of a value that uses var(). They end in "color: ", so the value
    // becomes that of the declaration.
    const auto example = [&](const QString &value, const QString &expected) {
        // Published to two decimals: the suite's own tolerance, 0.02, is five levels.
        QTest::newRow(qPrintable(value))
            << (value.contains(u"var(") ? properties + value : value) << expected << 5.1;
    };
    example(u"rgb(from var(--bg-color) r g b / 80%)"_s, u"color(srgb 0 0 1 / 0.8)"_s);
    // Green has lightness 46.28, and half of it is 23.14; chroma and hue stay.
    example(u"lch(from var(--color) calc(l / 2) c h)"_s, u"lch(23.14 67.99 134.39)"_s);
    // A gray from weighted channels: green is 128, so 128 × 0.59 = 75.52 levels, or 0.296, against
    // a published 0.3. The wider tolerance is needed for such rounding.
    example(
        u"rgb(from var(--color) calc(r * .3 + g * .59 + b * .11) calc(r * .3 + g * .59 + b * .11) calc(r * .3 + g * .59 + b * .11))"_s,
        u"color(srgb 0.3 0.3 0.3)"_s);
    example(u"lch(from var(--color) l 0 h)"_s, u"lch(46.28 0 134.39)"_s);
    example(u"rgb(from indianred 255 g b)"_s, u"color(srgb 1 0.36078431 0.36078431)"_s);
    // Adding 180 may pass 360, and the hue then has to wrap around to give the complementary
    // color.
    example(u"hsl(from var(--accent) calc(h + 180) s l)"_s, u"color(srgb 0.7 0.13 0.16)"_s);
    example(u"lab(from var(--mycolor) l a b / 100%)"_s, u"lab(62.75 52.46 -34.12)"_s);
    example(u"lab(from var(--mycolor) l a b / calc(alpha * 0.8))"_s,
            u"lab(62.75 52.46 -34.12 / 0.8)"_s);
    example(u"lab(from var(--mycolor) l 0 0)"_s, u"lab(62.75 0 0)"_s);
    example(u"lch(from peru calc(l * 0.8) c h)"_s, u"lch(49.80220836 54.01170369 63.68031856)"_s);
    // Written in capitals on purpose of the syntax: CSS function names are read without regard to
    // case.
    example(u"LCH(from var(--accent) l c calc(h + 180))"_s, u"lch(65.49 39.45 10.11)"_s);
    example(u"lch(from var(--mycolor) l 0 h)"_s, u"lch(62.75 0 326.96)"_s);
    // This property is itself a relative color with another var() inside, so two levels have to be
    // resolved.
    example(u"var(--mygray)"_s, u"lch(62.75 0 326.96)"_s);
    // The gray was made with orchid's hue written into it, so although its chroma is 0, the hue
    // 326.96 is still there when the chroma is raised to 30.
    example(u"lch(from var(--mygray) l 30 h)"_s, u"lch(62.75 30 326.96)"_s);
    // The sine of 3 radians is 0.14112, so lightness is 50 + 14.112 = 64.112%.
    computed(u"hsl(from hsl(200 50 50) h s calc(l + sin(3) * 100))"_s,
             u"color(srgb 0.46168001 0.70093334 0.82056)"_s);
    // Here pi / 4 is a plain number and so in radians; its sine of 0.70711 gives a lightness of
    // 70.71%.
    computed(u"hsl(from hsl(200 50 50) h s calc(sin(pi / 4) * 100))"_s,
             u"color(srgb 0.56066017 0.75592232 0.85355339)"_s);
    computed(u"hsl(from hsl(200 50 50) h s calc((sin(50) + 2) * 20))"_s,
             u"color(srgb 0.17376251 0.40544587 0.52128754)"_s);
    computed(u"hsl(from hsl(200 50 50) h s calc((sin(l) + 2) * 20))"_s,
             u"color(srgb 0.17376251 0.40544587 0.52128754)"_s);
    // A math function may stand without calc() around it, and a power of 1 leaves the lightness as
    // it is, so green itself is expected.
    computed(u"oklch(from green pow(l, 1) c h)"_s, u"oklch(0.51975183 0.17685824 142.49534504)"_s);
}

// The suite's colors made from currentColor or with light-dark(): a pasted text has no page to
// take them from, and each is refused with that reason.
void CssComputedTest::colorsThatDependOnThePage_data()
{
    // These rows have no expected color or tolerance, so the columns are declared here and not
    // through columns(). The names have to match the two QFETCH calls of the test function.
    QTest::addColumn<QString>("specified");
    QTest::addColumn<QString>("reason");

    // Just the end of the message is given, so the text in front of it, which may differ from
    // color to color, does not have to be repeated.
    const QString page = u"depends on the page, so it names no color here."_s;
    for (const QString &text :
         {u"rgb(from currentColor r g b)"_s,
          u"rgb(from color-mix(in srgb, currentColor, red) r g b / alpha)"_s,
          u"rgb(from rgb(from currentColor r g b) r g b)"_s, u"hsl(from currentColor h s l)"_s,
          u"hsl(from currentColor calc((h / 360) * 360deg) s l)"_s,
          u"hwb(from currentColor h w b)"_s, u"lab(from currentColor l a b)"_s,
          u"oklab(from currentColor l a b)"_s, u"lch(from currentColor l c h)"_s,
          u"oklch(from currentColor l c h)"_s,
          u"hsl(from currentColor h s calc((sin(l) + 2) * 20))"_s})
        QTest::newRow(qPrintable(text)) << text << page;
    // The name of the space and its channel names are kept together, as the XYZ spaces need x, y
    // and z in place of r, g and b.
    for (const QString &space :
         {u"srgb r g b"_s, u"srgb-linear r g b"_s, u"a98-rgb r g b"_s, u"rec2020 r g b"_s,
          u"prophoto-rgb r g b"_s, u"display-p3 r g b"_s, u"display-p3-linear r g b"_s,
          u"xyz x y z"_s, u"xyz-d50 x y z"_s, u"xyz-d65 x y z"_s}) {
        const QString text = u"color(from currentColor %1)"_s.arg(space);
        QTest::newRow(qPrintable(text)) << text << page;
    }
    const QString lightDark = u"is a color made with light-dark(), which is not read here."_s;
    // The row is named after the first 40 characters, which is enough to tell the two apart: one
    // goes on with rgb( and the other with color-mix( after the opening bracket.
    for (const QString &text :
         {u"light-dark(rgb(from rebeccapurple r g b), rgb(from rebeccapurple r g b))"_s,
          u"light-dark(color-mix(in srgb, rgb(from rebeccapurple none g b), rebeccapurple), "
          "color-mix(in srgb, rgb(from rebeccapurple none g b), rebeccapurple))"_s})
        QTest::newRow(qPrintable(text.left(40))) << text << lightDark;
}

// Passes when reading alone throws with the expected reason. Nothing is painted, because the
// refusal has to come before there is a color to paint.
void CssComputedTest::colorsThatDependOnThePage()
{
    QFETCH(QString, specified);
    QFETCH(QString, reason);

    try {
        ReadPageColors(specified);
        // Reached when no exception was thrown. The row then fails, even if the color read would
        // have been a sensible one.
        QFAIL("read as a color");
    } catch (const Exception &refusal) {
        // Comparing the reason keeps a refusal for bad syntax from passing as one for a color that
        // depends on the page.
        QVERIFY2(refusal.message().endsWith(reason), qPrintable(refusal.message()));
    }
}

// The main function starts Qt without a graphical platform, so the test also runs where there is
// no display. The include after it brings in the generated meta-object code, which a class with
// Q_OBJECT needs when it is declared in a source file; without it the test would not link.
QTEST_GUILESS_MAIN(CssComputedTest)
#include "tst_csscomputed.moc"
