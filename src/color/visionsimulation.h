#pragma once

#include "colormodel.h"

#include <QString>

#include <array>

// Colors as people with a color-vision deficiency see them, by the same simulation as Chromium's
// developer tools: the matrices of Machado, Oliveira and Fernandes (2009) at full severity, rounded
// to three decimals as Chromium rounds them, applied to linear-light sRGB.

// The ways of seeing the preview can show, in the order F7 goes through them.
enum class Vision { Typical, Protanopia, Deuteranopia, Tritanopia, Achromatopsia };
inline constexpr std::array DeficientVisions{Vision::Protanopia, Vision::Deuteranopia,
                                             Vision::Tritanopia, Vision::Achromatopsia};

// The color as seen: each channel decoded to linear light, mixed by the vision's matrix, clipped
// to 0 to 1, encoded again and rounded to the nearest step. Typical vision sees the color itself.
RGBComponents SeenWith(Vision vision, const RGBComponents &color);

// The vision `step` places further round the cycle, typical vision included; negative goes back.
Vision VisionAfter(Vision vision, int step);

// "protanopia", and with what it lacks, "protanopia (no red cones)".
QString VisionName(Vision vision);
QString VisionDescription(Vision vision);
