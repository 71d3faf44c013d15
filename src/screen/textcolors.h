#pragma once

// A text and its background, read from a piece of the screen that holds some text.

#include "colormodel.h"

#include <QImage>

#include <optional>

struct TextOnBackground
{
    RGBComponents text;
    RGBComponents background;
    friend bool operator==(const TextOnBackground &, const TextOnBackground &) = default;
};

// Why no text was found: the area holds one color, or none of its other colors is common enough.
extern const QString NoTextFoundMessage;
extern const QString NoTextColorMessage;

// The pair, or why there is none.
struct TextReading
{
    std::optional<TextOnBackground> pair;
    QString noText;
};

// Over the image's pixels: the background is the commonest color (of a tie, the smaller code).
// The text's candidates are the other colors that each cover at least 3 pixels and 0.2% of the
// pixels that are not the background. An anti-aliased edge blends text and background channel by
// channel, grayscale or subpixel, in gamma or in linear light: each of its channels lies between
// the two colors' channels, and rounding keeps it between those two whole numbers. So no edge is
// farther from the background than the text's own color, which the cores of stems and joints
// hold, in any channel: the text is the candidate farthest from the background in RGB (of a tie,
// the commoner, then the smaller code). Contrast does not decide: where the text is lighter than
// the background in one channel, an edge can contrast more than the text itself. Nothing for an
// image of one color, or whose other colors are all too rare.
TextReading ReadTextIn(const QImage &area);
std::optional<TextOnBackground> FindTextOnBackground(const QImage &area);
