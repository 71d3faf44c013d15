#include "csscolormix.h"

#include "csscalc.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

using namespace Qt::StringLiterals;

namespace {
enum class HueMethod { Shorter, Longer, Increasing, Decreasing };

struct Interpolation
{
    ColorSpace space = ColorSpace::Oklab;
    HueMethod hue = HueMethod::Shorter;
};

// "in <space> [<method> hue]".
std::optional<Interpolation> interpolationOf(std::span<const TokenSpan> items)
{
    if (items.size() < 2 || !items[0].front().is(TokenType::Ident) ||
        !items[0].front().isKeyword("in"_L1) || items[1].size() != 1)
        return std::nullopt;
    Interpolation interpolation;
    const std::optional<ColorSpace> space = ColorSpaceNamed(items[1].front(), false);
    if (!space)
        return std::nullopt;
    interpolation.space = *space;
    if (items.size() == 2)
        return interpolation;
    if (items.size() != 4 || HueIndex(*space) < 0 || !items[3].front().is(TokenType::Ident) ||
        !items[3].front().isKeyword("hue"_L1) || !items[2].front().is(TokenType::Ident))
        return std::nullopt;
    const std::pair<QLatin1StringView, HueMethod> methods[] = {
        {"shorter"_L1, HueMethod::Shorter},
        {"longer"_L1, HueMethod::Longer},
        {"increasing"_L1, HueMethod::Increasing},
        {"decreasing"_L1, HueMethod::Decreasing},
    };
    for (const auto &[name, method] : methods) {
        if (items[2].front().isKeyword(name)) {
            interpolation.hue = method;
            return interpolation;
        }
    }
    return std::nullopt;
}

// A color to mix, and its percentage, if written, 0% to 100%, as a fraction.
struct Ingredient
{
    TokenSpan color;
    std::optional<double> share;
};

// A color and, before or after it, its percentage; the color itself is read as it is mixed in.
std::optional<Ingredient> ingredientOf(std::span<const TokenSpan> items)
{
    if (items.empty() || items.size() > 2)
        return std::nullopt;
    Ingredient ingredient;
    for (const TokenSpan item : items) {
        const std::optional<MathValue> percentage =
            item.front().is(TokenType::Percentage) || IsMathFunction(item.front())
                ? MathValueOf(item, {})
                : std::nullopt;
        if (percentage && percentage->type == MathType::Percentage && !ingredient.share) {
            if (percentage->value < 0 || percentage->value > 100)
                return std::nullopt;
            ingredient.share = percentage->value / 100;
        } else if (ingredient.color.empty()) {
            ingredient.color = item;
        } else {
            return std::nullopt;
        }
    }
    if (ingredient.color.empty())
        return std::nullopt;
    return ingredient;
}

// What a component stands for, so that one missing in a color stays missing in another space
// where a component stands for the same.
enum class Kind { Red, Green, Blue, Lightness, Colorfulness, Hue, OpponentA, OpponentB, Other };

Kind kindOf(ColorSpace space, int index)
{
    switch (space) {
    case ColorSpace::Lab:
    case ColorSpace::Oklab:
        return std::array{Kind::Lightness, Kind::OpponentA, Kind::OpponentB}[index];
    case ColorSpace::Lch:
    case ColorSpace::Oklch:
        return std::array{Kind::Lightness, Kind::Colorfulness, Kind::Hue}[index];
    case ColorSpace::Hsl:
        return std::array{Kind::Hue, Kind::Colorfulness, Kind::Lightness}[index];
    case ColorSpace::Hwb:
        return std::array{Kind::Hue, Kind::Other, Kind::Other}[index];
    default:
        return std::array{Kind::Red, Kind::Green, Kind::Blue}[index];
    }
}

// A color in the interpolation space, in double precision: its missing components carried over,
// and a hue that is powerless there missing too.
struct Mixable
{
    Triple coordinates{};
    std::array<bool, 3> missing{};
    double alpha = 1;
    bool alphaMissing = false;
};

Mixable converted(const CssColor &color, ColorSpace space)
{
    Mixable result{color.coordinates, color.missing, color.alpha.toDouble(), color.alphaMissing};
    if (color.space == space)
        return result;
    Triple coordinates = color.coordinates;
    for (int i = 0; i < 3; ++i)
        if (color.missing[i])
            coordinates[i] = 0;
    result.coordinates = ConvertColor(color.space, space, coordinates);
    for (int i = 0; i < 3; ++i) {
        const Kind kind = kindOf(space, i);
        result.missing[i] = std::isnan(result.coordinates[i]);
        for (int j = 0; j < 3; ++j)
            if (color.missing[j] && kind != Kind::Other && kindOf(color.space, j) == kind)
                result.missing[i] = true;
        if (result.missing[i])
            result.coordinates[i] = 0;
    }
    return result;
}

// Two hues made ready to interpolate by the method.
void fixHues(double &first, double &second, HueMethod method)
{
    first = std::fmod(first, 360) + (first < 0 ? 360 : 0);
    second = std::fmod(second, 360) + (second < 0 ? 360 : 0);
    const double difference = second - first;
    switch (method) {
    case HueMethod::Shorter:
        if (difference > 180)
            first += 360;
        else if (difference < -180)
            second += 360;
        break;
    case HueMethod::Longer:
        if (difference > 0 && difference < 180)
            first += 360;
        else if (difference > -180 && difference <= 0)
            second += 360;
        break;
    case HueMethod::Increasing:
        if (difference < 0)
            second += 360;
        break;
    case HueMethod::Decreasing:
        if (difference > 0)
            first += 360;
        break;
    }
}

// Two colors mixed, the second with the given share, in the interpolation space: missing
// components taken from the other color, the others premultiplied by alpha, hues by the method.
Mixable mixTwo(const Interpolation &interpolation, Mixable a, Mixable b, double p2)
{
    const double p1 = 1 - p2;
    Mixable result;
    result.alphaMissing = a.alphaMissing && b.alphaMissing;
    if (a.alphaMissing)
        a.alpha = b.alphaMissing ? 1 : b.alpha;
    if (b.alphaMissing)
        b.alpha = a.alpha;
    for (int i = 0; i < 3; ++i) {
        if (a.missing[i] && b.missing[i]) {
            result.missing[i] = true;
            continue;
        }
        if (a.missing[i])
            a.coordinates[i] = b.coordinates[i];
        if (b.missing[i])
            b.coordinates[i] = a.coordinates[i];
    }
    const int hueIndex = HueIndex(interpolation.space);
    if (hueIndex >= 0 && !result.missing[hueIndex])
        fixHues(a.coordinates[hueIndex], b.coordinates[hueIndex], interpolation.hue);
    result.alpha = a.alpha * p1 + b.alpha * p2;
    for (int i = 0; i < 3; ++i) {
        if (result.missing[i])
            continue;
        if (i == hueIndex) {
            result.coordinates[i] = a.coordinates[i] * p1 + b.coordinates[i] * p2;
            continue;
        }
        const double premultiplied =
            a.coordinates[i] * a.alpha * p1 + b.coordinates[i] * b.alpha * p2;
        result.coordinates[i] = result.alpha == 0 ? premultiplied : premultiplied / result.alpha;
    }
    return result;
}

// The colors mixed in their shares: omitted shares split what the given ones leave of 100%,
// shares that do not sum to 100% are scaled to it, and a sum below 100% makes the mix as much more
// transparent; shares that sum to zero weigh alike, in a mix wholly transparent. More than two
// colors mix one after another, each with its share of all so far.
std::optional<CssColor> mix(const Interpolation &interpolation,
                            const std::vector<Ingredient> &ingredients,
                            const ColorReader &readColor)
{
    double given = 0;
    int omitted = 0;
    for (const Ingredient &ingredient : ingredients) {
        given += ingredient.share.value_or(0);
        omitted += ingredient.share ? 0 : 1;
    }
    const double left = omitted ? std::max(0.0, 1 - given) / omitted : 0;
    double sum = 0;
    for (const Ingredient &ingredient : ingredients)
        sum += ingredient.share.value_or(left);
    const auto shareOf = [&](const Ingredient &ingredient) {
        return sum == 0 ? 1.0 / double(ingredients.size()) : ingredient.share.value_or(left) / sum;
    };
    std::optional<Mixable> mixed;
    double weight = 0;
    for (const Ingredient &ingredient : ingredients) {
        const std::optional<CssColor> color = readColor(ingredient.color);
        if (!color)
            return std::nullopt;
        const Mixable next = converted(*color, interpolation.space);
        const double share = shareOf(ingredient), together = weight + share;
        mixed = mixed ? mixTwo(interpolation, *mixed, next, together == 0 ? 0.5 : share / together)
                      : next;
        weight = together;
    }
    for (const double coordinate : mixed->coordinates)
        if (!std::isfinite(coordinate))
            throw ColorTooLarge();
    CssColor result;
    result.space = interpolation.space;
    result.coordinates = mixed->coordinates;
    result.missing = mixed->missing;
    result.alphaMissing = mixed->alphaMissing;
    const double alpha = std::clamp(mixed->alpha * std::min(sum, 1.0), 0.0, 1.0);
    result.alpha = mixed->alphaMissing ? Rational(0) : *Rational::fromDouble(alpha);
    return result;
}

} // namespace

std::optional<CssColor> ReadColorMix(TokenSpan inside, const ColorReader &readColor)
{
    // The component values, and where each part between commas ends.
    const std::vector<TokenSpan> items = ComponentValues(inside);
    std::vector<std::span<const TokenSpan>> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= items.size(); ++i) {
        if (i < items.size() && !items[i].front().is(TokenType::Comma))
            continue;
        parts.push_back(std::span(items).subspan(start, i - start));
        start = i + 1;
    }
    // Without "in", colors mix in OKLab.
    Interpolation interpolation;
    auto first = parts.begin();
    if (!parts.front().empty() && parts.front().front().front().is(TokenType::Ident) &&
        parts.front().front().front().isKeyword("in"_L1)) {
        const std::optional<Interpolation> given = interpolationOf(parts.front());
        if (!given)
            return std::nullopt;
        interpolation = *given;
        ++first;
    }
    if (first == parts.end())
        return std::nullopt;
    std::vector<Ingredient> ingredients;
    for (auto part = first; part != parts.end(); ++part) {
        const std::optional<Ingredient> ingredient = ingredientOf(*part);
        if (!ingredient)
            return std::nullopt;
        ingredients.push_back(*ingredient);
    }
    return mix(interpolation, ingredients, readColor);
}
