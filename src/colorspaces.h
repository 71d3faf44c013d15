#pragma once

// Color spaces and the conversions between them, free of any window.

#include <array>

using Triple = std::array<double, 3>;

// Björn Ottosson's OKLab, from linear sRGB (each channel 0 to 1): first the cone responses, then
// their cube roots mixed into lightness and two opponent axes, a (green to red) and b (blue to
// yellow).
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

// The color spaces that CSS Color 4 names beside sRGB: their coordinates as CSS writes them (Lab
// lightness 0 to 100, OKLab lightness 0 to 1, hues in degrees, RGB spaces 0 to 1, XYZ with white
// at Y = 1).
enum class ColorSpace {
    Srgb,
    SrgbLinear,
    DisplayP3,
    A98Rgb,
    ProphotoRgb,
    Rec2020,
    XyzD50,
    XyzD65,
    Lab,
    Lch,
    Oklab,
    Oklch
};

// A color given in a space, as sRGB from 0 to 1, in double precision with the conversions that
// CSS Color 4 publishes. A color outside the sRGB gamut is first brought into it as CSS Color 4
// maps colors: its OKLCh chroma lowered until clipping it changes it by less than a just
// noticeable difference (0.02 in OKLab). A color too far out for double precision gives channels
// that are no finite numbers.
Triple SrgbInGamut(ColorSpace space, const Triple &coordinates);
