#include "colorspaces.h"

#include <cmath>

namespace {
Triple times(const double (&matrix)[3][3], const Triple &v)
{
    Triple result{};
    for (int i = 0; i < 3; ++i)
        result[i] = matrix[i][0] * v[0] + matrix[i][1] * v[1] + matrix[i][2] * v[2];
    return result;
}
} // namespace

Triple ConeRoots(const Triple &linearSrgb)
{
    Triple cones = times(LinearSrgbToCones, linearSrgb);
    for (double &cone : cones)
        cone = std::cbrt(cone);
    return cones;
}

Triple OklabFromConeRoots(const Triple &coneRoots)
{
    return times(ConeRootsToOklab, coneRoots);
}

Triple OklabFromLinearSrgb(const Triple &linearSrgb)
{
    return OklabFromConeRoots(ConeRoots(linearSrgb));
}
