#pragma once

// Colors through the clipboard and drag and drop.

#include "csscolor.h"

#include <optional>

class QMimeData;

// The colors that pasted or dropped data sets: its color data, if opaque, else what its text names
// as ReadPageColors reads it. Throws Exception, with a message for the user, when it sets none.
PageColors ReadPastedColors(const QMimeData *data);

// The same, with nothing for data that sets no color.
std::optional<PageColors> ColorsFromMimeData(const QMimeData *data);

// A color as its code, "#RRGGBB", and as color data, for the clipboard and for drags.
QMimeData *ColorMimeData(const RGBComponents &color);
