#pragma once

// Style sheets as web designers copy them: declarations, rules, at-rules and custom properties,
// read for the colors they give a page.

#include "colormodel.h"

#include <QString>

#include <optional>

// What a pasted or dropped text sets: one color, for whichever color is being edited, or the
// background, the text color or both, named by CSS declarations.
struct PageColors
{
    std::optional<RGBComponents> chosen;
    std::optional<RGBComponents> background;
    std::optional<RGBComponents> text;
    friend bool operator==(const PageColors &, const PageColors &) = default;
};

// Reads a text, blanks and control characters trimmed from both ends and one pair of quotes
// taken off, as one opaque color value (a trailing ";" and "!important" allowed) or as a style
// sheet: declarations, alone or in rules, rules inside @media, @supports, @layer, @container and
// nested rules included, other at-rules skipped. "background-color" and "background" set the
// background, "color" the text color, the last one of each wins and any other property is
// ignored; var() takes the custom properties that the whole text defines. Where no rule sets a
// page color, a text whose only color is one custom property gives that color. Throws Exception,
// quoting the text or the value at fault, with the reason where it names no color, a page color
// is no color or is translucent, more than one rule sets a page color, or its variables are
// undefined, refer to themselves, nest too deeply or make too much work to put in.
PageColors ReadPageColors(const QString &text);
