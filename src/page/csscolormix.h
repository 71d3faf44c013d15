#pragma once

// color-mix(): two colors mixed in a color space, as CSS Color 5 defines it and browsers compute
// it.

#include "csscolorfunctions.h"

// The mix that the tokens inside color-mix() give; nothing for tokens that are not its
// arguments. Throws ColorTooLarge.
std::optional<CssColor> ReadColorMix(TokenSpan inside, const ColorReader &readColor);
