#pragma once

#include "colormodel.h"

#include <QStringView>

#include <optional>

// The color a CSS color name stands for, given in lower case, or nothing for any other word.
std::optional<RGBComponents> NamedCssColor(QStringView lowerCaseName);

// Whether a word, given in lower case, is a value that is a color on a page but names none by
// itself: a keyword that takes the color from elsewhere in the page, or a system color, which the
// browser takes from the desktop.
bool DependsOnThePage(QStringView lowerCaseName);
