/*
 * Simulates how a color looks to each kind of vision, and names those kinds. SeenWith mixes linear
 * light through a matrix and encodes the result again. The enum value indexes both tables, so a
 * change to the order of Vision must be made in them too; typical vision has a name but no matrix.
 */
#include "visionsimulation.h"

#include "colorspaces.h"
#include "contrast.h"

namespace {
using Matrix = std::array<std::array<double, 3>, 3>;

// Rows give the red, green and blue seen, from the linear red, green and blue shown. Achromatopsia
// sees only luminance, with Rec. 709's weights.
constexpr std::array<Matrix, 4> matrices{{
    {{{0.152, 1.053, -0.205}, {0.115, 0.786, 0.099}, {-0.004, -0.048, 1.052}}},
    {{{0.367, 0.861, -0.228}, {0.280, 0.673, 0.047}, {-0.012, 0.043, 0.969}}},
    {{{1.256, -0.077, -0.179}, {-0.078, 0.931, 0.148}, {0.005, 0.691, 0.304}}},
    {{{0.213, 0.715, 0.072}, {0.213, 0.715, 0.072}, {0.213, 0.715, 0.072}}},
}};

// A null lacks marks a vision that VisionDescription gives by name alone.
struct Names
{
    const char *name, *lacks;
};
constexpr std::array<Names, 5> names{{{"typical vision", nullptr},
                                      {"protanopia", "no red cones"},
                                      {"deuteranopia", "no green cones"},
                                      {"tritanopia", "no blue cones"},
                                      {"achromatopsia", "no color vision"}}};
} // namespace

RGBComponents SeenWith(Vision vision, const RGBComponents &color)
{
    if (vision == Vision::Typical)
        return color;
    const Matrix &matrix = matrices[std::size_t(vision) - 1];
    const auto &linear = LinearChannels();
    RGBComponents seen{};
    for (std::size_t row = 0; row < 3; ++row) {
        double light = 0;
        for (std::size_t column = 0; column < 3; ++column)
            light += matrix[row][column] * double(linear[std::size_t(color[column])]);
        // The sum can leave the range: full blue under protanopia gives -0.205 for red and 1.052
        // for blue, clipped to 0 and 1. Clipping waits for the whole row, since negative terms
        // offset positive ones.
        seen[row] = *ChannelOf(SrgbFromLinear(std::clamp(light, 0.0, 1.0)));
    }
    return seen;
}

Vision VisionAfter(Vision vision, int step)
{
    const int count = int(names.size());
    // The remainder of a negative number is negative in C++, hence the added count: one step back
    // from 0 gives -1, then 4, the last vision.
    return Vision(((int(vision) + step) % count + count) % count);
}

QString VisionName(Vision vision)
{
    return QString::fromLatin1(names[std::size_t(vision)].name);
}

QString VisionDescription(Vision vision)
{
    const Names &of = names[std::size_t(vision)];
    if (!of.lacks)
        return VisionName(vision);
    return QStringLiteral("%1 (%2)").arg(QLatin1StringView(of.name), QLatin1StringView(of.lacks));
}
