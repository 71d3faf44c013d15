#include "csscolorfunctions.h"

#include "colorspaces.h"
#include "rational.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace Qt::StringLiterals;

namespace {
// A value of a color function: a number, a percentage or a dimension, or "none", which stands
// for zero.
struct Argument
{
    TokenType type = TokenType::Ident;
    Decimal number;
    QStringView unit;
    bool none = false;
    bool isPercentage() const { return type == TokenType::Percentage; }
    bool isNumber() const { return type == TokenType::Number; }
    // "1\%" is a dimension whose unit is "%", and no percentage.
    bool hasUnit(QLatin1StringView lowerCase) const
    {
        return type == TokenType::Dimension && IsKeyword(unit, lowerCase);
    }
};

std::optional<Argument> argumentOf(TokenSpan value, bool noneAllowed)
{
    if (value.size() != 1)
        return std::nullopt;
    const Token &token = value.front();
    if (noneAllowed && token.is(TokenType::Ident) && token.isKeyword("none"_L1))
        return Argument{TokenType::Ident, {}, {}, true};
    if (!token.is(TokenType::Number) && !token.is(TokenType::Percentage) &&
        !token.is(TokenType::Dimension))
        return std::nullopt;
    return Argument{token.type, Decimal::read(token.number()), token.value, false};
}

// The exact value of an argument, or nothing for one with more digits than can be held.
std::optional<Rational> exactly(const Argument &argument)
{
    if (argument.none)
        return Rational(0);
    return argument.number.exactly();
}

// A channel of rgb(), 0 to 255, from a number or a percentage of 255, clamped.
std::optional<Rational> channelOf(const Argument &argument)
{
    const bool percentage = argument.isPercentage();
    if (!argument.none && !percentage && !argument.isNumber())
        return std::nullopt;
    if (!argument.none) {
        if (argument.number.compareWith(percentage ? u"100" : u"255") >= 0)
            return Rational(255);
        if (argument.number.negative)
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
    std::optional<Rational> degrees;
    if (argument.hasUnit("rad"_L1)) {
        const double turned = argument.number.value * 180 / std::numbers::pi;
        if (!std::isfinite(turned))
            throw ColorTooLarge();
        degrees = Rational::fromDouble(std::fmod(turned, 360));
    } else if (argument.isNumber() || argument.hasUnit("deg"_L1) || argument.hasUnit("grad"_L1) ||
               argument.hasUnit("turn"_L1)) {
        degrees = exactly(argument);
        if (degrees && argument.hasUnit("grad"_L1))
            degrees = *degrees * Rational(9) / Rational(10);
        else if (degrees && argument.hasUnit("turn"_L1))
            degrees = *degrees * Rational(360);
    }
    if (!degrees)
        return std::nullopt;
    return *degrees - Rational(360) * Rational::whole((*degrees / Rational(360)).floor());
}

// A hue in degrees, in double precision; nothing for a value that is no angle.
std::optional<double> degreesOf(const Argument &argument)
{
    const double value = argument.number.value;
    if (argument.hasUnit("grad"_L1))
        return value * 0.9;
    if (argument.hasUnit("rad"_L1))
        return value * 180 / std::numbers::pi;
    if (argument.hasUnit("turn"_L1))
        return value * 360;
    if (argument.isNumber() || argument.hasUnit("deg"_L1))
        return value;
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

std::optional<Arguments> argumentsOf(const std::vector<TokenSpan> &items, bool legacyAllowed)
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
        const std::optional<Argument> argument = argumentOf(parts[i], !arguments.legacy);
        if (!argument)
            return std::nullopt;
        if (i < 3)
            arguments.values[i] = *argument;
        else
            arguments.alpha = argument;
    }
    return arguments;
}

// Whether an alpha, clamped to 0 to 1, or 0% to 100%, is opaque: only 1, 100% or more is, exactly.
std::optional<bool> opaqueOf(const Argument &argument)
{
    if (argument.none)
        return false;
    if (argument.isNumber())
        return argument.number.compareWith(u"1") >= 0;
    if (argument.isPercentage())
        return argument.number.compareWith(u"100") >= 0;
    return std::nullopt;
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

// color(srgb) is worked out exactly, as rgb() is.
std::optional<RGBComponents> exactSrgb(const Arguments &arguments)
{
    RationalRgb fractions;
    for (int i = 0; i < 3; ++i) {
        const Argument &argument = arguments.values[i];
        if (!argument.none && !argument.isNumber() && !argument.isPercentage())
            return std::nullopt;
        const std::optional<Rational> value = exactly(argument);
        if (!value)
            return std::nullopt;
        fractions[i] = argument.isPercentage() ? *value / Rational(100) : *value;
    }
    return toComponents(fractions);
}

// The spaces beyond sRGB, worked out in double precision. Each component is a number, a
// percentage of its reference range (not in XYZ), or none; lightness is clamped to its range and
// chroma to no less than zero, as CSS clamps them.
std::optional<CssColor> readSpace(ColorSpace space, const std::vector<TokenSpan> &items)
{
    const std::optional<Arguments> arguments = argumentsOf(items, false);
    if (!arguments)
        return std::nullopt;
    std::optional<CssColor> color = withAlphaOf(*arguments);
    if (!color)
        return std::nullopt;
    if (space == ColorSpace::Srgb) {
        const std::optional<RGBComponents> rgb = exactSrgb(*arguments);
        if (!rgb)
            return std::nullopt;
        color->rgb = *rgb;
        return color;
    }
    const bool lab = space == ColorSpace::Lab || space == ColorSpace::Lch;
    const bool oklab = space == ColorSpace::Oklab || space == ColorSpace::Oklch;
    const bool polar = space == ColorSpace::Lch || space == ColorSpace::Oklch;
    const bool xyz = space == ColorSpace::XyzD50 || space == ColorSpace::XyzD65;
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
        std::optional<double> coordinate;
        if (polar && i == 2)
            coordinate = degreesOf(argument);
        else if (argument.isNumber())
            coordinate = argument.number.value;
        else if (argument.isPercentage() && !xyz)
            coordinate = argument.number.value / 100 * reference[i];
        if (!coordinate)
            return std::nullopt;
        // Clamped first, as browsers clamp them, however large.
        if (i == 0 && (lab || oklab))
            *coordinate = std::clamp(*coordinate, 0.0, lab ? 100.0 : 1.0);
        if (i == 1 && polar)
            *coordinate = std::max(*coordinate, 0.0);
        if (!std::isfinite(*coordinate))
            throw ColorTooLarge();
        coordinates[i] = polar && i == 2 ? std::fmod(*coordinate, 360) : *coordinate;
    }
    const Triple srgb = SrgbInGamut(space, coordinates);
    for (int i = 0; i < 3; ++i) {
        const std::optional<Component> channel = ChannelOf(srgb[i]);
        if (!channel)
            throw ColorTooLarge();
        color->rgb[i] = *channel;
    }
    return color;
}

// color(): the space's name, then its three components.
std::optional<CssColor> readColorFunction(const std::vector<TokenSpan> &items)
{
    static const std::array<std::pair<QLatin1StringView, ColorSpace>, 9> spaces{{
        {"srgb"_L1, ColorSpace::Srgb},
        {"srgb-linear"_L1, ColorSpace::SrgbLinear},
        {"display-p3"_L1, ColorSpace::DisplayP3},
        {"a98-rgb"_L1, ColorSpace::A98Rgb},
        {"prophoto-rgb"_L1, ColorSpace::ProphotoRgb},
        {"rec2020"_L1, ColorSpace::Rec2020},
        {"xyz"_L1, ColorSpace::XyzD65},
        {"xyz-d50"_L1, ColorSpace::XyzD50},
        {"xyz-d65"_L1, ColorSpace::XyzD65},
    }};
    if (items.empty() || !items.front().front().is(TokenType::Ident))
        return std::nullopt;
    for (const auto &[name, space] : spaces)
        if (items.front().front().isKeyword(name))
            return readSpace(space, {items.begin() + 1, items.end()});
    return std::nullopt;
}
} // namespace

std::optional<CssColor> ReadColorFunction(const Token &function,
                                          const std::vector<TokenSpan> &items)
{
    static const std::array<std::pair<QLatin1StringView, ColorSpace>, 4> spaces{{
        {"lab"_L1, ColorSpace::Lab},
        {"lch"_L1, ColorSpace::Lch},
        {"oklab"_L1, ColorSpace::Oklab},
        {"oklch"_L1, ColorSpace::Oklch},
    }};
    for (const auto &[name, space] : spaces)
        if (function.isKeyword(name))
            return readSpace(space, items);
    if (function.isKeyword("color"_L1))
        return readColorFunction(items);
    const bool rgb = function.isKeyword("rgb"_L1) || function.isKeyword("rgba"_L1);
    const bool hsl = function.isKeyword("hsl"_L1) || function.isKeyword("hsla"_L1);
    const bool hwb = function.isKeyword("hwb"_L1);
    if (!rgb && !hsl && !hwb)
        return std::nullopt;
    const std::optional<Arguments> arguments = argumentsOf(items, !hwb);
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
