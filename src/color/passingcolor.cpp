#include "passingcolor.h"

#include "colorspaces.h"

#include <queue>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {
// Hue and colorfulness weigh four times lightness: sixteen times, squared.
constexpr double chromaWeight = 16;

using Lab = Triple;

Triple cubeRootCones(const RGBComponents &color)
{
    const auto &table = LinearChannels();
    return ConeRoots({double(table[color[0]]), double(table[color[1]]), double(table[color[2]])});
}

Lab oklab(const RGBComponents &color)
{
    return OklabFromConeRoots(cubeRootCones(color));
}

double distance(const Lab &x, const Lab &y)
{
    const double dL = x[0] - y[0], da = x[1] - y[1], db = x[2] - y[2];
    return std::sqrt(dL * dL + chromaWeight * (da * da + db * db));
}

std::uint32_t code(const RGBComponents &color)
{
    return std::uint32_t(color[0]) << 16 | std::uint32_t(color[1]) << 8 | std::uint32_t(color[2]);
}

// The best candidate so far: the least distance, and among those within 1e-9 of it the smallest
// code. Candidates that tie with the least may come after a nearer one, so all near ties are kept.
class Best
{
public:
    static constexpr double tie = 1e-9;

    void offer(const RGBComponents &color, double d)
    {
        if (d > m_least + tie)
            return;
        m_least = std::min(m_least, d);
        m_near.push_back({d, color});
    }
    double least() const { return m_least; }
    std::optional<RGBComponents> color() const
    {
        std::optional<RGBComponents> best;
        for (const auto &[d, color] : m_near)
            if (d <= m_least + tie && (!best || code(color) < code(*best)))
                best = color;
        return best;
    }

private:
    double m_least = INFINITY;
    std::vector<std::pair<double, RGBComponents>> m_near;
};

// A box of the RGB cube, each channel from lo to hi inclusive, with a lower bound of the distance
// from the chosen color to any color inside it.
struct Box
{
    RGBComponents lo, hi;
    double bound;
    bool operator>(const Box &other) const { return bound > other.bound; }
};

// Every cone response grows with every channel, and the cube root keeps the order, so a box's
// corners bound the cube roots; lightness and the opponent axes are sums of those with weights of
// either sign, which interval arithmetic bounds.
double distanceBound(const Box &box, const Lab &from)
{
    const std::array<double, 3> low = cubeRootCones(box.lo), high = cubeRootCones(box.hi);
    double sum = 0;
    for (int i = 0; i < 3; ++i) {
        double least = 0, most = 0;
        for (int j = 0; j < 3; ++j) {
            const double w = ConeRootsToOklab[i][j];
            least += w * (w >= 0 ? low[j] : high[j]);
            most += w * (w >= 0 ? high[j] : low[j]);
        }
        const double gap = std::max({0.0, least - from[i], from[i] - most});
        sum += (i == 0 ? 1 : chromaWeight) * gap * gap;
    }
    // Rounding in the bound must never exclude a candidate.
    return std::sqrt(sum) * (1 - 1e-12) - 1e-12;
}

// Whether any color of the box might reach the level: luminance grows with every channel, so the
// box's darkest and lightest corners bound the ratios it can make.
bool mayReach(const Box &box, const RGBComponents &other, ContrastLevel level)
{
    return ContrastHundredths(box.lo, other) >= level || ContrastHundredths(box.hi, other) >= level;
}

std::optional<RGBComponents> searchAllColors(const RGBComponents &chosen,
                                             const RGBComponents &other, ContrastLevel level)
{
    const Lab from = oklab(chosen);
    Best best;
    std::priority_queue<Box, std::vector<Box>, std::greater<>> boxes;
    const auto push = [&](const Box &box) {
        if (mayReach(box, other, level)) {
            Box bounded = box;
            bounded.bound = distanceBound(box, from);
            if (bounded.bound <= best.least() + Best::tie)
                boxes.push(bounded);
        }
    };
    push({{0, 0, 0}, {255, 255, 255}, 0});
    while (!boxes.empty()) {
        const Box box = boxes.top();
        boxes.pop();
        if (box.bound > best.least() + Best::tie)
            break;
        if (box.lo == box.hi) {
            if (ReachesLevel(box.lo, other, level))
                best.offer(box.lo, distance(oklab(box.lo), from));
            continue;
        }
        // Halve the widest side.
        int axis = 0;
        for (int i = 1; i < 3; ++i)
            if (box.hi[i] - box.lo[i] > box.hi[axis] - box.lo[axis])
                axis = i;
        const int middle = (box.lo[axis] + box.hi[axis]) / 2;
        Box lower = box, upper = box;
        lower.hi[axis] = middle;
        upper.lo[axis] = middle + 1;
        push(lower);
        push(upper);
    }
    return best.color();
}

// Few enough to try each: the 216 web-safe colors, or the grays.
std::optional<RGBComponents> searchAmong(const std::vector<RGBComponents> &candidates,
                                         const RGBComponents &chosen, const RGBComponents &other,
                                         ContrastLevel level)
{
    const Lab from = oklab(chosen);
    Best best;
    for (const RGBComponents &candidate : candidates)
        if (ReachesLevel(candidate, other, level))
            best.offer(candidate, distance(oklab(candidate), from));
    return best.color();
}
} // namespace

std::optional<RGBComponents> NearestPassingColor(const RGBComponents &chosen,
                                                 const RGBComponents &other, ContrastLevel level,
                                                 bool webSafe)
{
    if (ReachesLevel(chosen, other, level))
        return chosen;
    const bool gray = chosen[0] == chosen[1] && chosen[1] == chosen[2];
    if (!webSafe && !gray)
        return searchAllColors(chosen, other, level);
    std::vector<RGBComponents> candidates;
    const int step = webSafe ? 51 : 1;
    for (int r = 0; r < 256; r += step)
        for (int g = gray ? r : 0; g < (gray ? r + 1 : 256); g += step)
            for (int b = gray ? r : 0; b < (gray ? r + 1 : 256); b += step)
                candidates.push_back({r, g, b});
    return searchAmong(candidates, chosen, other, level);
}

QString UnreachableLevelMessage(const RGBComponents &other, ContrastLevel level)
{
    const RGBComponents black{0, 0, 0}, white{255, 255, 255};
    const int withBlack = ContrastHundredths(black, other);
    const int withWhite = ContrastHundredths(white, other);
    const bool whiteIsMore = withWhite > withBlack;
    return QStringLiteral("No color reaches %1:1 against %2: the most is %3:1, with %4.")
        .arg(QString::number(int(level) / 100.0), RGBToHexText(other[0], other[1], other[2]),
             RatioText(std::max(withBlack, withWhite)),
             whiteIsMore ? QStringLiteral("#FFFFFF") : QStringLiteral("#000000"));
}
