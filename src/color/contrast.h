#pragma once

#include "colormodel.h"

#include <QString>
#include <QStringList>

#include <array>

// The contrast of text on a background as WCAG 2 defines it, from 1 (none) to 21 (black on
// white), and what it means for readability.

// Each channel value's share of light, linearised as sRGB defines it: 0 for 0, 1 for 255.
const std::array<long double, 256> &LinearChannels();

double ContrastRatio(const RGBComponents &text, const RGBComponents &background);

// The ratio as the verdict shows it, in whole hundredths, cut rather than rounded: 449 for a ratio
// a hair below 4.5. Worked out in extended precision, with the luminance weights as whole numbers,
// so that 21:1 and 1:1 come out exact.
int ContrastHundredths(const RGBComponents &a, const RGBComponents &b);

// The levels a ratio can reach, in hundredths: large text needs 3:1 for AA, normal text 4.5:1;
// AAA asks for 4.5:1 and 7:1.
enum ContrastLevel { Level3 = 300, Level4_5 = 450, Level7 = 700 };

// Whether a pair reaches a level, decided on the ratio as shown, so that a verdict never shows a
// ratio on one side of a threshold and a result from the other.
bool ReachesLevel(const RGBComponents &a, const RGBComponents &b, ContrastLevel level);

// A ratio in hundredths as the verdict writes it, "4.49".
QString RatioText(int hundredths);

// The pair's contrast as each color-vision deficiency sees it, in tenths, cut: "Seen with
// protanopia 3.9:1 (below 4.5), deuteranopia 4.6:1, ...". A ratio below the highest level that the
// pair itself reaches is marked.
QString VisionContrastLine(const RGBComponents &text, const RGBComponents &background);

// The verdict, one line each: the two codes, the ratio, the AA and AAA verdicts for normal and for
// large text, the contrast seen with each color-vision deficiency, then every key and the drags:
// the keys that reach a level and show the verdict, copy, paste and pick, drops and drags, the key
// that goes round the controls, undo and redo.
QStringList ContrastVerdictLines(const RGBComponents &text, const RGBComponents &background);
QString ContrastVerdict(const RGBComponents &text, const RGBComponents &background);

// What a screen reader hears with a color's radio button: its code, then the ratio and the two
// verdicts of the verdict's lines, each ended with a period, and how to reach the other controls.
QString ContrastSummary(const RGBComponents &color, const QStringList &verdictLines);
