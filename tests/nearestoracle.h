#pragma once

// The nearest passing color by its definition, written apart from the program's search: every
// candidate is tried, its OKLab coordinates taken from a table of all colors computed once.

#include "contrast.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

namespace oracle {

inline double linear(int c)
{
    const double v = c / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

inline RGBComponents colorOf(std::uint32_t code)
{
    return {int(code >> 16), int((code >> 8) & 0xFF), int(code & 0xFF)};
}

using Lab = std::array<double, 3>;

inline Lab oklab(const RGBComponents &color)
{
    const double r = linear(color[0]), g = linear(color[1]), b = linear(color[2]);
    const double l = std::cbrt(0.4122214708 * r + 0.5363325363 * g + 0.0514459929 * b);
    const double m = std::cbrt(0.2119034982 * r + 0.6806995451 * g + 0.1073969566 * b);
    const double s = std::cbrt(0.0883024619 * r + 0.2817188376 * g + 0.6299787005 * b);
    return {0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * s,
            1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * s,
            0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * s};
}

inline const std::vector<Lab> &allColorsInOklab()
{
    static const std::vector<Lab> table = [] {
        std::vector<Lab> labs(1u << 24);
        for (std::uint32_t code = 0; code < (1u << 24); ++code)
            labs[code] = oklab(colorOf(code));
        return labs;
    }();
    return table;
}

// Among the candidates that reach the level against other, by the verdict's own test, the one
// least distant from chosen (a and b weighing four times L), the smallest code among those within
// 1e-9 of the least; chosen itself when it reaches the level.
inline std::optional<RGBComponents> nearestPassing(const RGBComponents &chosen,
                                                   const RGBComponents &other, ContrastLevel level,
                                                   bool webSafe)
{
    if (ReachesLevel(chosen, other, level))
        return chosen;
    const bool gray = chosen[0] == chosen[1] && chosen[1] == chosen[2];
    const auto &labs = allColorsInOklab();
    const Lab &from = labs[std::uint32_t(chosen[0]) << 16 | chosen[1] << 8 | chosen[2]];
    std::vector<std::pair<double, std::uint32_t>> passing;
    for (std::uint32_t code = 0; code < (1u << 24); ++code) {
        const RGBComponents x = colorOf(code);
        if ((webSafe && (x[0] % 51 || x[1] % 51 || x[2] % 51)) ||
            (gray && (x[0] != x[1] || x[1] != x[2])) || !ReachesLevel(x, other, level))
            continue;
        const Lab &to = labs[code];
        const double dL = to[0] - from[0], da = to[1] - from[1], db = to[2] - from[2];
        passing.emplace_back(std::sqrt(dL * dL + 16 * (da * da + db * db)), code);
    }
    if (passing.empty())
        return std::nullopt;
    const double least = std::min_element(passing.begin(), passing.end())->first;
    std::uint32_t best = UINT32_MAX;
    for (const auto &[d, code] : passing)
        if (d <= least + 1e-9)
            best = std::min(best, code);
    return colorOf(best);
}

} // namespace oracle
