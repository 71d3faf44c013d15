#pragma once

// The color nearest to a chosen one whose contrast with another color reaches a level.

#include "colormodel.h"
#include "contrast.h"

#include <QString>

#include <optional>

// The nearest color to chosen that reaches the level against other, by the verdict's own test:
// chosen itself when it reaches it. Near means close in OKLab, with a change of hue or colorfulness
// (a and b) counting four times a change of lightness. The candidates are every color, or the 216
// web-safe ones, and only grays when chosen is a gray; of candidates within 1e-9 of the least
// distance, the smallest code wins. Nothing when no candidate reaches the level.
std::optional<RGBComponents> NearestPassingColor(const RGBComponents &chosen,
                                                 const RGBComponents &other, ContrastLevel level,
                                                 bool webSafe);

// Why no color reaches a level: "No color reaches 7:1 against #336699: the most is 5.99:1, with
// #FFFFFF.", the most being that of black or white, whichever is higher.
QString UnreachableLevelMessage(const RGBComponents &other, ContrastLevel level);
