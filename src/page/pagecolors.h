#pragma once

// What pasted and dropped colors make of the page: each one opaque, a translucent one painted over
// what lies behind it as a browser paints it, with the notes that the verdict gives for them.

#include "cssstylesheet.h"

#include <QStringList>

#include <optional>

// A page's canvas, behind its background.
inline constexpr RGBComponents CanvasColor{255, 255, 255};

struct NotedColor
{
    RGBComponents color;
    // What it was written as, where the screen shows another color than the one written: one
    // outside sRGB, or translucent; and where its variables came from, where that is unusual.
    QStringList notes;
    friend bool operator==(const NotedColor &, const NotedColor &) = default;
};

struct PaintedColors
{
    std::optional<NotedColor> background;
    std::optional<NotedColor> text;
};

// The background over the canvas, and the text color over the background pasted with it, else
// over the current one; a color alone is the background or the text color as chosen. Throws
// Exception for a text color that is wholly transparent, since no text would show.
PaintedColors PaintPageColors(const PageColors &colors, bool backgroundChosen,
                              const RGBComponents &currentBackground);

// The notes that the verdict shows: the first few, then how many more there are.
QStringList ShownNotes(const QStringList &notes);
