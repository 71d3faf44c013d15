/*
 * Feeds pasted text and clipboard data to the CSS color reader and compares what comes out with
 * expected codes or refusal messages. Most tests go through outcome, which reads, paints
 * translucent colors over their background and turns the colors, or the message of a thrown
 * Exception, into one string. ReadPageColors gets hand-picked rows, pairs of equal forms, strings
 * of the web platform tests, oversized texts and random colors written by formulas kept here. The
 * remaining tests cover color names, clipboard formats and the shortened quotes in messages.
 */
#include "colorspaces.h"
#include "colortransfer.h"
#include "conversions.h"
#include "csscolor.h"
#include "fuzz/oracle.h"
#include "pagecolors.h"

#include <QColor>
#include <QMimeData>
#include <QRandomGenerator>
#include <QTest>

#include <cmath>
#include <memory>

using namespace Qt::StringLiterals;

namespace {
// Expected strings hold this capital #RRGGBB form, whatever form the input had.
QString code(const RGBComponents &color)
{
    return RGBToHexText(color[0], color[1], color[2]);
}

// What a text sets, in words, or the message that refuses it: a translucent color painted as the
// text color over a white background, or over the background pasted with it.
QString outcome(const std::function<PageColors()> &read)
{
    // Reading and painting both stand inside the try, so a refusal from either comes back as its
    // message, and a row can expect a color or a refusal in the same column.
    try {
        const PageColors colors = read();
        // Painting settles alpha, over the background that was read or else over the canvas, which
        // is white: rgba(0, 0, 0, .3) becomes 0.7 * 255 = 178.5, rounded up to #B3B3B3.
        const PaintedColors painted = PaintPageColors(colors, false, CanvasColor);
        QStringList set;
        // Which parts to print is asked of what was read, while the printed value is the painted
        // one, with alpha worked in. A color given alone is painted as the text color, hence
        // painted.text here too.
        if (colors.chosen)
            set << u"chosen "_s + code(painted.text->color);
        // The background comes before the text color whatever their order in the input, so
        // expected strings have to name it first.
        if (colors.background)
            set << u"background "_s + code(painted.background->color);
        if (colors.text)
            set << u"text "_s + code(painted.text->color);
        return set.join(u", "_s);
    } catch (const Exception &error) {
        return error.message();
    }
}

// Hue, saturation and lightness, and whiteness and blackness, the other way round from what the
// reader does: from 8-bit channels, by the textbook formulas.
struct Cylindrical
{
    // Hue is in degrees from 0 to below 360, the other four in percent, ready to be written into
    // hsl() and hwb().
    double hue, saturation, lightness, whiteness, blackness;
};

// For 51, 102, 153 the channels are 0.2, 0.4 and 0.6: chroma is 0.4, blue is largest, so hue is 60
// * (-0.2 / 0.4 + 4) = 210. Lightness is 40, saturation 0.4 / 0.8 or 50, whiteness 20 and
// blackness 40, which is why hsl(210, 50%, 40%) and hwb(210 20% 40%) both stand for #336699 in the
// rows below.
Cylindrical cylindrical(const RGBComponents &color)
{
    const double r = color[0] / 255.0, g = color[1] / 255.0, b = color[2] / 255.0;
    const double max = std::max({r, g, b}), min = std::min({r, g, b}), chroma = max - min;
    // A gray has no hue; 0 is used, and the divisions by chroma are skipped.
    double hue = 0;
    if (chroma > 0) {
        // Comparing doubles for equality works because max is a copy of one of the three. With red
        // largest, (g - b) / chroma can be negative: 255, 0, 255 gives -1, and adding 6 before
        // fmod makes it 5, or 300 degrees.
        if (max == r)
            hue = 60 * std::fmod((g - b) / chroma + 6, 6);
        else if (max == g)
            hue = 60 * ((b - r) / chroma + 2);
        else
            hue = 60 * ((r - g) / chroma + 4);
    }
    const double lightness = (max + min) / 2;
    // At lightness 0 or 1 the divisor would be 0, so black and white get saturation 0.
    const double saturation =
        lightness == 0 || lightness == 1 ? 0 : chroma / (1 - std::abs(2 * lightness - 1));
    return {hue, saturation * 100, lightness * 100, min * 100, (1 - max) * 100};
}
} // namespace

// Qt Test calls a slot whose name ends in _data first and then its partner once for each row. The
// columns have to carry the names and types that the partner fetches with QFETCH, or the test
// stops at run time.
class CssColorTest : public QObject
{
    Q_OBJECT

private slots:
    void reading_data();
    void reading();
    void equivalentFormsReadAlike_data();
    void equivalentFormsReadAlike();
    void webPlatformTestStrings_data();
    void webPlatformTestStrings();
    void runawayTextIsRefused_data();
    void runawayTextIsRefused();
    void namedColorsAreTheCssOnes();
    void everyFormReadsBack();
    void pastedData_data();
    void pastedData();
    void quotedInputIsShort_data();
    void quotedInputIsShort();
    void copiedDataCarriesCodeAndColor();
};

void CssColorTest::reading_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("result");

    // The expected string is what outcome builds: chosen for a color given alone, background and
    // text for declarations, joined by a comma when both are set.
    const auto accept = [](const char *name, const QString &text, const char *result) {
        QTest::newRow(name) << text << QString::fromUtf8(result);
    };
    // The quote is given apart from the input because the message holds the text trimmed and, past
    // forty characters, cut short: the row with hello world has blanks around it that the quote
    // lacks.
    const auto refuse = [](const char *name, const QString &text, const QString &quoted) {
        QTest::newRow(name) << text << u"'%1' is not a color code."_s.arg(quoted);
    };

    // Codes, as color pickers and design tools copy them.
    accept("#RRGGBB", u"#80C0FF"_s, "chosen #80C0FF");
    accept("lower and mixed case", u"#80c0Ff"_s, "chosen #80C0FF");
    accept("RRGGBB without #", u"0A0B0C"_s, "chosen #0A0B0C");
    // Each digit is doubled, F to FF and 8 to 88, not padded with a zero.
    accept("#RGB doubles each digit", u"#F80"_s, "chosen #FF8800");
    accept("#RGBA, opaque", u"#f80F"_s, "chosen #FF8800");
    accept("#RRGGBBAA has alpha last", u"#336699ff"_s, "chosen #336699");
    accept("blanks and control characters around", u" \t#000000\r\n"_s, "chosen #000000");
    accept("other spaces a web page carries around", u"\u00A0#102030\u2003"_s, "chosen #102030");
    accept("a trailing semicolon", u"#336699;"_s, "chosen #336699");
    accept("!important", u"#336699 !important;"_s, "chosen #336699");
    accept("a comment", u"#336699 /* brand blue */"_s, "chosen #336699");
    // Functions, as browser devtools copy them.
    accept("rgb() with commas", u"rgb(51, 102, 153)"_s, "chosen #336699");
    accept("rgb() with blanks, as devtools copy it", u"rgb(51 102 153)"_s, "chosen #336699");
    accept("RGB() in capitals", u"RGB(0,0,0)"_s, "chosen #000000");
    accept("rgba() with alpha 1", u"rgba(51, 102, 153, 1)"_s, "chosen #336699");
    accept("rgb() with / 100%", u"rgb(51 102 153 / 100%)"_s, "chosen #336699");
    accept("rgb() with blanks across lines", u"rgb(51\n102\t153\n/ 1)"_s, "chosen #336699");
    accept("rgb() with / 1.0", u"rgb(51 102 153/1.0)"_s, "chosen #336699");
    // 20% of 255 is 51, or 33 in hex; 50% is 127.5 and goes up to 128, or 80.
    accept("percentages, halves rounded up", u"rgb(20%, 50%, 100%)"_s, "chosen #3380FF");
    // 0.5 goes up to 1, 1.49 down to 1 and 254.5 up to 255.
    accept("fractions, halves rounded up", u"rgb(0.5, 1.49, 254.5)"_s, "chosen #0101FF");
    accept("numbers and percentages mixed", u"rgb(255 0% .5)"_s, "chosen #FF0001");
    // Clamped as browsers clamp: channels to 0 to 255, alpha to 1, saturation to 0.
    accept("a channel above 255", u"rgb(300 102 153)"_s, "chosen #FF6699");
    accept("a legacy channel above 255", u"rgb(256, 0, 0)"_s, "chosen #FF0000");
    // 1e400 is past the largest double, about 1.8e308, and still has to be clamped to 255 instead
    // of being refused as too large.
    accept("a channel far above 255", u"rgb(1e400 0 0)"_s, "chosen #FF0000");
    accept("a percentage above 100", u"rgb(101%, 0%, 0%)"_s, "chosen #FF0000");
    accept("a negative channel", u"rgb(-1, 2, 3)"_s, "chosen #000203");
    accept("alpha above 1 is opaque", u"rgba(51, 102, 153, 2)"_s, "chosen #336699");
    accept("alpha a hair above 1 is opaque", u"rgb(0 0 0 / 1.0000000000000001)"_s,
           "chosen #000000");
    accept("lightness above 100%", u"hsl(0, 0%, 101%)"_s, "chosen #FFFFFF");
    // Clamped to 0 before the conversion, the saturation leaves a gray of 40%, which is 102, or 66
    // in hex. Left negative, it would give the opposite hue.
    accept("a saturation below zero is none", u"hsl(0 -50% 40%)"_s, "chosen #666666");
    // The modern form: exponents, none, numbers for percentages.
    accept("an exponent", u"rgb(5.1e1 102 153)"_s, "chosen #336699");
    // 1E2 is 100, or 64 in hex, +1.02e+2 is 102 and 15.3E+1 is 153.
    accept("exponents in capitals and with signs", u"rgb(1E2 +1.02e+2 15.3E+1)"_s,
           "chosen #646699");
    accept("none stands for zero", u"rgb(none 102 153)"_s, "chosen #006699");
    // Hue 0 with no white and no black mixed in is pure red, so zeros everywhere do not mean black
    // in hwb().
    accept("none everywhere", u"hwb(none none none)"_s, "chosen #FF0000");
    accept("hsl() with numbers for percentages", u"hsl(210 50 40)"_s, "chosen #336699");
    // Green is 1 - 50% = 0.5, so 127.5 and then 80 in hex; red and blue are the 30% of white, 76.5
    // and then 4D. Both halves go up.
    accept("hwb() with numbers for percentages", u"hwb(120 30 50)"_s, "chosen #4D804D");
    // A whole number of turns leaves hue 0, even when the number is too large for a double. Red is
    // then 75% of 255, 191.25 or BF, and the others 25%, 63.75 or 40.
    accept("a hue of whole turns, however many, is where it starts", u"hsl(1e400turn 50% 50%)"_s,
           "chosen #BF4040");
    // Worked out exactly: a channel half way between two levels rounds up.
    accept("hsl() red exactly 229.5", u"hsl(0 80% 50%)"_s, "chosen #E61A1A");
    // 10 of the 60 degrees between red and yellow are a sixth, and 255 / 6 is 42.5 exactly. A
    // sixth held as a double can land just below the half and give 2A, so the sum has to be exact.
    accept("hsl() green exactly 42.5", u"hsl(10 100% 50%)"_s, "chosen #FF2B00");
    accept("hwb() red exactly 127.5", u"hwb(0 4% 50%)"_s, "chosen #800A0A");
    // Hue 320 has blue at 2/3; scaled by 1 - 30% - 40% = 0.3 and raised by the white 0.3 that is
    // 0.5, so 127.5 and 80 in hex. A third in the middle of the sum must not spoil the half.
    accept("hwb() blue exactly 127.5", u"hwb(320deg 30% 40%)"_s, "chosen #994D80");
    accept("rgb() percentage exactly 127.5", u"rgb(50% 0 0)"_s, "chosen #800000");
    // 49.999999% of 255 is 127.49999745, so rounding in steps, first to 127.5 and then up, would
    // be wrong.
    accept("a hair below a half rounds down", u"hsl(0 0% 49.999999%)"_s, "chosen #7F7F7F");
    // The other spaces, with red written as the OKLab and CIE Lab references publish it, and as
    // CSS Color 4's own matrix takes it to XYZ.
    accept("red in lab()", u"lab(54.29% 80.81 69.89)"_s, "chosen #FF0000");
    accept("red in lch()", u"lch(54.29 106.84 40.85)"_s, "chosen #FF0000");
    accept("red in oklab()", u"oklab(0.62796 0.22486 0.12585)"_s, "chosen #FF0000");
    // 100% stands for 1 in lightness but for 0.4 in a and b: 56.215% of 0.4 is 0.22486, the value
    // in the row above.
    accept("red in oklab() percentages", u"oklab(62.796% 56.215% 31.4625%)"_s, "chosen #FF0000");
    accept("red in oklch()", u"oklch(0.628 0.2577 29.23)"_s, "chosen #FF0000");
    // 0.713 radians are 40.85 degrees, the hue used in the lch() row above.
    accept("red in lch(), hue in radians", u"lch(54.29 106.84 0.713rad)"_s, "chosen #FF0000");
    accept("red in color(xyz-d65)", u"color(xyz-d65 0.41239 0.21264 0.01933)"_s, "chosen #FF0000");
    accept("color(srgb) with percentages", u"color(srgb 100% 40% 0.6)"_s, "chosen #FF6699");
    accept("color(srgb) exactly half way", u"color(srgb 0.5 50% 0.3)"_s, "chosen #80804D");
    accept("white in color(display-p3)", u"color(display-p3 1 1 1)"_s, "chosen #FFFFFF");
    accept("none in lab()", u"lab(none none none)"_s, "chosen #000000");
    accept("lightness below zero is clamped", u"lab(-10 0 0)"_s, "chosen #000000");
    // With the chroma clamped to 0 the hue no longer matters and a gray is left.
    accept("chroma below zero is none", u"oklch(0.628 -0.2 29.23)"_s, "chosen #888888");
    // Math, mixes and relative colors, as Tailwind CSS v4 and design systems write them.
    accept("calc() in a channel", u"rgb(calc(10 + 20) 0 0)"_s, "chosen #1E0000");
    accept("calc() with a percentage and a product", u"rgb(calc(20% * 2) 0 0)"_s, "chosen #660000");
    accept("min(), max() and clamp()", u"rgb(min(300, 51) max(0, 102) clamp(0, 153, 255))"_s,
           "chosen #336699");
    // Units are brought together before adding: half a turn is 180 degrees, and 30 more make 210.
    accept("calc() in a hue, in turns", u"hsl(calc(0.5turn + 30deg) 100% 50%)"_s, "chosen #0080FF");
    // 50% + 37% is an alpha of 0.87; black over white leaves 0.13 * 255 = 33.15, or 21 in hex.
    accept("calc() in an alpha", u"rgb(0 0 0 / calc(50% + 37%))"_s, "chosen #212121");
    accept("a mix in sRGB, exactly half way", u"color-mix(in srgb, red, blue)"_s, "chosen #800080");
    // Mixing with transparent halves the alpha and keeps the color, #2B7FFF, as its channels are
    // weighted by alpha. Over white, 43 becomes 149 or 95 in hex, and 127 becomes 191 or BF. The
    // variable is defined in the same paste, and being used by a color declaration it is reported
    // as text, not as chosen.
    accept("an opacity modifier as Tailwind CSS v4 writes it",
           u"--color-blue-500: oklch(62.3% 0.214 259.815); color: color-mix(in oklab, "
           "var(--color-blue-500) 50%, transparent)"_s,
           "text #95BFFF");
    accept("a relative color keeping its channels", u"rgb(from #336699 r g b)"_s, "chosen #336699");
    accept("rgba() takes the relative form as rgb() does", u"rgba(from #336699 r g b)"_s,
           "chosen #336699");
    // #336699 is hsl(210 50% 40%), and its lightness arrives in calc() as the plain number 40. 60
    // makes 6699CC.
    accept("a relative color lightened with calc()",
           u"--brand: #336699; color: hsl(from var(--brand) h s calc(l + 20))"_s, "text #6699CC");
    // color-mix() as its grammar refuses it.
    refuse("a mix with a share above 100%", u"color-mix(in srgb, red 101%, blue)"_s,
           u"color-mix(in srgb, red 101%, blue)"_s);
    refuse("a mix with a share below 0%", u"color-mix(in srgb, red -1%, blue)"_s,
           u"color-mix(in srgb, red -1%, blue)"_s);
    refuse("a mix with two shares for one color", u"color-mix(in srgb, red 10% 20%, blue)"_s,
           u"color-mix(in srgb, red 10% 20%, blue)"_s);
    refuse("a mix in no known space", u"color-mix(in cmyk, red, blue)"_s,
           u"color-mix(in cmyk, red, blue)"_s);
    refuse("a hue method in a space without hue", u"color-mix(in srgb longer hue, red, blue)"_s,
           u"color-mix(in srgb longer hue, red, blue)"_s);
    refuse("a mix of nothing", u"color-mix(in srgb)"_s, u"color-mix(in srgb)"_s);
    refuse("a mix with an empty part", u"color-mix(in srgb, red, , blue)"_s,
           u"color-mix(in srgb, red, , blue)"_s);
    // -20 without a blank after the minus is a signed number, so calc() holds two values and no
    // operator between them.
    refuse("calc() with a blank missing before a minus", u"rgb(calc(10 -20) 0 0)"_s,
           u"rgb(calc(10 -20) 0 0)"_s);
    refuse("calc() adding a number to a percentage", u"rgb(calc(10 + 20%) 0 0)"_s,
           u"rgb(calc(10 + 20%) 0 0)"_s);
    // Forty levels are refused instead of followed down. The message quotes the first forty
    // characters and an ellipsis, so the expected quote is cut from the same pieces.
    refuse("math nested beyond any page",
           u"rgb("_s + u"calc("_s.repeated(40) + u"1"_s + u")"_s.repeated(40) + u" 0 0)"_s,
           (u"rgb("_s + u"calc("_s.repeated(40)).left(40) + u"…"_s);
    // Here the nesting is in the function itself, not in its math, so the depth has to be counted
    // there as well. Three repeats are enough to fill the forty quoted characters.
    refuse("mixes nested beyond any page",
           u"color-mix(in srgb, "_s.repeated(40) + u"red"_s + u", blue)"_s.repeated(40),
           u"color-mix(in srgb, "_s.repeated(3).left(40) + u"…"_s);
    // Outside sRGB, each channel clipped, as browsers paint it on an sRGB screen.
    accept("out of the sRGB gamut, clipped", u"color(display-p3 1 0 0)"_s, "chosen #FF0000");
    accept("a Tailwind CSS v4 color", u"oklch(62.3% 0.214 259.815)"_s, "chosen #2B7FFF");
    accept("a Tailwind CSS v4 color outside sRGB", u"oklch(82.8% 0.189 84.429)"_s,
           "chosen #FFB900");
    accept("lab() far outside sRGB", u"lab(50 -200 200)"_s, "chosen #009F00");
    accept("white's lightness with chroma, clipped", u"oklch(1 0.17374 115.42)"_s,
           "chosen #FBFF77");
    accept("color(srgb) beyond 1", u"color(srgb 1.2 0 0)"_s, "chosen #FF0000");
    accept("xyz with percentages", u"color(xyz 41.239% 21.264% 1.933%)"_s, "chosen #FF0000");
    // The order of steps shows here. Saturation goes down to 100% first, so red is 0.1634 * 255 =
    // 41.7, or 2A; converted with 145%, red would fall below zero and be clipped to 00.
    accept("hsl() saturation above 100% is clamped first", u"hsla(132.1, 145%, 58.17%)"_s,
           "chosen #2AFF55");
    accept("hsl() lightness below 0% is clamped", u"hsl(0 100% -20%)"_s, "chosen #000000");
    accept("hsl()", u"hsl(210, 50%, 40%)"_s, "chosen #336699");
    accept("hsl() with blanks and deg", u"hsl(210deg 50% 40%)"_s, "chosen #336699");
    // -150 and 210 are the same angle, as are 570 and 210 in the next row.
    accept("hsl() with a negative hue", u"hsl(-150, 50%, 40%)"_s, "chosen #336699");
    accept("hsl() hue past a turn", u"hsl(570 50% 40%)"_s, "chosen #336699");
    accept("hsl() in turns", u"hsl(0.5turn 100% 50%)"_s, "chosen #00FFFF");
    // 400 grads make a turn, so 200 are 180 degrees.
    accept("hsl() in grads", u"hsl(200grad 100% 50%)"_s, "chosen #00FFFF");
    accept("hsl() in radians", u"hsl(3.14159265rad 100% 50%)"_s, "chosen #00FFFF");
    accept("hsla() opaque", u"hsla(120, 100%, 25%, 1)"_s, "chosen #008000");
    accept("hwb()", u"hwb(210 20% 40%)"_s, "chosen #336699");
    // White and black add up to 120%, so they are scaled to share the whole: 60 / 120 is 0.5, a
    // gray of 127.5, rounded up to 80 in hex.
    accept("hwb() gray when white and black reach 100%", u"hwb(90 60% 60%)"_s, "chosen #808080");
    accept("hwb() with alpha", u"hwb(0 0% 0% / 1)"_s, "chosen #FF0000");
    accept("a name", u"rebeccapurple"_s, "chosen #663399");
    accept("a name in capitals", u"CornflowerBlue"_s, "chosen #6495ED");
    // Declarations, as copied from devtools' style panes and from stylesheets.
    accept("a color declaration", u"color: #336699;"_s, "text #336699");
    accept("a background-color declaration", u"background-color:#FFCC00"_s, "background #FFCC00");
    accept("background with a single color", u"background: rgb(255 204 0);"_s,
           "background #FFCC00");
    accept("background as Firefox computes it",
           u"background: rgb(51, 102, 153) none repeat scroll 0% 0%;"_s, "background #336699");
    accept("background with an image, the color anywhere in the layer",
           u"background: url(a.png) no-repeat #FFCC00 center / cover"_s, "background #FFCC00");
    // Layers are parted at the commas outside brackets: the one between red and blue belongs to
    // the gradient, and neither of them is taken for the background. The color sits in the last
    // layer, before its image.
    accept("background's color is the last layer's",
           u"background: url(a.png), linear-gradient(red, blue), navy url(b.png)"_s,
           "background #000080");
    // Text copied by the program itself has to read back as the same two colors.
    accept("both, as Ctrl+Shift+C copies them", u"background-color: #FFCC00;\ncolor: #336699;"_s,
           "background #FFCC00, text #336699");
    accept("a rule with a selector", u".header { background-color: #336699; color: #FFCC00; }"_s,
           "background #336699, text #FFCC00");
    accept("a rule with a pseudo-class", u"a:hover{color:red}"_s, "text #FF0000");
    accept("other properties are ignored",
           u"font-size: 12px; color: hsl(0 100% 50%) !important; margin: 0 auto;"_s,
           "text #FF0000");
    accept("the last of a property wins", u"color: red; color: blue;"_s, "text #0000FF");
    accept("property names in capitals", u"COLOR: Red"_s, "text #FF0000");
    accept("a commented declaration", u"/* theme */ color: navy;"_s, "text #000080");
    // Wrappers and variables, as style sheets, design tokens and Tailwind CSS hold colors.
    accept("a rule inside @media", u"@media (min-width: 40em) { .a { color: #336699 } }"_s,
           "text #336699");
    accept("rules inside @supports and @layer",
           u"@layer base { @supports (color: red) { body { background: #FFCC00; } } }"_s,
           "background #FFCC00");
    accept("a nested rule", u".card { margin: 0; &:hover { color: teal; } }"_s, "text #008080");
    // With two rules the text is taken for a page, not a snippet: the answer has both colors, and
    // the text color that body does not set is black. The single rules above report just what they
    // set.
    accept("a page: a rule that sets no color beside one that does",
           u"p { margin: 0 } body { background-color: #102030 }"_s,
           "background #102030, text #000000");
    accept("a custom property alone, as Tailwind CSS defines its palette",
           u"--color-blue-500: oklch(62.3% 0.214 259.815);"_s, "chosen #2B7FFF");
    accept("a design token", u"--brand: #336699;"_s, "chosen #336699");
    // 4px is no color, so one candidate is left and the paste is clear. Two colors among the
    // variables are refused further down.
    accept("one color among other custom properties", u"--space: 4px; --brand: #336699;"_s,
           "chosen #336699");
    accept("var() with its fallback", u"color: var(--text-primary, #336699);"_s, "text #336699");
    // The :root rule and the body rule make two rules, so this reads as a page and gets the black
    // text color as well.
    accept("var() defined in another rule",
           u":root { --brand: #336699; } body { background: var(--brand) }"_s,
           "background #336699, text #000000");
    // --c is not defined, so its fallback var(--b) is used, which leads to var(--a) and #FFCC00.
    accept("var() inside var()", u"--a: #FFCC00; --b: var(--a); color: var(--c, var(--b))"_s,
           "text #FFCC00");
    accept("var() inside a function", u"--g: 102; color: rgb(51 var(--g) 153)"_s, "text #336699");
    // Variables as a plain page in the light scheme resolves them.
    accept("a definition for :root wins over a later one for a class",
           u":root { --fg: #111 } .dark { --fg: #eee } body { color: var(--fg) }"_s,
           "background #FFFFFF, text #111111");
    // The later .dark definition would win by order alone, but it does not apply to body, whose
    // own rule defines the variable.
    accept("a definition in the color's own rule wins over one for a class",
           u"body { --fg: #222; color: var(--fg) } .dark { --fg: #eee }"_s,
           "background #FFFFFF, text #222222");
    // The declaration stands outside any rule, so the text is a snippet, and the dark definition
    // is better than refusing it.
    accept("a definition for the dark scheme only is taken where nothing else defines it",
           u"@media (prefers-color-scheme: dark) { :root { --fg: #eee } } color: var(--fg)"_s,
           "text #EEEEEE");
    // With a rule for p in place of the bare declaration the text counts as a page. The variable
    // stays undefined in the light scheme, and white and black are left.
    accept("on a page, a definition for the dark scheme only is not taken",
           u"@media (prefers-color-scheme: dark) { :root { --fg: #eee } } p { color: var(--fg) }"_s,
           "background #FFFFFF, text #000000");
    // Both themes define the same two variables and the dark one comes last. The light one is also
    // given for :root, so it applies to a plain page, and the later definitions must not replace
    // it.
    accept(
        "Bootstrap's light theme, not its dark one",
        u":root, [data-bs-theme=light] { --bs-body-color: #212529; --bs-body-bg: #fff; } "
        "[data-bs-theme=dark] { --bs-body-color: #dee2e6; --bs-body-bg: #212529; } body { color: "
        "var(--bs-body-color); background-color: var(--bs-body-bg); }"_s,
        "background #FFFFFF, text #212529");

    // Read as CSS reads it, token by token: what a string, a url() or a comment holds ends
    // nothing, and tokens written together are apart all the same.
    accept("a data URL with a semicolon",
           u"background: url(\"data:image/png;base64,iVBO\") #336699"_s, "background #336699");
    // Unquoted, the address is still one token up to its closing bracket, so the semicolon in it
    // does not end the declaration.
    accept("an unquoted URL with a semicolon",
           u"background: url(data:image/png;base64,iV) #336699"_s, "background #336699");
    accept("a string with a semicolon", u"body { font-family: \"a;b\"; color: #336699 }"_s,
           "text #336699");
    // A brace inside a string closes nothing; taken as the end of the rule, it would leave the
    // color outside.
    accept("a string with a brace", u"a::after { content: \"}\"; color: red }"_s, "text #FF0000");
    // The semicolon inside the braces belongs to the value of --x, and the next declaration starts
    // after the outer one.
    accept("a custom property holding a block", u"--x: { a: b; }; color: #336699"_s,
           "text #336699");
    // A percent sign ends a token, so no blanks are needed: 25.5 becomes 26 or 1A, 51 is 33, and
    // 76.5 becomes 77 or 4D.
    accept("percentages written together", u"rgb(10%20%30%)"_s, "chosen #1A334D");
    // After 2 the plus sign starts a new number, +3; it is no sum outside calc().
    accept("a sign that starts a number", u"rgb(1 2+3)"_s, "chosen #010203");
    // The comment parts the tokens without being a blank, so 51 and 102 must not run together into
    // 51102.
    accept("a comment between two numbers", u"rgb(51/**/102 153)"_s, "chosen #336699");
    // In CSS \72 followed by a blank is the letter with hex code 72, r, and the blank belongs to
    // the escape, so the value is red. The doubled backslash is C++ notation.
    accept("an escaped letter", u"color: \\72 ed"_s, "text #FF0000");
    accept("markup comments around rules", u"<!-- .a { color: teal } -->"_s, "text #008080");
    // At-rules that hold no page color are passed over.
    accept("@charset first", u"@charset \"utf-8\"; body { color: #336699 }"_s, "text #336699");
    accept("@import first", u"@import url(x.css); .a { background: #FFCC00 }"_s,
           "background #FFCC00");
    accept("@font-face beside a rule",
           u"@font-face { font-family: x; color: red } p { color: navy }"_s, "text #000080");
    // from and to look like rules that set colors but are steps of an animation. Counted as rules,
    // they would turn the paste into a page and give it a background too.
    accept("@keyframes beside a rule",
           u"@keyframes pulse { from { color: red } to { color: blue } } .a { color: green }"_s,
           "text #008000");
    accept("a rule inside @container", u"@container (min-width: 1px) { .a { color: #336699 } }"_s,
           "text #336699");
    // Each variable uses the one before it twice, so --v31 stands for 2 to the 31st uses of --v0,
    // which is empty. The result has no tokens at all, but following each use anew would take far
    // too long: what a variable expands to has to be kept. The same pattern around a color is
    // refused in runawayTextIsRefused_data.
    QString doubling = u".a{--v0:;"_s;
    for (int i = 1; i < 32; ++i)
        doubling += u"--v%1:var(--v%2)var(--v%2);"_s.arg(i).arg(i - 1);
    accept("variables that double from nothing, 32 levels deep",
           doubling + u"color:var(--v31) #336699}"_s, "text #336699");
    // Uses that add nothing must not be mistaken for a runaway text, however many there are.
    accept("20,000 variables that are nothing",
           u"--e:; color: "_s + u"var(--e) "_s.repeated(20'000) + u"#336699"_s, "text #336699");
    // The size of a number is judged by its value, not by its length in characters: this is 1.
    accept("a channel written with a million leading zeros",
           u"rgb("_s + QString(1'000'000, u'0') + u"1 0 0)"_s, "chosen #010000");
    accept("a channel written with a million trailing zeros",
           u"rgb(1."_s + QString(1'000'000, u'0') + u" 0 0)"_s, "chosen #010000");
    // The message quotes the whole input here, so each text given to this helper has to stay
    // within forty characters.
    const auto tooLarge = [](const char *name, const QString &text) {
        QTest::newRow(name) << text
                            << u"'%1' holds a number too large to work out its color."_s.arg(text);
    };
    // CIE Lab cubes its coordinates on the way to XYZ, and the cube of a number near 1e297 is far
    // beyond the largest double. The same cubing in OKLab is why 1e104 is already too much in the
    // next row.
    tooLarge("lab() beyond double precision", u"lab(50 1e300 0)"_s);
    tooLarge("oklch() beyond double precision", u"oklch(0.5 1e104 30)"_s);
    // The transfer curve raises the channel to a power of about 2.4, which takes 1e300 past the
    // range of a double.
    tooLarge("display-p3 beyond double precision", u"color(display-p3 1e300 0 0)"_s);
    tooLarge("rec2020 beyond double precision", u"color(rec2020 1e200 0 0)"_s);
    // Lightness is clamped to 100 before any arithmetic, so the size of the number does no harm; a
    // and b have no such limit.
    accept("a lightness beyond double precision is clamped", u"lab(1e400 0 0)"_s, "chosen #FFFFFF");
    accept("a chroma far below zero is none", u"oklch(0.5 -1e400 30)"_s, "chosen #636363");
    // In hsl() a huge number of whole turns is accepted above, but lch() needs the hue as a finite
    // number and refuses it.
    tooLarge("an infinite hue", u"lch(50 10 1e400deg)"_s);
    // 1e308 fits a double, but converting it to degrees multiplies by about 57.3 and goes past the
    // end.
    tooLarge("a hue in radians beyond double precision", u"hsl(1e308rad 50% 50%)"_s);
    // In a declaration the message names the offending value alone, without the property.
    QTest::newRow("too large in a declaration")
        << u"color: oklab(0.5 1e200 1e200)"_s
        << u"'oklab(0.5 1e200 1e200)' holds a number too large to work out its color."_s;

    refuse("empty", u""_s, u""_s);
    refuse("other text", u"  hello world \n"_s, u"hello world"_s);
    refuse("five digits", u"#12345"_s, u"#12345"_s);
    refuse("seven digits", u"#1234567"_s, u"#1234567"_s);
    // Six digits are accepted without the #, but three or eight are not.
    refuse("#RGB needs the #", u"F80"_s, u"F80"_s);
    refuse("eight digits need the #", u"336699FF"_s, u"336699FF"_s);
    refuse("not a hex digit", u"#12345G"_s, u"#12345G"_s);
    refuse("two #", u"##123456"_s, u"##123456"_s);
    // The comma form is stricter than the one with blanks: numbers and percentages may be mixed in
    // rgb(255 0% .5) above, but not here, and none is refused in the next row.
    refuse("legacy rgb() mixing numbers and percentages", u"rgb(255, 0%, 0)"_s,
           u"rgb(255, 0%, 0)"_s);
    refuse("none in the legacy form", u"rgb(none, 0, 0)"_s, u"rgb(none, 0, 0)"_s);
    refuse("a point without digits after it", u"hsl(0., 10%, 20%)"_s, u"hsl(0., 10%, 20%)"_s);
    refuse("a hue beyond what is worth working out", u"hsl(1e2000deg 50% 50%)"_s,
           u"hsl(1e2000deg 50% 50%)"_s);
    // hsl(210 50 40) with blanks is accepted above; with commas the percent signs are required.
    refuse("saturation without %", u"hsl(0, 50, 50%)"_s, u"hsl(0, 50, 50%)"_s);
    refuse("two values", u"rgb(1, 2)"_s, u"rgb(1, 2)"_s);
    refuse("five values", u"rgb(1, 2, 3, 1, 1)"_s, u"rgb(1, 2, 3, 1, 1)"_s);
    // The gap between two commas is an error and not skipped, as that would leave two values or
    // shift the third.
    refuse("an empty value", u"rgb(1, , 3)"_s, u"rgb(1, , 3)"_s);
    refuse("a blank inside a number", u"rgb(1 0, 2, 3)"_s, u"rgb(1 0, 2, 3)"_s);
    refuse("commas and a slash", u"rgb(1, 2, 3 / 1)"_s, u"rgb(1, 2, 3 / 1)"_s);
    refuse("hwb() with commas", u"hwb(0, 0%, 0%)"_s, u"hwb(0, 0%, 0%)"_s);
    refuse("an unknown unit", u"hsl(10px 50% 50%)"_s, u"hsl(10px 50% 50%)"_s);
    refuse("a number without digits", u"rgb(. 0 0)"_s, u"rgb(. 0 0)"_s);
    refuse("unclosed", u"rgb(1, 2, 3"_s, u"rgb(1, 2, 3"_s);
    // A function's bracket has to follow its name directly; with a blank between them CSS sees a
    // name and a separate group.
    refuse("a blank before the bracket", u"rgb (1, 2, 3)"_s, u"rgb (1, 2, 3)"_s);
    refuse("another function", u"device-cmyk(0 0 0 1)"_s, u"device-cmyk(0 0 0 1)"_s);
    refuse("an unknown name", u"reddish"_s, u"reddish"_s);
    refuse("lab() has no legacy form", u"oklab(0.6, 0.2, 0.1)"_s, u"oklab(0.6, 0.2, 0.1)"_s);
    refuse("an unknown space in color()", u"color(hsl 1 0 0)"_s, u"color(hsl 1 0 0)"_s);
    refuse("a hue as a percentage", u"lch(54 100 40%)"_s, u"lch(54 100 40%)"_s);
    // The backslash makes the % a letter of a unit, so 50\% is a number with an unknown unit. A
    // reader that undid escapes before splitting tokens would accept it.
    refuse("an escaped percent sign is a unit, no percentage", u"rgb(0 0 0 / 50\\%)"_s,
           u"rgb(0 0 0 / 50\\%)"_s);
    // U+212A, the Kelvin sign, turns into a plain k when lowered by Unicode rules, which would
    // make the word black. CSS ignores case for ASCII letters alone.
    refuse("a name with a letter that only folds to ASCII", u"blac\u212A"_s, u"blac\u212A"_s);
    refuse("a comment left open", u"#336699 /* brand"_s, u"#336699 /* brand"_s);
    refuse("declarations without a page color", u"font-size: 12px; margin: 0;"_s,
           u"font-size: 12px; margin: 0;"_s);
    // The valid background is not kept: reporting half of a paste would hide that the other half
    // was not understood. The message names the value at fault.
    refuse("a page color that is no color, the whole paste refused",
           u"background-color: #336699; color: bold;"_s, u"bold"_s);
    // The message quotes the whole paste here, since bold cannot be assigned to a property.
    refuse("a declaration without a colon", u"color: red; bold"_s, u"color: red; bold"_s);
    // Neither a nor b is body, so both colors are passed over and the white canvas with black text
    // is left.
    QTest::newRow("two rules that set colors are a page, where neither applies to the body")
        << u"a { color: red } b { color: blue }"_s << u"background #FFFFFF, text #000000"_s;
    QTest::newRow("a variable that is not defined")
        << u"color: var(--text)"_s
        << u"'var(--text)' uses --text, which the text does not define."_s;
    // --a leads to --b and back to --a, so the expansion has to notice a variable it is already
    // inside instead of recursing without end.
    QTest::newRow("a variable that refers to itself")
        << u"--a: var(--b); --b: var(--a); color: var(--a)"_s
        << u"'var(--a)' uses --a, which refers to itself."_s;
    // No declaration uses either variable, so nothing says which color is meant, and the choice is
    // left to the user.
    QTest::newRow("more than one color in variables alone")
        << u"--brand: #336699; --accent: #FFCC00;"_s
        << u"'--brand: #336699; --accent: #FFCC00;' names more than one color: paste one."_s;
    refuse("a rule left open", u"a { color: red"_s, u"a { color: red"_s);

    // A message of its own, as the input is valid CSS whose color cannot be known without the page
    // it belongs to.
    const auto pageDependent = [](const char *name, const QString &text, const QString &quoted) {
        QTest::newRow(name) << text
                            << u"'%1' depends on the page, so it names no color here."_s.arg(
                                   quoted);
    };
    pageDependent("currentColor", u"currentColor"_s, u"currentColor"_s);
    // As with any unusable value in a declaration, the good background beside it does not rescue
    // the paste.
    pageDependent("inherit in a declaration", u"background-color: #336699; color: inherit;"_s,
                  u"inherit"_s);
    pageDependent("a system color", u"CanvasText"_s, u"CanvasText"_s);
    pageDependent("a system color of old", u"color: ButtonFace"_s, u"ButtonFace"_s);
    const auto computed = [](const char *name, const QString &text, const char *how) {
        QTest::newRow(name) << text
                            << u"'%1' is a color made with %2, which is not read here."_s.arg(
                                   text, QLatin1String(how));
    };
    computed("light-dark()", u"light-dark(#fff, #000)"_s, "light-dark()");
    // A keyword deep inside a function has the same effect as one alone, but the message quotes
    // the whole function.
    pageDependent("currentColor inside a mix", u"color-mix(in srgb, currentColor, red)"_s,
                  u"color-mix(in srgb, currentColor, red)"_s);
    // One matching pair of quotes is taken off before reading; a mixed pair is refused two rows
    // down.
    accept("in double quotes, as JSON holds it", u"\"#336699\""_s, "chosen #336699");
    accept("in single quotes, as code holds it", u" '#336699' "_s, "chosen #336699");
    refuse("quotes that do not match", u"\"#336699'"_s, u"\"#336699'"_s);

    // Translucent colors painted over white, rounded once, halves up.
    accept("#RGBA", u"#f808"_s, "chosen #FFC077");
    // cc is 204/255 or 0.8, so over white 51 becomes 40.8 + 51 = 91.8, or 5C, 102 becomes 132.6,
    // or 85, and 153 becomes 173.4, or AD.
    accept("#RRGGBBAA", u"#336699cc"_s, "chosen #5C85AD");
    // (102 + 255) / 2 is 178.5, which goes up to 179, or B3; red and blue come out whole.
    accept("rgba(), a channel exactly half way", u"rgba(51, 102, 153, 0.5)"_s, "chosen #99B3CC");
    accept("rgba() at .3, exactly half way", u"rgba(0, 0, 0, .3)"_s, "chosen #B3B3B3");
    accept("Material's text color", u"rgba(0, 0, 0, 0.87)"_s, "chosen #212121");
    accept("a divider as Material writes it, 31/255 black", u"#0000001F"_s, "chosen #E0E0E0");
    // 102 * 0.995 + 255 * 0.005 is 102.765, so 67 in hex, and red is 52.02, or 34. Even half a
    // percent of white shifts all three channels.
    accept("a percentage alpha", u"rgb(51 102 153 / 99.5%)"_s, "chosen #34679A");
    accept("alpha a hair below 1", u"rgb(0 0 0 / .99999999999999999)"_s, "chosen #000000");
    accept("oklch() with an alpha", u"oklch(0.5 0.1 20 / 0.5)"_s, "chosen #C9A4A5");
    // The text is painted over the pasted navy, not over white: red and green are 127.5, or 80 in
    // hex, and blue is (128 + 255) / 2 = 191.5, or C0.
    accept("a translucent text color over the background pasted with it",
           u"background: #000080; color: rgba(255, 255, 255, .5)"_s,
           "background #000080, text #8080C0");
    // An alpha of 0 is allowed for a background, since the canvas shows through, while the same
    // alpha is refused for a text color.
    accept("a transparent background is the canvas",
           u"color: #000; background: hsla(0, 0%, 0%, 0)"_s, "background #FFFFFF, text #000000");
    accept("a background of nothing but none", u"background: none; color: #333"_s,
           "background #FFFFFF, text #333333");
    // Checked with alpha 0 in three spellings: a name, none after the slash and a declaration,
    // where the value alone is quoted.
    const auto noText = [](const char *name, const QString &text, const QString &quoted) {
        QTest::newRow(name) << text
                            << u"'%1' is wholly transparent: no text would show in it."_s.arg(
                                   quoted);
    };
    noText("transparent text", u"transparent"_s, u"transparent"_s);
    noText("alpha none", u"rgb(0 0 0 / none)"_s, u"rgb(0 0 0 / none)"_s);
    noText("a transparent text color", u"color: transparent"_s, u"transparent"_s);
    // Unlike none, an image covers the canvas, so white would be a wrong answer and the paste is
    // refused.
    QTest::newRow("a background that is an image")
        << u"background: url(a.png) no-repeat"_s
        << u"An image has no single color: paste a color."_s;
    QTest::newRow("a gradient") << u"background: linear-gradient(to right, #336699, #FFCC00)"_s
                                << u"A gradient has no single color: paste one of its colors."_s;
    QTest::newRow("a gradient alone")
        << u"radial-gradient(red, blue)"_s
        << u"A gradient has no single color: paste one of its colors."_s;
    // U+00A0 is no white space in CSS, so it has to be taken as a blank on purpose or the value
    // would not be read.
    accept("a no-break space after the colon, as a web page copies it", u"color:\u00A0#333;"_s,
           "text #333333");
}

void CssColorTest::reading()
{
    QFETCH(QString, text);
    QFETCH(QString, result);

    // The lambda puts off the reading until outcome has its try in place; a call made here
    // directly would let the exception out of the test.
    QCOMPARE(outcome([&] { return ReadPageColors(text); }), result);
}

void CssColorTest::equivalentFormsReadAlike_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("same");

    // 380 - 360 is 20, and -340 + 360 in the next row is 20 as well.
    QTest::newRow("a hue a turn on") << u"lch(10 20 380deg)"_s << u"lch(10 20 20deg)"_s;
    QTest::newRow("a hue a turn back") << u"lch(10 20 -340deg)"_s << u"lch(10 20 20)"_s;
    QTest::newRow("a hue two turns on") << u"oklch(0.5 0.1 740deg)"_s << u"oklch(0.5 0.1 20)"_s;
    // Pi radians are half a turn. The texts differ in the last decimals, but the comparison is of
    // 8-bit codes, which does not see that.
    QTest::newRow("a hue in radians")
        << u"oklch(0.5 0.1 3.14159265358979rad)"_s << u"oklch(0.5 0.1 0.5turn)"_s;
    // 400 goes down to 100 while b stays 10, so the result need not be plain white.
    QTest::newRow("lightness clamped") << u"lab(400 0 10)"_s << u"lab(100 0 10)"_s;
    QTest::newRow("oklab lightness as a percentage")
        << u"oklab(40% 0.1 -0.1)"_s << u"oklab(0.4 0.1 -0.1)"_s;
    // In lab() 100% of a or b is 125, so 40% is 50; in oklab() it is 0.4.
    QTest::newRow("lab a and b as percentages") << u"lab(50 40% -40%)"_s << u"lab(50 50 -50)"_s;
    QTest::newRow("chroma below zero") << u"lch(20 -20 0)"_s << u"lch(20 0 0)"_s;
    QTest::newRow("color(xyz) is D65")
        << u"color(xyz 0.2 0.3 0.4)"_s << u"color(xyz-d65 0.2 0.3 0.4)"_s;
    QTest::newRow("hsl() numbers and percentages")
        << u"hsl(210 50 40)"_s << u"hsl(210, 50%, 40%)"_s;
}

void CssColorTest::equivalentFormsReadAlike()
{
    QFETCH(QString, text);
    QFETCH(QString, same);

    const QString read = outcome([&] { return ReadPageColors(text); });
    // Checked first, so that a refusal is reported as such and not as two strings that differ.
    QVERIFY2(read.startsWith(u"chosen #"), qPrintable(read));
    QCOMPARE(read, outcome([&] { return ReadPageColors(same); }));
}

// Strings that the web platform tests' color parsing suite (css/css-color/parsing) calls valid or
// invalid values of color. A valid one is read, or refused only as a text color that no text would
// show in; where the suite's string is an sRGB function, its color is the exact one.
void CssColorTest::webPlatformTestStrings_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");

    // Written out where the strings follow no pattern: sRGB functions first, then the Lab and LCh
    // families. Many have channels out of range, such as rgb(-2 3 4), which CSS clamps and does
    // not reject.
    QStringList valid{u"rgb(none none none)"_s,
                      u"rgb(none none none / none)"_s,
                      u"rgb(128 none none)"_s,
                      u"rgb(128 none none / none)"_s,
                      u"rgb(none none none / .5)"_s,
                      u"rgb(20% none none)"_s,
                      u"rgb(20% none none / none)"_s,
                      u"rgb(none none none / 50%)"_s,
                      u"rgba(none none none)"_s,
                      u"rgba(none none none / none)"_s,
                      u"rgba(128 none none)"_s,
                      u"rgba(20% none none)"_s,
                      u"rgb(-2 3 4)"_s,
                      u"rgb(-20% 20% 40%)"_s,
                      u"rgb(257 30 40)"_s,
                      u"rgb(250% 20% 40%)"_s,
                      u"rgba(-2 3 4)"_s,
                      u"rgba(-20% 20% 40%)"_s,
                      u"rgba(257 30 40)"_s,
                      u"rgba(250% 20% 40%)"_s,
                      u"rgba(-2 3 4 / .5)"_s,
                      u"rgba(-20% 20% 40% / 50%)"_s,
                      u"rgba(257 30 40 / 50%)"_s,
                      u"rgba(250% 20% 40% / .5)"_s,
                      u"rgb(calc(infinity), 0, 0)"_s,
                      u"hsl(120 30% 50%)"_s,
                      u"hsl(120 30% 50% / 0.5)"_s,
                      u"hsl(none none none)"_s,
                      u"hsl(0 0% 0%)"_s,
                      u"hsl(none none none / none)"_s,
                      u"hsl(0 0% 0% / 0)"_s,
                      u"hsla(none none none)"_s,
                      u"hsla(0 0% 0%)"_s,
                      u"hsl(120 none none)"_s,
                      u"hsl(120 80% none)"_s,
                      u"hsl(120 none 50%)"_s,
                      u"hsl(120 100% 50% / none)"_s,
                      u"hsl(none 100% 50%)"_s,
                      u"hsl(10 100% 50%)"_s,
                      u"hsl(0 0% 49.99999%)"_s,
                      u"hsl(120 30 50)"_s,
                      u"hsl(120 30% 50)"_s,
                      u"hsl(120 30 50%)"_s,
                      u"hsl(120 none 50 / 0.5)"_s,
                      u"hsl(120 30 none)"_s,
                      u"hsl(0 -50% 40%)"_s,
                      u"hsl(30 -50% 60)"_s,
                      u"hsl(0 -50 40%)"_s,
                      u"hsl(30 -50 60)"_s,
                      u"hsl(calc(infinity) 100% 50%)"_s,
                      u"hwb(120 30% 50%)"_s,
                      u"hwb(120 30% 50% / 0.5)"_s,
                      u"hwb(none none none)"_s,
                      u"hwb(0 0% 0%)"_s,
                      u"hwb(0 0% 0% / 0)"_s,
                      u"hwb(120 none none)"_s,
                      u"hwb(120 80% none)"_s,
                      u"hwb(120 none 50%)"_s,
                      u"hwb(none 100% 50% / none)"_s,
                      u"hwb(0 100% 50% / 0)"_s,
                      u"hwb(120 30 50)"_s,
                      u"hwb(120 30% 50)"_s,
                      u"hwb(120 30 50%)"_s,
                      u"hwb(120 none 50 / 0.5)"_s,
                      u"hwb(320deg 30% 40%)"_s,
                      u"hwb(0deg 10% 50%)"_s,
                      u"hwb(120deg 10% 50%)"_s,
                      u"hwb(0 20% 100%)"_s,
                      u"lab(0 0 0)"_s,
                      u"lab(0 0 0 / 1)"_s,
                      u"lab(0 0 0 / 0.5)"_s,
                      u"lab(20 0 10/0.5)"_s,
                      u"lab(20 0 10/50%)"_s,
                      u"lab(400 0 10/50%)"_s,
                      u"lab(50 -160 160)"_s,
                      u"lab(50 -200 200)"_s,
                      u"lab(0 0 0 / -10%)"_s,
                      u"lab(0 0 0 / 110%)"_s,
                      u"lab(0 0 0 / 300%)"_s,
                      u"lab(-40 0 0)"_s,
                      u"lab(50 -20 0)"_s,
                      u"lab(50 0 -20)"_s,
                      u"lab(none none none / none)"_s,
                      u"lab(none none none)"_s,
                      u"lab(20 none none / none)"_s,
                      u"lab(0 0 0 / none)"_s,
                      u"oklab(0 0 0)"_s,
                      u"oklab(0 0 0 / 1)"_s,
                      u"oklab(0.2 0 0.1/0.5)"_s,
                      u"oklab(4 0 0.1/50%)"_s,
                      u"oklab(0.5 -1.6 1.6)"_s,
                      u"oklab(0.5 -2 2)"_s,
                      u"oklab(0 0 0 / 110%)"_s,
                      u"oklab(-0.4 0 0)"_s,
                      u"oklab(0.5 -2 0)"_s,
                      u"oklab(0.5 0 -2)"_s,
                      u"oklab(none none none)"_s,
                      u"oklab(0.2 none none / none)"_s,
                      u"lch(0 0 0deg)"_s,
                      u"lch(0 0 0deg / 1)"_s,
                      u"lch(100 230 0deg / 0.5)"_s,
                      u"lch(20 50 20deg/50%)"_s,
                      u"lch(10 20 20deg / 110%)"_s,
                      u"lch(10 20 1.28rad)"_s,
                      u"lch(10 20 380deg)"_s,
                      u"lch(10 20 -340deg)"_s,
                      u"lch(10 20 740deg)"_s,
                      u"lch(10 20 -700deg)"_s,
                      u"lch(-40 0 0)"_s,
                      u"lch(20 -20 0)"_s,
                      u"lch(10 20 20 / 110%)"_s,
                      u"lch(10 20 -700)"_s,
                      u"lch(none none none)"_s,
                      u"lch(20 none none / none)"_s,
                      u"oklch(0 0 0deg)"_s,
                      u"oklch(1 2.3 0deg / 0.5)"_s,
                      u"oklch(0.2 0.5 20deg/50%)"_s,
                      u"oklch(0.1 0.2 20deg / 110%)"_s,
                      u"oklch(0.1 0.2 1.28rad)"_s,
                      u"oklch(0.1 0.2 380deg)"_s,
                      u"oklch(0.1 0.2 -340deg)"_s,
                      u"oklch(0.1 0.2 740deg)"_s,
                      u"oklch(0.1 0.2 -700deg)"_s,
                      u"oklch(-4 0 0)"_s,
                      u"oklch(0.2 -0.2 0)"_s,
                      u"oklch(0.1 0.2 20 / 110%)"_s,
                      u"oklch(0.1 0.2 -700)"_s,
                      u"oklch(none none none)"_s,
                      u"oklch(0.2 none none / none)"_s,
                      u"lab(calc(50 * 3) calc(0.5 - 1) calc(1.5))"_s};
    // Six spaces with fourteen value lists give 84 strings. Numbers such as 200 or -160 are valid
    // in each of them, as color() does not limit its channels to 0 to 1 when parsing.
    for (const QString &space : {u"srgb"_s, u"srgb-linear"_s, u"a98-rgb"_s, u"rec2020"_s,
                                 u"prophoto-rgb"_s, u"display-p3"_s}) {
        for (const QString &values :
             {u"0% 0% 0%"_s, u"10% 10% 10%"_s, u".2 .2 25%"_s, u"0 0 0 / 1"_s, u"0% 0 0 / 0.5"_s,
              u"20% 0 10/0.5"_s, u"400% 0 10/50%"_s, u"50% -160 160"_s, u"0 0 0 / 110%"_s,
              u"200 200 200 / 200"_s, u"-200 -200 -200"_s, u"200% 200% 200%"_s, u"none none none"_s,
              u"10% none none / none"_s})
            valid << u"color(%1 %2)"_s.arg(space, values);
    }
    // The XYZ names get a list of their own, 27 strings in all, with negative values and values
    // above 1 that have to be read too.
    for (const QString &space : {u"xyz"_s, u"xyz-d50"_s, u"xyz-d65"_s}) {
        for (const QString &values :
             {u"0 0 0"_s, u"1 1 1 / 1"_s, u"-1 -1 -1"_s, u"10 10 10"_s, u".2 .2 .25"_s,
              u".20 0 10/50%"_s, u"0 0 0 / 300%"_s, u"none none none"_s, u"0 0 0 / none"_s})
            valid << u"color(%1 %2)"_s.arg(space, values);
    }
    // The string goes in through %s, since addRow formats like printf and percent signs in the
    // text would otherwise be taken for placeholders.
    for (const QString &text : valid)
        QTest::addRow("valid %s", qPrintable(text)) << text << true;

    // Near misses of accepted forms: 123 lacks the #, #12 and #123456789 have a wrong number of
    // digits, and hwba() does not exist although rgba() and hsla() do.
    QStringList invalid{u"auto"_s,
                        u"123"_s,
                        u"#12"_s,
                        u"#123456789"_s,
                        u"rgb"_s,
                        u"rgb(1)"_s,
                        u"rgb(1,2,3,4,5)"_s,
                        u"hsla(1,2,3,4,5)"_s,
                        u"rgb(10%, 20, 30%)"_s,
                        u"rgba(-2, 300, 400%, -0.5)"_s,
                        u"hwba(120 30% 50%)"_s,
                        u"hwba(120 30% 50% / 0.5)"_s};
    // Each list has four values without a slash, where the fourth cannot be an alpha, or an angle
    // where a channel belongs.
    for (const QString &space : {u"srgb"_s, u"srgb-linear"_s, u"a98-rgb"_s, u"rec2020"_s,
                                 u"prophoto-rgb"_s, u"xyz"_s, u"xyz-d50"_s, u"xyz-d65"_s}) {
        for (const QString &values : {u"0 0 0 0"_s, u"0deg 0% 0"_s, u"0% 0 0 1"_s, u"0% 0 0 10%"_s,
                                      u"0% 0 0deg"_s, u"0% 0% 0deg"_s, u"40% 0 0deg"_s})
            invalid << u"color(%1 %2)"_s.arg(space, values);
    }
    for (const QString &space : {u"lab"_s, u"oklab"_s}) {
        for (const QString &values :
             {u"0% 0 0 1"_s, u"0% 0 0 10%"_s, u"0% 0 0deg"_s, u"0% 0% 0deg"_s, u"40% 0 0deg"_s})
            invalid << u"%1(%2)"_s.arg(space, values);
        // Lab and OKLab are functions of their own; color() takes RGB and XYZ spaces and must not
        // accept these names.
        invalid << u"color(%1 20% 0 10 / 50%)"_s.arg(space);
    }
    for (const QString &space : {u"lch"_s, u"oklch"_s})
        invalid << u"%1(20% 10 10deg 10)"_s.arg(space) << u"%1(20% 10 10deg 10 / 0.5)"_s.arg(space)
                << u"color(%1 20% 0 10 / 50%)"_s.arg(space);
    // Relative colors whose values are of the wrong type or name no channel. (rgba() and hsla()
    // take the relative form too, as the suite's valid strings now have it.)
    invalid << u"rgb(from rebeccapurple r 10deg 10)"_s << u"rgb(from rebeccapurple r 10 10deg)"_s
            << u"rgb(from rebeccapurple 10deg g b)"_s
            << u"rgb(from rgb(10%, 20%, 30%, 40%) r 10deg 10)"_s
            << u"rgb(from rgb(10%, 20%, 30%, 40%) r 10 10deg)"_s
            << u"rgb(from rgb(10%, 20%, 30%, 40%) 10deg g b)"_s
            << u"rgb(from rebeccapurple red g b)"_s << u"rgb(from rebeccapurple l g b)"_s
            << u"rgb(from rebeccapurple h g b)"_s << u"hsl(from rebeccapurple 10% s l)"_s
            << u"hsl(from rgb(10%, 20%, 30%, 40%) 10% s l)"_s
            << u"hsl(from rebeccapurple hue s l)"_s << u"hsl(from rebeccapurple x s l)"_s
            << u"hsl(from rebeccapurple h g b)"_s << u"hwb(from rebeccapurple 10% w b)"_s
            << u"hwb(from rgb(10%, 20%, 30%, 40%) 10% w b)"_s
            << u"hwb(from rebeccapurple hue w b)"_s << u"hwb(from rebeccapurple x w b)"_s
            << u"hwb(from rebeccapurple h g b)"_s;
    // arg() replaces each %1 in a form, so the outer function and the color it starts from are
    // written in the same space.
    for (const QString &space : {u"lab"_s, u"oklab"_s}) {
        for (const QString &form :
             {u"%1(from %1(.25 20 50) l 10deg 10)"_s, u"%1(from %1(.25 20 50) l 10 10deg)"_s,
              u"%1(from %1(.25 20 50) 10deg a b)"_s, u"%1(from %1(.25 20 50 / 40%) l 10deg 10)"_s,
              u"%1(from %1(.25 20 50 / 40%) l 10 10deg)"_s,
              u"%1(from %1(.25 20 50 / 40%) 10deg a b)"_s,
              u"%1(from %1(.25 20 50) lightness a b)"_s, u"%1(from %1(.25 20 50) x a b)"_s,
              u"%1(from %1(.25 20 50) h g b)"_s})
            invalid << form.arg(space);
    }
    for (const QString &space : {u"lch"_s, u"oklch"_s}) {
        for (const QString &form :
             {u"%1(from %1(.70 45 30) l 10deg h)"_s, u"%1(from %1(.70 45 30) l c 10%)"_s,
              u"%1(from %1(.70 45 30) 10deg c h)"_s, u"%1(from %1(.70 45 30 / 40%) l 10deg h)"_s,
              u"%1(from %1(.70 45 30 / 40%) l c 10%)"_s,
              u"%1(from %1(.70 45 30 / 40%) 10deg c h)"_s,
              u"%1(from %1(.70 45 30) lightness c h)"_s, u"%1(from %1(.70 45 30) x c h)"_s,
              u"%1(from %1(.70 45 30) l g b)"_s})
            invalid << form.arg(space);
    }
    // Both %1 get the same space, so the channel names r, g and b fit it, and the one wrong value
    // in each list is the sole reason to refuse.
    for (const QString &space : {u"srgb"_s, u"srgb-linear"_s, u"a98-rgb"_s, u"rec2020"_s,
                                 u"prophoto-rgb"_s, u"display-p3"_s}) {
        for (const QString &values : {u"10deg g b"_s, u"r 10deg b"_s, u"r g 10deg"_s,
                                      u"r g b / 10deg"_s, u"red g b"_s, u"x g b"_s, u"l g b"_s})
            invalid << u"color(from color(%1 0.7 0.5 0.3) %1 %2)"_s.arg(space, values);
        // x, y and z are channel names, but of the XYZ spaces; which names are known depends on
        // the space that is being written. The XYZ loop below tries r, g and b the other way
        // round.
        invalid << u"color(from red %1 x y z)"_s.arg(space);
    }
    for (const QString &space : {u"xyz"_s, u"xyz-d50"_s, u"xyz-d65"_s}) {
        for (const QString &values : {u"10deg y z"_s, u"x 10deg z"_s, u"x y 10deg"_s,
                                      u"x y z / 10deg"_s, u"red y"_s, u"r y z"_s, u"l y z"_s})
            invalid << u"color(from color(%1 7 -20.5 100) %1 %2)"_s.arg(space, values);
        invalid << u"color(from red %1 r g b)"_s.arg(space);
    }
    for (const QString &text : invalid)
        QTest::addRow("invalid %s", qPrintable(text)) << text << false;
}

void CssColorTest::webPlatformTestStrings()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);

    const QString read = outcome([&] { return ReadPageColors(text); });
    if (!valid) {
        // The end of the message is compared because longer strings are quoted cut short. It also
        // shows that the string was refused as a bad color and not, say, for depending on the
        // page.
        QVERIFY2(read.endsWith(u"is not a color code."), qPrintable(read));
        return;
    }
    // A wholly transparent color is no text color, and is refused as one.
    const bool invisible = read.endsWith(u"is wholly transparent: no text would show in it.");
    QVERIFY2(read.startsWith(u"chosen #") || invisible, qPrintable(read));
    // The oracle answers for the strings it can work out, the sRGB functions, and the other valid
    // strings are checked for being read at all. An invisible color is left out, as read then
    // holds a message and no code.
    if (const auto exact = oracle::srgbColor(text.toStdString()); exact && !invisible)
        QCOMPARE(read, u"chosen "_s + code({(*exact)[0], (*exact)[1], (*exact)[2]}));
}

void CssColorTest::runawayTextIsRefused_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("reason");

    // A reader that calls itself for each brace would run out of stack here; it has to give up at
    // some depth and return a refusal.
    QTest::newRow("rules nested beyond any page")
        << QString(100'000, u'{') + u"color: red"_s + QString(100'000, u'}')
        << u"is not a color code."_s;
    // Each step doubles the tokens of the one before, so --v30 would hold about a thousand million
    // copies of the color, and --v20 already passes a million. The limit has to act while
    // variables are put in, not on the finished text.
    QString doubling = u"--v0: #336699;"_s;
    for (int i = 1; i <= 30; ++i)
        doubling += u" --v%1: var(--v%2) var(--v%2);"_s.arg(i).arg(i - 1);
    QTest::newRow("variables that double at every step")
        << doubling + u" color: var(--v30)"_s
        << u"makes more than a million tokens once its variables are put in."_s;
    // One level deep and without doubling: 1000 zeros used 2000 times make two million tokens, so
    // size has to be counted apart from depth.
    QTest::newRow("many uses of a long variable")
        << u"--long: "_s + u"0 "_s.repeated(1000) + u"; color: "_s +
               u"var(--long) "_s.repeated(2000)
        << u"makes more than a million tokens once its variables are put in."_s;
    // Each variable uses the one before it once, so the text does not grow and depth alone can
    // stop it. 32 levels are accepted in reading_data, 100 are not.
    QString chain = u"--v0: #336699;"_s;
    for (int i = 1; i <= 100; ++i)
        chain += u" --v%1: var(--v%2);"_s.arg(i).arg(i - 1);
    QTest::newRow("variables nested beyond any page")
        << chain + u" color: var(--v100)"_s << u"nests its variables too deeply."_s;
    // --a is not defined, so each fallback has to be opened to find the next one. The depth limit
    // has to hold for fallbacks as well as for definitions.
    QTest::newRow("fallbacks nested beyond any page")
        << u"color: "_s + u"var(--a, "_s.repeated(10'000) + u"red"_s + QString(10'000, u')')
        << u"nests its variables too deeply."_s;
}

// Text that would take without end to read, or nest deeper than the stack goes, is refused.
void CssColorTest::runawayTextIsRefused()
{
    QFETCH(QString, text);
    QFETCH(QString, reason);

    // The messages quote the input cut short, so the ending, which gives the reason, is what is
    // compared.
    const QString message = outcome([&] { return ReadPageColors(text); });
    QVERIFY2(message.endsWith(reason), qPrintable(message));
}

void CssColorTest::namedColorsAreTheCssOnes()
{
    // Qt knows the SVG names, and "transparent", which names no page color.
    const QStringList svgNames = QColor::colorNames();
    // 147 SVG names and transparent. Should Qt's list change, this fails before the loop quietly
    // covers other names.
    QCOMPARE(svgNames.size(), 148);
    for (const QString &name : svgNames) {
        const QColor qt = QColor::fromString(name);
        // Looked up in capitals although Qt lists the names in lower case, so each row also checks
        // that case is ignored.
        const std::optional<ScreenColor> read = ReadCssColor(name.toUpper());
        QVERIFY2(read, qPrintable(name));
        QCOMPARE(read->opaque(), qt.alpha() == 255);
        // For transparent the alpha alone is compared, as its channels show nowhere. Qt writes its
        // codes in lower case, hence toUpper().
        if (read->opaque())
            QCOMPARE(code(read->rgb()), qt.name().toUpper());
    }
    // Added by CSS after SVG.
    QCOMPARE(code(ReadCssColor(u"rebeccapurple")->rgb()), u"#663399"_s);
}

// Random colors, written in every form with random case and blanks, read back as the same color.
void CssColorTest::everyFormReadsBack()
{
    // The seed is fixed, so a failing color turns up again when the test is repeated.
    QRandomGenerator random(20261215);
    const auto pick = [&](int count) { return int(random.bounded(count)); };
    // Nothing, one or two of the same character, a blank or a tab. Being empty at times, it also
    // tries the forms with no space at all.
    const auto blank = [&] { return QString(pick(3), pick(2) ? u' ' : u'\t'); };
    // Decides letter by letter, so names, units, hex digits and function names all come out in
    // mixed case.
    const auto randomCase = [&](QString text) {
        for (QChar &c : text)
            c = pick(2) ? c.toUpper() : c.toLower();
        return text;
    };
    for (int i = 0; i < 2000; ++i) {
        const RGBComponents color{pick(256), pick(256), pick(256)};
        const auto [r, g, b] = color;
        const Cylindrical c = cylindrical(color);
        // 2.55 is a hundredth of 255, so 51 gives 20. Six decimals are off by at most half a
        // millionth of a percent, which moves a channel by about 0.0000013, far too little to
        // reach the next level.
        const auto percent = [](int channel) { return QString::number(channel / 2.55, 'f', 6); };
        // Linear light and OKLab by the published formulas, written apart from the reader.
        const auto linearOf = [](int channel) {
            const double v = channel / 255.0;
            return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        const Triple linear{linearOf(r), linearOf(g), linearOf(b)};
        // The tests of the color spaces hold this function against published figures, so it can
        // serve here to write the oklab() and oklch() forms.
        const Triple lab = OklabFromLinearSrgb(linear);
        const QString comma = blank() + u',' + blank();
        // Fourteen spellings of one color. All are opaque, so no paint over white gets between the
        // color and its code, and all carry enough decimals that each channel rounds back to where
        // it started. atan2 gives hues from -180 to 180, so oklch() gets negative ones too; for a
        // gray the hue hardly matters, as the chroma is next to nothing.
        const QStringList forms{
            u"#%1"_s.arg(code(color).mid(1)),
            code(color).mid(1),
            u"#%1FF"_s.arg(code(color).mid(1)),
            u"rgb(%1%2%3%4%5)"_s.arg(r).arg(comma).arg(g).arg(comma).arg(b),
            u"rgba(%1 %2 %3%4/%5)"_s.arg(r).arg(g).arg(b).arg(blank(), blank() + u"100%"_s),
            u"rgb(%1%,%2%,%3%)"_s.arg(percent(r), percent(g), percent(b)),
            u"hsl(%1deg %2% %3%)"_s.arg(c.hue, 0, 'f', 9)
                .arg(c.saturation, 0, 'f', 9)
                .arg(c.lightness, 0, 'f', 9),
            u"hsla(%1turn, %2%, %3%, 1)"_s.arg(c.hue / 360, 0, 'f', 12)
                .arg(c.saturation, 0, 'f', 9)
                .arg(c.lightness, 0, 'f', 9),
            u"hwb(%1 %2% %3% / 1)"_s.arg(c.hue, 0, 'f', 9)
                .arg(c.whiteness, 0, 'f', 9)
                .arg(c.blackness, 0, 'f', 9),
            u"color: %1 !important;"_s.arg(code(color)),
            u"color(srgb %1 %2 %3)"_s.arg(r / 255.0, 0, 'f', 9)
                .arg(g / 255.0, 0, 'f', 9)
                .arg(b / 255.0, 0, 'f', 9),
            u"color(srgb-linear %1 %2 %3)"_s.arg(linear[0], 0, 'f', 12)
                .arg(linear[1], 0, 'f', 12)
                .arg(linear[2], 0, 'f', 12),
            u"oklab(%1 %2 %3)"_s.arg(lab[0], 0, 'f', 9)
                .arg(lab[1], 0, 'f', 9)
                .arg(lab[2], 0, 'f', 9),
            u"oklch(%1% %2 %3deg)"_s.arg(lab[0] * 100, 0, 'f', 9)
                .arg(std::hypot(lab[1], lab[2]), 0, 'f', 9)
                .arg(std::atan2(lab[2], lab[1]) * 180 / M_PI, 0, 'f', 9),
        };
        for (const QString &form : forms) {
            const QString text = blank() + randomCase(form) + blank();
            // The colon sets the one declaration apart from the forms that start with color(. The
            // prefix is looked for in form, since text has blanks in front and its case changed.
            QCOMPARE(outcome([&] { return ReadPageColors(text); }),
                     (form.startsWith(u"color:") ? u"text "_s : u"chosen "_s) + code(color));
        }
    }
}

void CssColorTest::pastedData_data()
{
    // An invalid QVariant stands for no color data; hasText is a column of its own because an
    // empty text is not the same as none.
    QTest::addColumn<QVariant>("color");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("hasText");
    QTest::addColumn<QString>("result");

    // The text is white and the color data is not, so the result shows which of the two was read.
    QTest::newRow("color data before text")
        << QVariant(QColor(1, 2, 3)) << u"#FFFFFF"_s << true << u"chosen #010203"_s;
    // 128/255 of #010203 over white: 127.5, 128 and 128.5, rounded once, halves up.
    QTest::newRow("translucent color data, painted over white")
        << QVariant(QColor(1, 2, 3, 128)) << QString() << false << u"chosen #808081"_s;
    QTest::newRow("text alone") << QVariant() << u"color: #040506"_s << true << u"text #040506"_s;
    // The clipboard does hold text, if an empty one, so the message is that of a bad color and not
    // that of missing text.
    QTest::newRow("empty text") << QVariant() << QString() << true << u"'' is not a color code."_s;
    QTest::newRow("neither text nor color, as with an image")
        << QVariant() << QString() << false << u"The clipboard holds no text."_s;
}

void CssColorTest::pastedData()
{
    QFETCH(QVariant, color);
    QFETCH(QString, text);
    QFETCH(bool, hasText);
    QFETCH(QString, result);

    QMimeData data;
    if (color.isValid())
        data.setColorData(color);
    // Without text the data gets an image, so that it is not empty. The row with a translucent
    // color has one beside its color data, and the color still has to be found.
    if (hasText)
        data.setText(text);
    else
        data.setImageData(QImage(2, 2, QImage::Format_RGB32));
    QCOMPARE(outcome([&] { return ReadPastedColors(&data); }), result);
    // The optional has to be empty for exactly those rows that are refused. A refusal is known by
    // how its message starts, with a quote or with The, so a row with another kind of message
    // needs a further case here.
    QCOMPARE(ColorsFromMimeData(&data).has_value(),
             !result.startsWith(u'\'') && !result.startsWith(u"The"));
}

void CssColorTest::quotedInputIsShort_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("quoted");

    // Forty is the last length that is kept whole; one more character costs the end and adds the
    // ellipsis.
    QTest::newRow("forty characters are quoted whole") << QString(40, u'x') << QString(40, u'x');
    QTest::newRow("more are cut to forty") << QString(41, u'x') << QString(40, u'x') + u"…"_s;
    // Each emoji takes two UTF-16 units, so a cut after 40 units would keep half of the first. The
    // cut moves back to 39.
    QTest::newRow("never half a character")
        << QString(39, u'x') + u"😀😀"_s << QString(39, u'x') + u"…"_s;
}

void CssColorTest::quotedInputIsShort()
{
    QFETCH(QString, text);
    QFETCH(QString, quoted);

    // Checked alone first, then within a refusal. There the # takes up one of the forty places, so
    // 40 letters that were quoted whole are now cut, and the expected quote is made from the
    // longer text.
    QCOMPARE(QuotedInput(text), quoted);
    // A refusal quotes its text so.
    QCOMPARE(outcome([&] { return ReadPageColors(u"#"_s + text); }),
             u"'%1' is not a color code."_s.arg(QuotedInput(u"#"_s + text)));
}

void CssColorTest::copiedDataCarriesCodeAndColor()
{
    // ColorMimeData hands over a plain pointer, and the unique_ptr deletes it even when a
    // comparison returns early.
    const std::unique_ptr<QMimeData> data(ColorMimeData({10, 171, 255}));
    QCOMPARE(data->text(), "#0AABFF");
    QCOMPARE(qvariant_cast<QColor>(data->colorData()), QColor(10, 171, 255));
    // The order counts in this comparison: text comes before color. A format added to the copied
    // data fails the test until it is listed here.
    QCOMPARE(data->formats(), QStringList({u"text/plain"_s, u"application/x-color"_s}));
}

// Makes a main() with a QCoreApplication, so the tests run without a display; QColor, QImage and
// QMimeData do not need a window system. The class is declared in a .cpp, so the moc output has to
// be included after it.
QTEST_GUILESS_MAIN(CssColorTest)
#include "tst_csscolor.moc"
