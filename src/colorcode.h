#pragma once

#include "colormodel.h"

#include <QString>

#include <optional>

class QMimeData;

// The color a text names, after blanks and control characters are trimmed from both ends:
// "#RGB", "#RRGGBB" or "RRGGBB" in hex digits of either case, or "rgb(R, G, B)" with three decimal
// numbers from 0 to 255 and blanks allowed around them. Anything else names no color.
std::optional<RGBComponents> ReadColorCode(const QString &text);

// The color that pasted or dropped data carries: its color data, else a color code as its text.
std::optional<RGBComponents> ColorFromMimeData(const QMimeData *data);

// Like ColorFromMimeData, but data without a color throws an Exception that quotes its trimmed
// text: "'…' is not a color code.", cut to 40 characters.
RGBComponents ReadPastedColor(const QMimeData *data);

// A color as its code, "#RRGGBB", and as color data, for the clipboard and for drags.
QMimeData *ColorMimeData(const RGBComponents &color);
