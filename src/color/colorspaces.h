#pragma once

// Color spaces and the conversions between them, free of any window.

#include <array>
#include <cmath>

using Triple = std::array<double, 3>;

// The sRGB transfer curve, from an encoded channel (0 to 1) to linear light, extended to negative
// values by reflection; display-p3 shares it. The contrast ratio reads it in extended precision.
template <typename Real>
Real SrgbToLinear(Real value)
{
    if (std::abs(value) <= Real(0.04045))
        return value / Real(12.92);
    return std::copysign(std::pow((std::abs(value) + Real(0.055)) / Real(1.055), Real(2.4)), value);
}

// Its inverse, from linear light to an encoded channel, extended the same way.
double SrgbFromLinear(double value);

// Björn Ottosson's OKLab, from linear sRGB (each channel 0 to 1) with his published matrices:
// first the cone responses, then their cube roots mixed into lightness and two opponent axes, a
// (green to red) and b (blue to yellow). Every other space reaches OKLab through linear sRGB.
inline constexpr double LinearSrgbToCones[3][3] = {{0.4122214708, 0.5363325363, 0.0514459929},
                                                   {0.2119034982, 0.6806995451, 0.1073969566},
                                                   {0.0883024619, 0.2817188376, 0.6299787005}};
inline constexpr double ConeRootsToOklab[3][3] = {{0.2104542553, 0.7936177850, -0.0040720468},
                                                  {1.9779984951, -2.4285922050, 0.4505937099},
                                                  {0.0259040371, 0.7827717662, -0.8086757660}};

// The cube roots of the cone responses to a linear sRGB color.
Triple ConeRoots(const Triple &linearSrgb);
Triple OklabFromConeRoots(const Triple &coneRoots);
Triple OklabFromLinearSrgb(const Triple &linearSrgb);
Triple LinearSrgbFromOklab(const Triple &oklab);

// The color spaces of CSS: their coordinates as CSS computes them (RGB spaces 0 to 1, hues in
// degrees, HSL saturation and lightness and HWB whiteness and blackness 0 to 1, Lab lightness 0 to
// 100, OKLab lightness 0 to 1, XYZ with white at Y = 1).
enum class ColorSpace {
    Srgb,
    SrgbLinear,
    DisplayP3,
    DisplayP3Linear,
    A98Rgb,
    ProphotoRgb,
    Rec2020,
    XyzD50,
    XyzD65,
    Lab,
    Lch,
    Oklab,
    Oklch,
    Hsl,
    Hwb
};

// The index of a space's hue, or -1 for a space without one.
int HueIndex(ColorSpace space);

// A color's coordinates in another space, in double precision with CSS Color 4's conversions and
// matrices, nothing clipped. A hue that is powerless, the color having no chroma to speak of, is
// no number (NaN).
Triple ConvertColor(ColorSpace from, ColorSpace to, const Triple &coordinates);
