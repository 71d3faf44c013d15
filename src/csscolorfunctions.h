#pragma once

// The color functions of CSS: rgb(), rgba(), hsl(), hsla() and hwb() worked out in exact
// fractions; lab(), lch(), oklab(), oklch() and color() converted in double precision.

#include "colormodel.h"
#include "csstokens.h"

#include <optional>
#include <vector>

// A color as CSS writes it: its channels, rounded to whole units, and whether it is opaque.
struct CssColor
{
    RGBComponents rgb;
    bool opaque = true;
    friend bool operator==(const CssColor &, const CssColor &) = default;
};

// Thrown for a color whose numbers are too large to work out in double precision.
struct ColorTooLarge
{
};

// The color of a function, given its token and the component values inside it; nothing for a
// function that is no color function, or values that are not its arguments. Throws ColorTooLarge.
std::optional<CssColor> ReadColorFunction(const Token &function,
                                          const std::vector<TokenSpan> &arguments);
