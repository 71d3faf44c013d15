#pragma once

// Colors as web designers copy them: CSS color values, and CSS declarations that set a page's
// background and text colors.

#include "colormodel.h"

#include <QString>

#include <optional>

// A color as CSS writes it: its channels, rounded to whole units, and whether it is opaque.
struct CssColor
{
    RGBComponents rgb;
    bool opaque = true;
    friend bool operator==(const CssColor &, const CssColor &) = default;
};

// One CSS color value, in either case and with no blanks around it: "#RGB", "#RGBA", "#RRGGBB",
// "#RRGGBBAA" (alpha last), "RRGGBB", rgb()/rgba(), hsl()/hsla(), hwb(), a named color or
// "transparent". Nothing for any other text, and for a value beyond its range.
std::optional<CssColor> ReadCssColor(QStringView value);

// What a pasted or dropped text sets: one color, for whichever color is being edited, or the
// background, the text color or both, named by CSS declarations.
struct PageColors
{
    std::optional<RGBComponents> chosen;
    std::optional<RGBComponents> background;
    std::optional<RGBComponents> text;
    friend bool operator==(const PageColors &, const PageColors &) = default;
};

// Reads a text, blanks and control characters trimmed from both ends, as one opaque color value
// (a trailing ";" and "!important" allowed) or as CSS declarations, alone or in one rule:
// "background-color" and "background" set the background, "color" the text color, the last one
// of each wins and any other property is ignored. Throws Exception, quoting the text, or the value
// at fault, when the text names no color, when a declaration's value is no color, and when a
// color is translucent.
PageColors ReadPageColors(const QString &text);

// How a refused text is quoted: cut to 40 characters, never inside a character.
QString QuotedInput(const QString &text);
