#include "csscolor.h"

#include "colorspaces.h"
#include "conversions.h"
#include "csscolornames.h"
#include "rational.h"

#include <QHash>
#include <QList>

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace Qt::StringLiterals;

namespace {
bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

QStringView trimmed(QStringView text, bool (*outer)(QChar))
{
    while (!text.isEmpty() && outer(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && outer(text.back()))
        text.chop(1);
    return text;
}

QStringView trimBlanks(QStringView text)
{
    return trimmed(text, isBlank);
}

// The words of a text, between blanks.
QList<QStringView> words(QStringView text)
{
    QList<QStringView> found;
    for (qsizetype i = 0; i < text.size();) {
        if (isBlank(text[i])) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        while (i < text.size() && !isBlank(text[i]))
            ++i;
        found << text.sliced(start, i - start);
    }
    return found;
}

// CSS keywords are ASCII: only A to Z are folded, so that no other letter passes for one of them.
QString asciiLower(QStringView text)
{
    QString lower = text.toString();
    for (QChar &c : lower)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    return lower;
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// A CSS number as written, "-1.5", ".5e2": its significant digits and the power of ten that
// scales them, so that it compares exactly with a whole number, and its value as a double.
struct Number
{
    bool negative = false;
    QString digits; // without leading or trailing zeros; empty for zero
    qint64 exponent = 0;
    double value = 0;

    // Whether the number is below, at or above a positive whole number, digit by digit: a double
    // would take 0.99999999999999999 for 1.
    int compareWith(QStringView whole) const
    {
        if (negative && !digits.isEmpty())
            return -1;
        if (digits.isEmpty())
            return -1;
        // Where the first digit stands: 1 for units, 2 for tens, 0 for tenths.
        const qint64 place = digits.size() + exponent;
        if (place != whole.size())
            return place < whole.size() ? -1 : 1;
        // Digit by digit, the shorter one going on in zeros.
        for (qsizetype i = 0; i < std::max(digits.size(), whole.size()); ++i) {
            const QChar mine = i < digits.size() ? digits[i] : u'0';
            const QChar theirs = i < whole.size() ? whole[i] : u'0';
            if (mine != theirs)
                return mine < theirs ? -1 : 1;
        }
        return 0;
    }
};

// A number at the start of a token, and where it ends: "+.5e-3", "12", "1.5".
std::optional<Number> readNumber(QStringView token, qsizetype &end)
{
    Number number;
    qsizetype i = 0;
    if (i < token.size() && (token[i] == u'+' || token[i] == u'-'))
        number.negative = token[i++] == u'-';
    QString mantissa;
    qint64 fractionDigits = 0;
    for (; i < token.size() && isDigit(token[i]); ++i)
        mantissa += token[i];
    if (i + 1 < token.size() && token[i] == u'.' && isDigit(token[i + 1])) {
        for (++i; i < token.size() && isDigit(token[i]); ++i, ++fractionDigits)
            mantissa += token[i];
    }
    if (mantissa.isEmpty())
        return std::nullopt;
    qint64 exponent = 0;
    if (i + 1 < token.size() && (token[i] == u'e' || token[i] == u'E')) {
        qsizetype j = i + 1;
        bool negativeExponent = false;
        if (token[j] == u'+' || token[j] == u'-')
            negativeExponent = token[j++] == u'-';
        if (j < token.size() && isDigit(token[j])) {
            for (; j < token.size() && isDigit(token[j]); ++j)
                exponent = std::min<qint64>(exponent * 10 + token[j].digitValue(), 1'000'000'000);
            if (negativeExponent)
                exponent = -exponent;
            i = j;
        }
    }
    end = i;
    number.value = token.first(i).toDouble();
    while (mantissa.startsWith(u'0'))
        mantissa.remove(0, 1);
    qint64 trailing = 0;
    while (mantissa.endsWith(u'0')) {
        mantissa.chop(1);
        ++trailing;
    }
    number.digits = mantissa;
    number.exponent = exponent - fractionDigits + trailing;
    return number;
}

// A CSS number and its unit, as in "-1.5", ".5turn", "40%" or "2e1deg".
struct Quantity
{
    Number number;
    QStringView unit;
};

std::optional<Quantity> readQuantity(QStringView token)
{
    qsizetype end = 0;
    const std::optional<Number> number = readNumber(token, end);
    if (!number)
        return std::nullopt;
    return Quantity{*number, token.sliced(end)};
}

// A value of a color function: a quantity, or "none", which stands for zero.
struct Argument
{
    std::optional<Quantity> quantity;
    bool none = false;
    bool isPercentage() const { return quantity && quantity->unit == u"%"; }
    bool isNumber() const { return quantity && quantity->unit.isEmpty(); }
};

std::optional<Argument> readArgument(QStringView token, bool noneAllowed)
{
    if (noneAllowed && asciiLower(token) == u"none")
        return Argument{std::nullopt, true};
    const std::optional<Quantity> quantity = readQuantity(token);
    if (!quantity)
        return std::nullopt;
    return Argument{quantity, false};
}

// The exact value of an argument, or nothing for one with more digits than can be held.
std::optional<Rational> exactly(const Argument &argument)
{
    if (argument.none)
        return Rational(0);
    const Number &number = argument.quantity->number;
    return Rational::fromDecimal(number.negative, number.digits, number.exponent);
}

// A channel of rgb(), 0 to 255, from a number or a percentage of 255, clamped.
std::optional<Rational> channelOf(const Argument &argument)
{
    const bool percentage = argument.isPercentage();
    if (!argument.none && !percentage && !argument.isNumber())
        return std::nullopt;
    if (!argument.none) {
        const Number &number = argument.quantity->number;
        if (number.compareWith(percentage ? u"100" : u"255") >= 0)
            return Rational(255);
        if (number.negative)
            return Rational(0);
    }
    const std::optional<Rational> value = exactly(argument);
    if (!value)
        return std::nullopt;
    return percentage ? *value * Rational(255) / Rational(100) : *value;
}

// Saturation, lightness, whiteness, blackness: a percentage, or a number that counts as one, as a
// fraction.
std::optional<Rational> fractionOf(const Argument &argument, bool numberAllowed)
{
    if (!argument.none && !argument.isPercentage() && !(numberAllowed && argument.isNumber()))
        return std::nullopt;
    const std::optional<Rational> value = exactly(argument);
    if (!value)
        return std::nullopt;
    return *value / Rational(100);
}

// A hue in degrees from 0 up to 360, from any angle, or from a number, which counts degrees. Only
// radians need pi, and so a double; a hue that cannot be held exactly has no place on the circle
// that can be told.
std::optional<Rational> hueOf(const Argument &argument)
{
    if (argument.none)
        return Rational(0);
    const QString unit = asciiLower(argument.quantity->unit);
    std::optional<Rational> degrees;
    if (unit == u"rad") {
        const double value =
            std::fmod(argument.quantity->number.value * 180 / std::numbers::pi, 360);
        degrees = Rational::fromDouble(value);
    } else if (unit.isEmpty() || unit == u"deg" || unit == u"grad" || unit == u"turn") {
        degrees = exactly(argument);
        if (degrees && unit == u"grad")
            degrees = *degrees * Rational(9) / Rational(10);
        else if (degrees && unit == u"turn")
            degrees = *degrees * Rational(360);
    }
    if (!degrees)
        return std::nullopt;
    return *degrees - Rational(360) * Rational::whole((*degrees / Rational(360)).floor());
}

// Whether an alpha, clamped to 0 to 1, or 0% to 100%, is opaque: only 1, 100% or more is, exactly.
std::optional<bool> opaqueOf(const Argument &argument)
{
    if (argument.none)
        return false;
    if (argument.isNumber())
        return argument.quantity->number.compareWith(u"1") >= 0;
    if (argument.isPercentage())
        return argument.quantity->number.compareWith(u"100") >= 0;
    return std::nullopt;
}

// The three values of a color function and its alpha, if any, in either of CSS's two forms: the
// legacy one, "a, b, c[, alpha]", without "none", or the modern one, "a b c[ / alpha]".
struct Arguments
{
    std::array<Argument, 3> values;
    std::optional<Argument> alpha;
    bool legacy = false;
};

std::optional<Arguments> splitArguments(QStringView inside, bool legacyAllowed)
{
    QList<QStringView> parts;
    Arguments arguments;
    arguments.legacy = inside.contains(u',');
    if (arguments.legacy) {
        if (!legacyAllowed)
            return std::nullopt;
        parts = inside.split(u',');
        if (parts.size() != 3 && parts.size() != 4)
            return std::nullopt;
    } else {
        const QList<QStringView> halves = inside.split(u'/');
        if (halves.size() > 2)
            return std::nullopt;
        parts = words(halves[0]);
        if (parts.size() != 3)
            return std::nullopt;
        if (halves.size() == 2)
            parts << halves[1];
    }
    // Each part is one word: "1 0" is no number.
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QList<QStringView> word = words(parts[i]);
        if (word.size() != 1)
            return std::nullopt;
        const std::optional<Argument> argument = readArgument(word[0], !arguments.legacy);
        if (!argument)
            return std::nullopt;
        if (i < 3)
            arguments.values[i] = *argument;
        else
            arguments.alpha = argument;
    }
    return arguments;
}

using RationalRgb = std::array<Rational, 3>;

// Fractions of full intensity, clipped to the sRGB range and rounded to 8-bit channels, halves up.
RGBComponents toComponents(const RationalRgb &fractions)
{
    RGBComponents rgb{};
    for (int i = 0; i < 3; ++i)
        rgb[i] = int((std::clamp(fractions[i], Rational(0), Rational(1)) * Rational(255))
                         .roundHalfUp()
                         .toInt64());
    return rgb;
}

// As CSS Color 4 converts them, in exact fractions.
RationalRgb hslToRgb(const Rational &hue, const Rational &saturation, const Rational &lightness)
{
    const auto f = [&](int n) {
        Rational k = Rational(n) + hue / Rational(30);
        if (k >= Rational(12))
            k = k - Rational(12);
        const Rational a = saturation * std::min(lightness, Rational(1) - lightness);
        const Rational m =
            std::max(Rational(-1), std::min({k - Rational(3), Rational(9) - k, Rational(1)}));
        return lightness - a * m;
    };
    return {f(0), f(8), f(4)};
}

RationalRgb hwbToRgb(const Rational &hue, const Rational &white, const Rational &black)
{
    if (white + black >= Rational(1)) {
        const Rational gray = white / (white + black);
        return {gray, gray, gray};
    }
    RationalRgb rgb = hslToRgb(hue, Rational(1), Rational(1) / Rational(2));
    for (Rational &channel : rgb)
        channel = channel * (Rational(1) - white - black) + white;
    return rgb;
}

// A color as opaque as the arguments' alpha says, its channels still to be found; nothing for an
// alpha that is no alpha.
std::optional<CssColor> withAlphaOf(const Arguments &arguments)
{
    CssColor color;
    if (arguments.alpha) {
        const std::optional<bool> opaque = opaqueOf(*arguments.alpha);
        if (!opaque)
            return std::nullopt;
        color.opaque = *opaque;
    }
    return color;
}

// The spaces beyond sRGB, worked out in double precision. Each component is a number, a
// percentage of its reference range (not in XYZ), or none; lightness is clamped to its range and
// chroma to no less than zero, as CSS clamps them.
std::optional<CssColor> readSpace(ColorSpace space, QStringView inside)
{
    const std::optional<Arguments> arguments = splitArguments(inside, false);
    if (!arguments)
        return std::nullopt;
    std::optional<CssColor> color = withAlphaOf(*arguments);
    if (!color)
        return std::nullopt;
    // sRGB itself is worked out exactly, as rgb() is.
    if (space == ColorSpace::Srgb) {
        RationalRgb fractions;
        for (int i = 0; i < 3; ++i) {
            const Argument &argument = arguments->values[i];
            if (!argument.none && !argument.isNumber() && !argument.isPercentage())
                return std::nullopt;
            const std::optional<Rational> value = exactly(argument);
            if (!value)
                return std::nullopt;
            fractions[i] = argument.isPercentage() ? *value / Rational(100) : *value;
        }
        color->rgb = toComponents(fractions);
        return color;
    }
    const bool lab = space == ColorSpace::Lab || space == ColorSpace::Lch;
    const bool oklab = space == ColorSpace::Oklab || space == ColorSpace::Oklch;
    const bool polar = space == ColorSpace::Lch || space == ColorSpace::Oklch;
    // What 100% stands for, component by component.
    const Triple reference = space == ColorSpace::Lab     ? Triple{100, 125, 125}
                             : space == ColorSpace::Lch   ? Triple{100, 150, 0}
                             : space == ColorSpace::Oklab ? Triple{1, 0.4, 0.4}
                             : space == ColorSpace::Oklch ? Triple{1, 0.4, 0}
                                                          : Triple{1, 1, 1};
    Triple coordinates{};
    for (int i = 0; i < 3; ++i) {
        const Argument &argument = arguments->values[i];
        if (argument.none)
            continue;
        const double value = argument.quantity->number.value;
        if (polar && i == 2) {
            const QString unit = asciiLower(argument.quantity->unit);
            const double degrees = unit == u"grad"  ? value * 0.9
                                   : unit == u"rad" ? value * 180 / std::numbers::pi
                                   : unit == u"turn"
                                       ? value * 360
                                       : (unit.isEmpty() || unit == u"deg" ? value : NAN);
            coordinates[i] = std::fmod(degrees, 360);
        } else if (argument.isNumber()) {
            coordinates[i] = value;
        } else if (argument.isPercentage() && space != ColorSpace::XyzD50 &&
                   space != ColorSpace::XyzD65) {
            coordinates[i] = value / 100 * reference[i];
        } else {
            return std::nullopt;
        }
        if (!std::isfinite(coordinates[i]))
            return std::nullopt;
    }
    if (lab)
        coordinates[0] = std::clamp(coordinates[0], 0.0, 100.0);
    if (oklab)
        coordinates[0] = std::clamp(coordinates[0], 0.0, 1.0);
    if (polar)
        coordinates[1] = std::max(coordinates[1], 0.0);
    const Triple srgb = SrgbInGamut(space, coordinates);
    for (int i = 0; i < 3; ++i)
        color->rgb[i] = int(std::floor(srgb[i] * 255 + 0.5));
    return color;
}

// color(): the space's name, then its three components.
std::optional<CssColor> readColorFunction(QStringView inside)
{
    static const std::array<std::pair<QStringView, ColorSpace>, 9> spaces{{
        {u"srgb", ColorSpace::Srgb},
        {u"srgb-linear", ColorSpace::SrgbLinear},
        {u"display-p3", ColorSpace::DisplayP3},
        {u"a98-rgb", ColorSpace::A98Rgb},
        {u"prophoto-rgb", ColorSpace::ProphotoRgb},
        {u"rec2020", ColorSpace::Rec2020},
        {u"xyz", ColorSpace::XyzD65},
        {u"xyz-d50", ColorSpace::XyzD50},
        {u"xyz-d65", ColorSpace::XyzD65},
    }};
    const QStringView rest = trimBlanks(inside);
    qsizetype end = 0;
    while (end < rest.size() && !isBlank(rest[end]))
        ++end;
    for (const auto &[name, space] : spaces)
        if (rest.first(end) == name)
            return readSpace(space, rest.sliced(end));
    return std::nullopt;
}

std::optional<CssColor> readFunction(QStringView name, QStringView inside)
{
    if (name == u"lab")
        return readSpace(ColorSpace::Lab, inside);
    if (name == u"lch")
        return readSpace(ColorSpace::Lch, inside);
    if (name == u"oklab")
        return readSpace(ColorSpace::Oklab, inside);
    if (name == u"oklch")
        return readSpace(ColorSpace::Oklch, inside);
    if (name == u"color")
        return readColorFunction(inside);
    const bool rgb = name == u"rgb" || name == u"rgba";
    const bool hsl = name == u"hsl" || name == u"hsla";
    const bool hwb = name == u"hwb";
    if (!rgb && !hsl && !hwb)
        return std::nullopt;
    const std::optional<Arguments> arguments = splitArguments(inside, !hwb);
    if (!arguments)
        return std::nullopt;
    std::optional<CssColor> color = withAlphaOf(*arguments);
    if (!color)
        return std::nullopt;
    const auto &[first, second, third] = arguments->values;
    if (rgb) {
        // The legacy form takes three numbers or three percentages, not a mixture.
        if (arguments->legacy && (first.isPercentage() != second.isPercentage() ||
                                  first.isPercentage() != third.isPercentage()))
            return std::nullopt;
        const std::optional<Rational> r = channelOf(first), g = channelOf(second),
                                      b = channelOf(third);
        if (!r || !g || !b)
            return std::nullopt;
        color->rgb = toComponents({*r / Rational(255), *g / Rational(255), *b / Rational(255)});
        return color;
    }
    const std::optional<Rational> hue = hueOf(first);
    const std::optional<Rational> x = fractionOf(second, !arguments->legacy),
                                  y = fractionOf(third, !arguments->legacy);
    if (!hue || !x || !y)
        return std::nullopt;
    // A saturation below zero counts as none at all.
    color->rgb =
        toComponents(hsl ? hslToRgb(*hue, std::max(*x, Rational(0)), *y) : hwbToRgb(*hue, *x, *y));
    return color;
}

// Three or six digits of color, each of three then counting twice ("#F80" is "#FF8800"), and with
// four or eight, an alpha last.
std::optional<CssColor> readHex(QStringView digits)
{
    const qsizetype size = digits.size();
    if (size != 3 && size != 4 && size != 6 && size != 8)
        return std::nullopt;
    const qsizetype width = size <= 4 ? 1 : 2;
    std::array<int, 4> values{0, 0, 0, 255};
    for (qsizetype i = 0; i < size / width; ++i) {
        values[i] = 0;
        for (qsizetype j = 0; j < width; ++j) {
            const int digit = HexDigitValue(digits[i * width + j]);
            if (digit < 0)
                return std::nullopt;
            values[i] = values[i] * 16 + digit;
        }
        if (width == 1)
            values[i] *= 17;
    }
    return CssColor{{values[0], values[1], values[2]}, values[3] == 255};
}

// What follows a value in a stylesheet: a ";" and "!important".
QStringView withoutTrailingMarks(QStringView value)
{
    value = trimBlanks(value);
    if (value.endsWith(u';'))
        value = trimBlanks(value.chopped(1));
    if (value.endsWith(u"important", Qt::CaseInsensitive)) {
        const QStringView before = trimBlanks(value.chopped(9));
        if (before.endsWith(u'!'))
            value = trimBlanks(before.chopped(1));
    }
    return value;
}

[[noreturn]] void notAColor(QStringView quoted)
{
    throw Exception(
        QStringLiteral("'%1' is not a color code.").arg(QuotedInput(quoted.toString())));
}

// Values that are colors on a page but name none by themselves: keywords that take the color from
// elsewhere in the page, and the system colors, which the browser takes from the desktop.
bool dependsOnThePage(const QString &keyword)
{
    static const QStringList keywords{u"currentcolor"_s,
                                      u"inherit"_s,
                                      u"initial"_s,
                                      u"unset"_s,
                                      u"revert"_s,
                                      u"revert-layer"_s,
                                      u"accentcolor"_s,
                                      u"accentcolortext"_s,
                                      u"activetext"_s,
                                      u"buttonborder"_s,
                                      u"buttonface"_s,
                                      u"buttontext"_s,
                                      u"canvas"_s,
                                      u"canvastext"_s,
                                      u"field"_s,
                                      u"fieldtext"_s,
                                      u"graytext"_s,
                                      u"highlight"_s,
                                      u"highlighttext"_s,
                                      u"linktext"_s,
                                      u"mark"_s,
                                      u"marktext"_s,
                                      u"selecteditem"_s,
                                      u"selecteditemtext"_s,
                                      u"visitedtext"_s,
                                      u"activeborder"_s,
                                      u"activecaption"_s,
                                      u"appworkspace"_s,
                                      u"background"_s,
                                      u"buttonhighlight"_s,
                                      u"buttonshadow"_s,
                                      u"captiontext"_s,
                                      u"inactiveborder"_s,
                                      u"inactivecaption"_s,
                                      u"inactivecaptiontext"_s,
                                      u"infobackground"_s,
                                      u"infotext"_s,
                                      u"menu"_s,
                                      u"menutext"_s,
                                      u"scrollbar"_s,
                                      u"threeddarkshadow"_s,
                                      u"threedface"_s,
                                      u"threedhighlight"_s,
                                      u"threedlightshadow"_s,
                                      u"threedshadow"_s,
                                      u"window"_s,
                                      u"windowframe"_s,
                                      u"windowtext"_s};
    return keywords.contains(keyword);
}

// How a value that the page computes is made, where it is made in one of the ways not read here.
std::optional<QString> computedBy(const QString &lower)
{
    if (lower.contains(u"calc("))
        return u"calc()"_s;
    if (lower.startsWith(u"color-mix("))
        return u"color-mix()"_s;
    if (lower.startsWith(u"light-dark("))
        return u"light-dark()"_s;
    if (const qsizetype open = lower.indexOf(u'(');
        open > 0 && lower.endsWith(u')') &&
        words(QStringView(lower).sliced(open + 1)).value(0) == u"from")
        return u"a relative color"_s;
    return std::nullopt;
}

RGBComponents opaqueColor(QStringView value, QStringView quoted)
{
    const std::optional<CssColor> color = ReadCssColor(value);
    if (!color) {
        const QString lower = asciiLower(value);
        if (dependsOnThePage(lower))
            throw Exception(u"'%1' depends on the page, so it names no color here."_s.arg(
                QuotedInput(quoted.toString())));
        if (const std::optional<QString> how = computedBy(lower))
            throw Exception(u"'%1' is a color made with %2, which is not read here."_s.arg(
                QuotedInput(quoted.toString()), *how));
        notAColor(quoted);
    }
    if (!color->opaque)
        throw Exception(QStringLiteral("'%1' is translucent, and a page color here is opaque.")
                            .arg(QuotedInput(quoted.toString())));
    return color->rgb;
}

// The parts of a value between separators that stand outside any brackets.
QList<QStringView> topLevelParts(QStringView value, bool (*separator)(QChar))
{
    QList<QStringView> parts;
    int depth = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= value.size(); ++i) {
        if (i < value.size() && value[i] == u'(')
            ++depth;
        else if (i < value.size() && value[i] == u')')
            --depth;
        else if (i == value.size() || (depth == 0 && separator(value[i]))) {
            if (const QStringView part = trimBlanks(value.sliced(start, i - start));
                !part.isEmpty())
                parts << part;
            start = i + 1;
        }
    }
    return parts;
}

// The color that the background shorthand sets: the one among the values of its last layer, which
// may also hold an image, its position, size, repetition and the like. A background without a
// color is transparent.
QStringView backgroundColor(QStringView value)
{
    const QList<QStringView> layers = topLevelParts(value, [](QChar c) { return c == u','; });
    if (layers.isEmpty())
        return value;
    const QList<QStringView> values = topLevelParts(layers.back(), isBlank);
    if (layers.size() == 1 && values.size() == 1)
        return values.front();
    for (const QStringView part : values) {
        const QString lower = asciiLower(part);
        if (ReadCssColor(part) || dependsOnThePage(lower) || computedBy(lower))
            return part;
    }
    return u"transparent";
}

bool isPropertyName(QStringView name)
{
    return !name.isEmpty() && std::all_of(name.begin(), name.end(), [](QChar c) {
        return (c >= u'a' && c <= u'z') || isDigit(c) || c == u'-' || c == u'_';
    });
}

// The declarations of a style sheet, rule by rule: those outside any rule first, then those of
// each rule, rules inside at-rules (@media, @supports, @layer, ...) and nested rules included.
// Nothing where the braces do not pair up.
std::optional<QList<QList<QStringView>>> rulesOf(QStringView text)
{
    QList<QList<QStringView>> rules{{}};
    // Style sheets nest a few levels deep; a text nested deeper than this is no style sheet.
    constexpr int deepest = 32;
    const auto walk = [&](const auto &self, QStringView block, qsizetype rule, int depth) -> bool {
        if (depth > deepest)
            return false;
        qsizetype start = 0;
        for (qsizetype i = 0; i < block.size(); ++i) {
            if (block[i] == u'}')
                return false;
            if (block[i] == u';') {
                rules[rule] << block.sliced(start, i - start);
                start = i + 1;
            } else if (block[i] == u'{') {
                qsizetype open = 1, close = i + 1;
                for (; close < block.size() && open > 0; ++close)
                    open += block[close] == u'{' ? 1 : block[close] == u'}' ? -1 : 0;
                if (open > 0)
                    return false;
                const QStringView prelude = trimBlanks(block.sliced(start, i - start));
                const QStringView inner = block.sliced(i + 1, close - i - 2);
                // An at-rule holds rules; any other block is a rule of its own.
                qsizetype innerRule = rule;
                if (!prelude.startsWith(u'@')) {
                    rules.append(QList<QStringView>());
                    innerRule = rules.size() - 1;
                }
                if (!self(self, inner, innerRule, depth + 1))
                    return false;
                i = close - 1;
                start = close;
            }
        }
        rules[rule] << block.sliced(start);
        return true;
    };
    if (!walk(walk, text, 0, 0))
        return std::nullopt;
    return rules;
}

// A declaration's property and value: the property in lower case, but a custom property's name,
// which begins with "--", as written.
std::optional<std::pair<QString, QStringView>> declarationOf(QStringView declaration)
{
    const qsizetype colon = declaration.indexOf(u':');
    if (colon < 0)
        return std::nullopt;
    const QStringView name = trimBlanks(declaration.first(colon));
    const QString property = name.startsWith(u"--") ? name.toString() : asciiLower(name);
    if (!isPropertyName(asciiLower(property)))
        return std::nullopt;
    return std::pair{property, withoutTrailingMarks(declaration.sliced(colon + 1))};
}

// A value with every var() in it replaced by the custom property it names, or by its fallback,
// themselves resolved in turn.
QString resolved(QStringView value, const QHash<QString, QString> &custom, QStringList &resolving,
                 int depth = 0)
{
    // Variables that use each other can make a text grow without end, or nest deeper than any
    // page does.
    constexpr int deepest = 32;
    constexpr qsizetype longest = 4096;
    if (depth > deepest)
        throw Exception(
            u"'%1' nests its variables too deeply."_s.arg(QuotedInput(value.toString())));
    QString result;
    for (qsizetype at = 0;;) {
        if (result.size() > longest)
            throw Exception(u"'%1' is too long once its variables are put in."_s.arg(
                QuotedInput(value.toString())));
        const qsizetype use = asciiLower(value).indexOf(u"var(", at);
        if (use < 0)
            return result.append(value.sliced(at));
        result += value.sliced(at, use - at);
        qsizetype open = 1, close = use + 4, comma = -1;
        for (; close < value.size() && open > 0; ++close) {
            open += value[close] == u'(' ? 1 : value[close] == u')' ? -1 : 0;
            if (open == 1 && value[close] == u',' && comma < 0)
                comma = close;
        }
        if (open > 0)
            notAColor(value);
        const QStringView inside = value.sliced(use + 4, close - use - 5);
        const QString name =
            trimBlanks(comma < 0 ? inside : value.sliced(use + 4, comma - use - 4)).toString();
        if (!name.startsWith(u"--"))
            notAColor(value);
        if (resolving.contains(name))
            throw Exception(u"'%1' uses %2, which refers to itself."_s.arg(
                QuotedInput(value.toString()), name));
        if (const auto found = custom.constFind(name); found != custom.constEnd()) {
            resolving << name;
            result += resolved(*found, custom, resolving, depth + 1);
            resolving.removeLast();
        } else if (comma >= 0) {
            result += resolved(trimBlanks(value.sliced(comma + 1, close - comma - 2)), custom,
                               resolving, depth + 1);
        } else {
            throw Exception(u"'%1' uses %2, which the text does not define."_s.arg(
                QuotedInput(value.toString()), name));
        }
        at = close;
    }
}

// CSS declarations, alone or in rules: "background-color" and "background" set the background,
// "color" the text color. Custom properties ("--brand: #336699") are defined by the whole text and
// used by var(); where no rule sets a page color, a text whose only color is one custom property
// gives that color.
PageColors readDeclarations(QStringView text)
{
    const std::optional<QList<QList<QStringView>>> rules = rulesOf(text);
    if (!rules)
        notAColor(text);
    QHash<QString, QString> custom;
    QList<QList<std::pair<QString, QStringView>>> declarations;
    for (const QList<QStringView> &rule : *rules) {
        declarations.append(QList<std::pair<QString, QStringView>>());
        for (QStringView part : rule) {
            part = trimBlanks(part);
            if (part.isEmpty())
                continue;
            const auto declaration = declarationOf(part);
            if (!declaration)
                notAColor(text);
            declarations.back() << *declaration;
            if (declaration->first.startsWith(u"--"))
                custom.insert(declaration->first, declaration->second.toString());
        }
    }

    std::optional<PageColors> found;
    for (const auto &rule : declarations) {
        PageColors colors;
        for (const auto &[property, written] : rule) {
            if (property != u"background-color" && property != u"background" &&
                property != u"color")
                continue;
            QStringList resolving;
            const QString value = resolved(written, custom, resolving);
            const RGBComponents color = property == u"background"
                                            ? opaqueColor(backgroundColor(value), written)
                                            : opaqueColor(value, written);
            (property == u"color" ? colors.text : colors.background) = color;
        }
        if (!colors.background && !colors.text)
            continue;
        if (found)
            throw Exception(
                u"'%1' has more than one rule that sets a page color: paste one rule."_s.arg(
                    QuotedInput(text.toString())));
        found = colors;
    }
    if (found)
        return *found;

    // Colors defined only as custom properties, as design tokens and Tailwind's palette hold them.
    std::optional<RGBComponents> only;
    for (auto it = custom.cbegin(); it != custom.cend(); ++it) {
        QStringList resolving{it.key()};
        const QString value = resolved(*it, custom, resolving);
        if (!ReadCssColor(value))
            continue;
        if (only)
            throw Exception(
                u"'%1' names more than one color: paste one."_s.arg(QuotedInput(text.toString())));
        only = opaqueColor(value, *it);
    }
    if (!only)
        notAColor(text);
    PageColors colors;
    colors.chosen = only;
    return colors;
}

// Comments go before anything is read; one left open leaves no text to read.
QString withoutComments(QStringView text)
{
    QString kept;
    for (;;) {
        const qsizetype open = text.indexOf(u"/*");
        if (open < 0)
            return kept.append(text);
        const qsizetype close = text.indexOf(u"*/", open + 2);
        if (close < 0)
            return {};
        kept += text.first(open);
        kept += u' ';
        text = text.sliced(close + 2);
    }
}

// Both ends of a pasted text: blanks, control characters and any other space a page may carry.
QStringView trimPasted(QStringView text)
{
    return trimmed(text, [](QChar c) {
        return c.unicode() <= 32 || c.category() == QChar::Other_Control || c.isSpace();
    });
}
} // namespace

std::optional<CssColor> ReadCssColor(QStringView value)
{
    const QString lower = asciiLower(value);
    const QStringView code(lower);
    if (code.startsWith(u'#'))
        return readHex(code.sliced(1));
    if (code.size() == 6 &&
        std::all_of(code.begin(), code.end(), [](QChar c) { return HexDigitValue(c) >= 0; }))
        return readHex(code);
    const qsizetype open = code.indexOf(u'(');
    if (open >= 0) {
        if (!code.endsWith(u')'))
            return std::nullopt;
        return readFunction(code.first(open), code.sliced(open + 1, code.size() - open - 2));
    }
    if (code == u"transparent")
        return CssColor{{0, 0, 0}, false};
    if (const std::optional<RGBComponents> named = NamedCssColor(code))
        return CssColor{*named, true};
    return std::nullopt;
}

PageColors ReadPageColors(const QString &text)
{
    QStringView trimmed = trimPasted(text);
    // A color copied from JSON or code comes in one pair of quotes.
    if (trimmed.size() >= 2 && (trimmed.front() == u'"' || trimmed.front() == u'\'') &&
        trimmed.back() == trimmed.front())
        trimmed = trimPasted(trimmed.sliced(1, trimmed.size() - 2));
    const QString uncommented = withoutComments(trimmed);
    const QStringView content = trimPasted(uncommented);
    if (content.contains(u':') || content.contains(u'{'))
        return readDeclarations(content);
    PageColors colors;
    colors.chosen = opaqueColor(withoutTrailingMarks(content), trimmed);
    return colors;
}

QString QuotedInput(const QString &text)
{
    constexpr qsizetype limit = 40;
    if (text.size() <= limit)
        return text;
    const qsizetype cut = text[limit].isLowSurrogate() ? limit - 1 : limit;
    return text.left(cut) + u'…';
}
