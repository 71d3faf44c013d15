#pragma once

#include "conversions.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

// One channel of a color, always 0..255.
using Component = std::int32_t;
// Red, green and blue, in that order.
using RGBComponents = std::array<Component, 3>;

// The channel that a fraction of full intensity gives: the fraction clipped to 0 to 1, then the
// nearest of 0 to 255, halves up. Nothing for a fraction that is no finite number. Every channel
// worked out in floating point is made here, so none can leave its range.
std::optional<Component> ChannelOf(double fraction);

// The two colors being composed and the color units per scroll position (1, or 51 in web-safe
// mode). The window's handlers are their only writers after start-up.
extern RGBComponents BGRGB;
extern RGBComponents FGRGB;
extern std::int32_t ColorStep;

// Black background, white text, normal mode. Runs once before main(); tests run it again to start
// from a fresh program.
void InitializeColorModel();

// "#RRGGBB", capital hex digits.
QString RGBToHexText(Component R, Component G, Component B);
// "$02BBGGRR": the color text the color-value conversion reads, blue first.
QString RGBToColorText(Component R, Component G, Component B);
// The color value 0x02BBGGRR, made by converting the color text rather than by arithmetic.
TColor ColorValue(const RGBComponents &color);
