#include "csscolorfunctions.h"

#include "csscalc.h"
#include "csscolormix.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

using namespace Qt::StringLiterals;

namespace {
// A value of a color function: a number, a percentage or an angle, as written or as worked out
// by math or from a relative color's channels, or "none", which stands for zero.
struct Argument
{
    TokenType type = TokenType::Ident;
    // Read exactly, for a value written out.
    std::optional<Decimal> written;
    // In its own unit; worked out, an angle is in degrees.
    double value = 0;
    QStringView unit;
    bool none = false;

    bool isPercentage() const { return type == TokenType::Percentage; }
    bool isNumber() const { return type == TokenType::Number; }
    // "1\%" is a dimension whose unit is "%", and no percentage.
    bool hasUnit(QLatin1StringView lowerCase) const
    {
        return type == TokenType::Dimension && IsKeyword(unit, lowerCase);
    }
    bool negative() const { return written ? written->negative : value < 0; }
    // Below, at or above a positive whole number.
    int compareWith(QStringView whole) const
    {
        if (written)
            return written->compareWith(whole);
        const double bound = whole.toDouble();
        return value < bound ? -1 : value > bound ? 1 : 0;
    }
    // The exact value, or nothing for one with more digits than can be held; a value worked out
    // beyond double precision is too large.
    std::optional<Rational> exactly() const
    {
        if (none)
            return Rational(0);
        if (written)
            return written->exactly();
        if (!std::isfinite(value))
            throw ColorTooLarge();
        return Rational::fromDouble(value);
    }
};

std::optional<Argument> argumentOf(TokenSpan value, bool noneAllowed, MathKeywords keywords)
{
    if (value.size() == 1) {
        const Token &token = value.front();
        if (noneAllowed && token.is(TokenType::Ident) && token.isKeyword("none"_L1))
            return Argument{TokenType::Ident, {}, 0, {}, true};
        if (token.is(TokenType::Number) || token.is(TokenType::Percentage) ||
            token.is(TokenType::Dimension)) {
            const Decimal number = Decimal::read(token.number());
            return Argument{token.type, number, number.value, token.value, false};
        }
        if (token.is(TokenType::Ident)) {
            for (const MathKeyword &keyword : keywords)
                if (token.isKeyword(keyword.name))
                    return Argument{TokenType::Number, {}, keyword.value, {}, false};
            return std::nullopt;
        }
    }
    if (value.empty() || !IsMathFunction(value.front()))
        return std::nullopt;
    const std::optional<MathValue> math = MathValueOf(value, keywords);
    if (!math)
        return std::nullopt;
    switch (math->type) {
    case MathType::Number:
        return Argument{TokenType::Number, {}, math->value, {}, false};
    case MathType::Percentage:
        return Argument{TokenType::Percentage, {}, math->value, {}, false};
    case MathType::Angle:
        return Argument{TokenType::Dimension, {}, math->value, u"deg", false};
    }
    return std::nullopt;
}

// A channel of rgb(), 0 to 255, from a number or a percentage of 255, clamped.
std::optional<Rational> channelOf(const Argument &argument)
{
    const bool percentage = argument.isPercentage();
    if (!argument.none && !percentage && !argument.isNumber())
        return std::nullopt;
    if (!argument.none) {
        if (argument.compareWith(percentage ? u"100" : u"255") >= 0)
            return Rational(255);
        if (argument.negative())
            return Rational(0);
    }
    const std::optional<Rational> value = argument.exactly();
    if (!value)
        return std::nullopt;
    return percentage ? *value * Rational(255) / Rational(100) : *value;
}

// Saturation, lightness, whiteness, blackness: a percentage, or a number that counts as one, as a
// fraction, clamped to 0 to 1 where asked.
std::optional<Rational> fractionOf(const Argument &argument, bool numberAllowed, bool clamped)
{
    if (!argument.none && !argument.isPercentage() && !(numberAllowed && argument.isNumber()))
        return std::nullopt;
    if (clamped && !argument.none) {
        if (argument.compareWith(u"100") >= 0)
            return Rational(1);
        if (argument.negative())
            return Rational(0);
    }
    const std::optional<Rational> value = argument.exactly();
    if (!value)
        return std::nullopt;
    return *value / Rational(100);
}

// A hue in degrees from 0 up to 360, from any angle, or from a number, which counts degrees. Only
// radians need pi, and so a double; a hue that cannot be held exactly has no place on the circle
// that can be told.
std::optional<Rational> hueOf(const Argument &argument)
{
    // An infinite hue worked out by math has no place on the circle: CSS takes it for zero.
    if (argument.none || (!argument.written && !std::isfinite(argument.value)))
        return Rational(0);
    std::optional<Rational> degrees;
    if (argument.hasUnit("rad"_L1)) {
        const double turned = argument.value * 180 / std::numbers::pi;
        if (!std::isfinite(turned))
            throw ColorTooLarge();
        degrees = Rational::fromDouble(std::fmod(turned, 360));
    } else if (argument.isNumber() || argument.hasUnit("deg"_L1) || argument.hasUnit("grad"_L1) ||
               argument.hasUnit("turn"_L1)) {
        degrees = argument.exactly();
        if (degrees && argument.hasUnit("grad"_L1))
            degrees = *degrees * Rational(9) / Rational(10);
        else if (degrees && argument.hasUnit("turn"_L1))
            degrees = *degrees * Rational(360);
    }
    if (!degrees)
        return std::nullopt;
    return *degrees - Rational(360) * (*degrees / Rational(360)).floor();
}

// A hue in degrees, in double precision; nothing for a value that is no angle.
std::optional<double> degreesOf(const Argument &argument)
{
    const double value = !argument.written && !std::isfinite(argument.value) ? 0 : argument.value;
    if (argument.isNumber())
        return value;
    if (argument.type != TokenType::Dimension)
        return std::nullopt;
    return DegreesOf(argument.unit, value);
}

// The three values of a color function and its alpha, if any, in either of CSS's two forms: the
// legacy one, "a, b, c[, alpha]", without "none", or the modern one, "a b c[ / alpha]".
struct Arguments
{
    std::array<Argument, 3> values;
    std::optional<Argument> alpha;
    bool legacy = false;
};

std::optional<Arguments> argumentsOf(const std::vector<TokenSpan> &items, bool legacyAllowed,
                                     MathKeywords keywords)
{
    Arguments arguments;
    arguments.legacy = std::any_of(items.begin(), items.end(), [](TokenSpan item) {
        return item.front().is(TokenType::Comma);
    });
    std::vector<TokenSpan> parts;
    if (arguments.legacy) {
        if (!legacyAllowed || items.size() % 2 == 0)
            return std::nullopt;
        for (std::size_t i = 0; i < items.size(); ++i) {
            if ((i % 2 == 1) != items[i].front().is(TokenType::Comma))
                return std::nullopt;
            if (i % 2 == 0)
                parts.push_back(items[i]);
        }
        if (parts.size() != 3 && parts.size() != 4)
            return std::nullopt;
    } else {
        const auto slash = std::find_if(items.begin(), items.end(),
                                        [](TokenSpan item) { return item.front().isDelim(u'/'); });
        parts.assign(items.begin(), slash);
        if (parts.size() != 3)
            return std::nullopt;
        if (slash != items.end()) {
            if (items.end() - slash != 2)
                return std::nullopt;
            parts.push_back(*(slash + 1));
        }
    }
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::optional<Argument> argument = argumentOf(parts[i], !arguments.legacy, keywords);
        if (!argument)
            return std::nullopt;
        if (i < 3)
            arguments.values[i] = *argument;
        else
            arguments.alpha = argument;
    }
    return arguments;
}

// A color with the arguments' alpha, clamped to 0 to 1, or 0% to 100%, its channels still to be
// found; nothing for an alpha that is no alpha. Without one, the color is opaque, or, in a
// relative color, as opaque as its origin.
std::optional<CssColor> withAlphaOf(const Arguments &arguments, const Rational &fallback)
{
    CssColor color;
    color.alpha = fallback;
    if (!arguments.alpha)
        return color;
    const Argument &alpha = *arguments.alpha;
    if (alpha.none) {
        color.alpha = 0;
        color.alphaMissing = true;
        return color;
    }
    if (!alpha.isNumber() && !alpha.isPercentage())
        return std::nullopt;
    const QStringView whole = alpha.isPercentage() ? u"100" : u"1";
    if (alpha.compareWith(whole) >= 0)
        color.alpha = 1;
    else if (alpha.negative())
        color.alpha = 0;
    else if (const std::optional<Rational> exact = alpha.exactly())
        color.alpha = alpha.isPercentage() ? *exact / Rational(100) : *exact;
    else
        color.alpha = *Rational::fromDouble(alpha.value / (alpha.isPercentage() ? 100 : 1));
    return color;
}

using RationalRgb = std::array<Rational, 3>;

// Sets a color's sRGB channels, exactly and as coordinates, clipped for the screen.
void setExact(CssColor &color, const RationalRgb &fractions)
{
    ExactSrgb clipped;
    for (int i = 0; i < 3; ++i) {
        clipped[i] = std::clamp(fractions[i], Rational(0), Rational(1));
        color.exactOutsideSrgb = color.exactOutsideSrgb || clipped[i] != fractions[i];
    }
    color.exact = clipped;
}

Triple doubles(const RationalRgb &values)
{
    return {values[0].toDouble(), values[1].toDouble(), values[2].toDouble()};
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

std::array<bool, 3> missingOf(const Arguments &arguments)
{
    return {arguments.values[0].none, arguments.values[1].none, arguments.values[2].none};
}

// color(srgb) is worked out exactly, as rgb() is.
bool readExactSrgb(const Arguments &arguments, CssColor &color)
{
    RationalRgb fractions;
    for (int i = 0; i < 3; ++i) {
        const Argument &argument = arguments.values[i];
        if (!argument.none && !argument.isNumber() && !argument.isPercentage())
            return false;
        const std::optional<Rational> value = argument.exactly();
        if (!value)
            return false;
        fractions[i] = argument.isPercentage() ? *value / Rational(100) : *value;
    }
    color.coordinates = doubles(fractions);
    setExact(color, fractions);
    return true;
}

// What 100% stands for in each component of a space's function.
Triple percentReference(ColorSpace space)
{
    switch (space) {
    case ColorSpace::Lab:
        return {100, 125, 125};
    case ColorSpace::Lch:
        return {100, 150, 0};
    case ColorSpace::Oklab:
        return {1, 0.4, 0.4};
    case ColorSpace::Oklch:
        return {1, 0.4, 0};
    default:
        return {1, 1, 1};
    }
}

// The spaces beyond sRGB's own forms, worked out in double precision. Each component is a number,
// a percentage of its reference range, or none; lightness is clamped to its range and chroma to no
// less than zero, as CSS clamps them.
bool readSpace(ColorSpace space, const Arguments &arguments, CssColor &color)
{
    if (space == ColorSpace::Srgb)
        return readExactSrgb(arguments, color);
    const bool lab = space == ColorSpace::Lab || space == ColorSpace::Lch;
    const bool oklab = space == ColorSpace::Oklab || space == ColorSpace::Oklch;
    const bool polar = HueIndex(space) == 2;
    const Triple reference = percentReference(space);
    for (int i = 0; i < 3; ++i) {
        const Argument &argument = arguments.values[i];
        if (argument.none)
            continue;
        std::optional<double> coordinate;
        if (polar && i == 2)
            coordinate = degreesOf(argument);
        else if (argument.isNumber())
            coordinate = argument.value;
        else if (argument.isPercentage())
            coordinate = argument.value / 100 * reference[i];
        if (!coordinate)
            return false;
        // Clamped first, as browsers clamp them, however large.
        if (i == 0 && (lab || oklab))
            *coordinate = std::clamp(*coordinate, 0.0, lab ? 100.0 : 1.0);
        if (i == 1 && polar)
            *coordinate = std::max(*coordinate, 0.0);
        if (!std::isfinite(*coordinate))
            throw ColorTooLarge();
        color.coordinates[i] = polar && i == 2 ? std::fmod(*coordinate, 360) : *coordinate;
    }
    return true;
}

// rgb(), hsl() and hwb(), worked out exactly. Written out, hsl() clamps its saturation and
// lightness to 0% to 100%, as browsers do; a relative color keeps them as worked out, so that a
// color outside sRGB goes through hsl() and back whole.
bool readSrgbForm(ColorSpace space, const Arguments &arguments, CssColor &color, bool relative)
{
    const auto &[first, second, third] = arguments.values;
    if (space == ColorSpace::Srgb) {
        // The legacy form takes three numbers or three percentages, not a mixture.
        if (arguments.legacy && (first.isPercentage() != second.isPercentage() ||
                                 first.isPercentage() != third.isPercentage()))
            return false;
        const std::optional<Rational> r = channelOf(first), g = channelOf(second),
                                      b = channelOf(third);
        if (!r || !g || !b)
            return false;
        const RationalRgb fractions{*r / Rational(255), *g / Rational(255), *b / Rational(255)};
        color.coordinates = doubles(fractions);
        setExact(color, fractions);
        return true;
    }
    const bool hsl = space == ColorSpace::Hsl;
    const std::optional<Rational> hue = hueOf(first);
    const std::optional<Rational> x = fractionOf(second, !arguments.legacy, hsl && !relative),
                                  y = fractionOf(third, !arguments.legacy, hsl && !relative);
    if (!hue || !x || !y)
        return false;
    color.coordinates = {hue->toDouble(), x->toDouble(), y->toDouble()};
    setExact(color, hsl ? hslToRgb(*hue, *x, *y) : hwbToRgb(*hue, *x, *y));
    return true;
}

// The channels a relative color's components name, its origin's coordinates in the function's
// space, missing ones zero, in the units that the function's own numbers have.
std::vector<MathKeyword> channelKeywords(ColorSpace space, const CssColor &origin, bool rgbFunction)
{
    Triple c = origin.coordinates;
    for (int i = 0; i < 3; ++i)
        if (origin.missing[i])
            c[i] = 0;
    c = ConvertColor(origin.space, space, c);
    for (double &coordinate : c)
        if (std::isnan(coordinate))
            coordinate = 0;
    const double alpha = origin.alphaMissing ? 0 : origin.alpha.toDouble();
    const auto three = [&](const char *a, const char *b, const char *d, Triple v) {
        return std::vector<MathKeyword>{{QLatin1StringView(a), v[0]},
                                        {QLatin1StringView(b), v[1]},
                                        {QLatin1StringView(d), v[2]},
                                        {"alpha"_L1, alpha}};
    };
    switch (space) {
    case ColorSpace::Srgb:
        return rgbFunction ? three("r", "g", "b", {c[0] * 255, c[1] * 255, c[2] * 255})
                           : three("r", "g", "b", c);
    case ColorSpace::Hsl:
        return three("h", "s", "l", {c[0], c[1] * 100, c[2] * 100});
    case ColorSpace::Hwb:
        return three("h", "w", "b", {c[0], c[1] * 100, c[2] * 100});
    case ColorSpace::Lab:
    case ColorSpace::Oklab:
        return three("l", "a", "b", c);
    case ColorSpace::Lch:
    case ColorSpace::Oklch:
        return three("l", "c", "h", c);
    case ColorSpace::XyzD50:
    case ColorSpace::XyzD65:
        return three("x", "y", "z", c);
    default:
        return three("r", "g", "b", c);
    }
}

// A function's color in a space, from its items after the space's name, if any: either its own
// values, or "from" a color and then values that may use that color's channels.
std::optional<CssColor> readIn(ColorSpace space, const Token &function,
                               std::vector<TokenSpan> items, const std::optional<CssColor> &origin)
{
    const bool rgbFunction = function.isKeyword("rgb"_L1) || function.isKeyword("rgba"_L1);
    const bool srgbForm = rgbFunction || space == ColorSpace::Hsl || space == ColorSpace::Hwb;
    std::vector<MathKeyword> keywords;
    if (origin)
        keywords = channelKeywords(space, *origin, rgbFunction);
    const bool legacyAllowed = !origin && (rgbFunction || space == ColorSpace::Hsl);
    const std::optional<Arguments> arguments = argumentsOf(items, legacyAllowed, keywords);
    if (!arguments)
        return std::nullopt;
    std::optional<CssColor> color = withAlphaOf(*arguments, origin ? origin->alpha : Rational(1));
    if (!color)
        return std::nullopt;
    if (origin && !arguments->alpha)
        color->alphaMissing = origin->alphaMissing;
    color->space = space;
    color->missing = missingOf(*arguments);
    const bool read = srgbForm ? readSrgbForm(space, *arguments, *color, origin.has_value())
                               : readSpace(space, *arguments, *color);
    if (!read)
        return std::nullopt;
    return color;
}

// The names of the color spaces, as color() and color-mix() write them: the predefined spaces
// first, then those that have functions of their own.
constexpr std::array<std::pair<QLatin1StringView, ColorSpace>, 16> spaceNames{{
    {"srgb"_L1, ColorSpace::Srgb},
    {"srgb-linear"_L1, ColorSpace::SrgbLinear},
    {"display-p3"_L1, ColorSpace::DisplayP3},
    {"display-p3-linear"_L1, ColorSpace::DisplayP3Linear},
    {"a98-rgb"_L1, ColorSpace::A98Rgb},
    {"prophoto-rgb"_L1, ColorSpace::ProphotoRgb},
    {"rec2020"_L1, ColorSpace::Rec2020},
    {"xyz"_L1, ColorSpace::XyzD65},
    {"xyz-d50"_L1, ColorSpace::XyzD50},
    {"xyz-d65"_L1, ColorSpace::XyzD65},
    {"hsl"_L1, ColorSpace::Hsl},
    {"hwb"_L1, ColorSpace::Hwb},
    {"lab"_L1, ColorSpace::Lab},
    {"lch"_L1, ColorSpace::Lch},
    {"oklab"_L1, ColorSpace::Oklab},
    {"oklch"_L1, ColorSpace::Oklch},
}};
constexpr std::size_t predefinedSpaces = 10;

std::optional<ColorSpace> spaceNamed(const Token &name, std::size_t first, std::size_t end)
{
    for (std::size_t i = first; i < end; ++i)
        if (name.isKeyword(spaceNames[i].first))
            return spaceNames[i].second;
    return std::nullopt;
}

std::optional<ColorSpace> functionSpace(const Token &function)
{
    if (function.isKeyword("rgb"_L1) || function.isKeyword("rgba"_L1))
        return ColorSpace::Srgb;
    if (function.isKeyword("hsla"_L1))
        return ColorSpace::Hsl;
    return spaceNamed(function, predefinedSpaces, spaceNames.size());
}
} // namespace

RGBComponents ScreenColor::rgb() const
{
    RGBComponents rgb{};
    for (int i = 0; i < 3; ++i)
        rgb[i] = int((channels[i] * Rational(255)).roundHalfUp());
    return rgb;
}

RGBComponents ScreenColor::over(const RGBComponents &background) const
{
    RGBComponents rgb{};
    for (int i = 0; i < 3; ++i)
        rgb[i] = int(
            (channels[i] * Rational(255) * alpha + Rational(background[i]) * (Rational(1) - alpha))
                .roundHalfUp());
    return rgb;
}

std::optional<ColorSpace> ColorSpaceNamed(const Token &name, bool predefinedOnly)
{
    if (!name.is(TokenType::Ident))
        return std::nullopt;
    return spaceNamed(name, 0, predefinedOnly ? predefinedSpaces : spaceNames.size());
}

ScreenColor OnScreen(const CssColor &color)
{
    ScreenColor screen;
    screen.alpha = color.alphaMissing ? Rational(0) : color.alpha;
    if (color.exact) {
        screen.channels = *color.exact;
        screen.outsideSrgb = color.exactOutsideSrgb;
        return screen;
    }
    Triple coordinates = color.coordinates;
    for (int i = 0; i < 3; ++i)
        if (color.missing[i])
            coordinates[i] = 0;
    const Triple srgb = ConvertColor(color.space, ColorSpace::Srgb, coordinates);
    // Beyond half a level, clipping shows another color than the one written.
    constexpr double halfLevel = 0.5 / 255;
    for (int i = 0; i < 3; ++i) {
        if (!std::isfinite(srgb[i]))
            throw ColorTooLarge();
        screen.outsideSrgb = screen.outsideSrgb || srgb[i] < -halfLevel || srgb[i] > 1 + halfLevel;
        // A level that double precision puts a hair off a half is the half it stands for, which
        // rounds up, as the exact forms round.
        const double level = std::clamp(srgb[i], 0.0, 1.0) * 255;
        const double half = std::floor(level) + 0.5;
        screen.channels[i] = std::abs(level - half) < 1e-9
                                 ? Rational(std::int64_t(2 * half)) / Rational(510)
                                 : *Rational::fromDouble(level / 255);
    }
    return screen;
}

std::optional<CssColor> ReadColorFunction(const Token &function, TokenSpan inside,
                                          const ColorReader &readColor)
{
    const bool color = function.isKeyword("color"_L1);
    if (function.isKeyword("color-mix"_L1))
        return ReadColorMix(inside, readColor);
    const std::optional<ColorSpace> named = functionSpace(function);
    if (!named && !color)
        return std::nullopt;
    std::vector<TokenSpan> items = ComponentValues(inside);
    std::optional<CssColor> origin;
    if (items.size() >= 2 && items.front().front().is(TokenType::Ident) &&
        items.front().front().isKeyword("from"_L1)) {
        origin = readColor(items[1]);
        if (!origin)
            return std::nullopt;
        items.erase(items.begin(), items.begin() + 2);
    }
    if (named)
        return readIn(*named, function, items, origin);
    // color(): the space's name, then its three components.
    if (items.empty())
        return std::nullopt;
    const std::optional<ColorSpace> space = ColorSpaceNamed(items.front().front(), true);
    if (!space || items.front().size() != 1)
        return std::nullopt;
    items.erase(items.begin());
    return readIn(*space, function, items, origin);
}
