#pragma once

// The color functions of CSS: rgb(), rgba(), hsl(), hsla() and hwb() worked out in exact
// fractions; lab(), lch(), oklab(), oklch() and color() converted in double precision; the
// relative form of each ("from" another color) and math in place of any number.

#include "colormodel.h"
#include "colorspaces.h"
#include "csstokens.h"
#include "rational.h"

#include <functional>
#include <optional>

// A color's channels as fractions of full intensity, exactly.
using ExactSrgb = std::array<Rational, 3>;

// A color as CSS computes it, before a screen shows it: its space, its coordinates there, which
// of them are missing ("none"), and its alpha.
struct CssColor
{
    ColorSpace space = ColorSpace::Srgb;
    Triple coordinates{};
    std::array<bool, 3> missing{};
    // 0 to 1, exactly as written where it was written.
    Rational alpha = 1;
    bool alphaMissing = false;
    // For a color written in sRGB's own forms (codes, names, rgb(), hsl(), hwb(), color(srgb)):
    // its channels, clipped to 0 to 1, exactly, and whether clipping changed them.
    std::optional<ExactSrgb> exact;
    bool exactOutsideSrgb = false;
};

// What an sRGB screen shows of a color: each channel clipped to 0 to 1, its alpha, and whether
// clipping changed what the channels round to.
struct ScreenColor
{
    std::array<Rational, 3> channels;
    Rational alpha;
    bool outsideSrgb = false;

    bool opaque() const { return alpha >= Rational(1); }
    // The channels rounded to 0 to 255, halves up, whatever the alpha.
    RGBComponents rgb() const;
    // Painted over an opaque color as browsers paint it, source over in sRGB, rounded once.
    RGBComponents over(const RGBComponents &background) const;
    friend bool operator==(const ScreenColor &, const ScreenColor &) = default;
};

// Thrown for a color whose numbers are too large to work out in double precision.
struct ColorTooLarge
{
};

// Throws ColorTooLarge for a color that cannot be worked out.
ScreenColor OnScreen(const CssColor &color);

// The space a name names, as color() names its predefined spaces and color-mix() every space.
std::optional<ColorSpace> ColorSpaceNamed(const Token &name, bool predefinedOnly);

// Reads a color value that a function takes, as the origin of a relative color or a color to mix.
using ColorReader = std::function<std::optional<CssColor>(TokenSpan)>;

// The color of a function, given its token and the tokens inside it; nothing for a function that
// is no color function, or values that are not its arguments. Throws ColorTooLarge.
std::optional<CssColor> ReadColorFunction(const Token &function, TokenSpan inside,
                                          const ColorReader &readColor);
