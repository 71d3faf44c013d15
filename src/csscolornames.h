#pragma once

#include "colormodel.h"

#include <QStringView>

#include <optional>

// The color a CSS color name stands for, given in lower case, or nothing for any other word.
std::optional<RGBComponents> NamedCssColor(QStringView lowerCaseName);
