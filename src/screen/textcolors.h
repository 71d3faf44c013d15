#pragma once

// The texts on a piece of the screen and what lies behind them, read from its pixels.

#include "colormodel.h"

#include <QImage>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

struct TextOnBackground
{
    RGBComponents text;
    RGBComponents background;
    friend bool operator==(const TextOnBackground &, const TextOnBackground &) = default;
};

// A text's size in CSS pixels at 100% zoom, whole, and whether it is bold.
struct TextSize
{
    int cssPixels;
    bool bold;
    friend bool operator==(const TextSize &, const TextSize &) = default;
};

// One text color found, against what lies within two device pixels of its strokes.
struct FoundText
{
    // The text, and the color next to its strokes with which it contrasts least.
    TextOnBackground pair;
    // The color next to its strokes with which it contrasts most.
    RGBComponents mostContrast;
    // How many pixels hold the text's own color.
    qsizetype pixels = 0;
    // How many pixels next to its strokes were read, and how many of them fall below 3:1, 4.5:1
    // and 7:1.
    qsizetype edge = 0;
    std::array<qsizetype, 3> edgeBelow{};
    // Strokes thinner than a device pixel: no pixel holds the drawn color, and the darkest one
    // read is a blend with the background.
    bool thin = false;
    // Unknown where too little of the text shows to tell.
    std::optional<TextSize> size;
};

// Why no text was found: the area holds one color; colors form strokes but none covers enough of
// it; or nothing forms strokes on a background, as a gradient alone or a photo.
extern const QString NoTextFoundMessage;
extern const QString NoTextColorMessage;
extern const QString NoStrokesMessage;

// The texts found, lowest contrast first, and the pair that decides whether the piece passes; or
// why there is none.
struct TextReading
{
    std::optional<TextOnBackground> pair;
    QString noText;
    std::vector<FoundText> texts;
};

// Roles go by shape, not by count. The background is made of surfaces: regions whose neighbouring
// pixels differ by a few steps at most, so that a gradient is one surface, and that are at least
// five pixels across somewhere. A text's color is one whose pixels are the cores of strokes: an
// anti-aliased edge blends text and background channel by channel, so no pixel of a stroke lies
// farther from the surface next to it than the text's own color. Colors that lie between a
// farther one and their surface, in its glyphs, are its edges, not texts of their own. Where two
// surfaces meet, the thinner is a text's stroke, as a bold heading's, unless a text lies on it, as
// on a button; the page that a drag takes in around a box is a surface, never a stroke. Each text
// is judged against what lies within two device pixels of its strokes: a blend there stands for the
// surface it hides, and over a photo's grain each pixel is taken as it is, so that a blend can only
// read as less contrast. The image's device pixel ratio gives the sizes in CSS pixels.
TextReading ReadTextIn(const QImage &area);
std::optional<TextOnBackground> FindTextOnBackground(const QImage &area);

// What a text check found, for the verdict on the pair it took: the size, if it could be told,
// and notes on what the pair alone does not tell.
struct TextFindings
{
    std::optional<TextSize> size;
    QStringList notes;
    friend bool operator==(const TextFindings &, const TextFindings &) = default;
};
TextFindings FindingsOf(const TextReading &reading);

// The verdict's first line on a text read from the screen: the level its size asks for, and
// whether the pair reaches it; or that the size could not be told.
QString TextLevelLine(const TextFindings &findings, const RGBComponents &text,
                      const RGBComponents &background);
