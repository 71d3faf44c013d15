#pragma once

#include "colormodel.h"

#include <QString>

// The contrast of text on a background as WCAG 2 defines it, from 1 (none) to 21 (black on
// white), and what it means for readability.

double RelativeLuminance(const RGBComponents &color);
double ContrastRatio(const RGBComponents &text, const RGBComponents &background);

// The verdict, one line each: the two codes, the ratio (two decimals, cut rather than rounded, so
// that it never shows a pass that the ratio misses), the AA and AAA verdicts for normal and for
// large text, and the keys that move colors in and out.
QString ContrastVerdict(const RGBComponents &text, const RGBComponents &background);
