#pragma once

// Style sheets as web designers copy them: declarations, rules, at-rules and custom properties,
// read for the colors they give a page.

#include "csscolorfunctions.h"

#include <QString>
#include <QStringList>

#include <optional>

// A color that a text gives, as a screen shows it, with the value it was written as and, where
// one of its variables is defined only under a selector or a condition that a plain page does not
// match, a note that says so.
struct PastedColor
{
    ScreenColor color;
    QString written;
    QStringList notes;
    friend bool operator==(const PastedColor &, const PastedColor &) = default;
};

// What a pasted or dropped text sets: one color, for whichever color is being edited, or the
// background, the text color or both, named by CSS declarations.
struct PageColors
{
    std::optional<PastedColor> chosen;
    std::optional<PastedColor> background;
    std::optional<PastedColor> text;
    // A whole page: both colors, as a browser shows its body's text, the body's background painted
    // over the root's, with what the verdict says of the page.
    bool page = false;
    std::optional<PastedColor> rootBackground;
    // White, or dark where the page asks for the dark color scheme alone.
    RGBComponents canvas{255, 255, 255};
    QStringList notes;
    friend bool operator==(const PageColors &, const PageColors &) = default;
};

// The longest text read, in bytes of UTF-8: more than the largest style sheet a framework ships
// whole, far less than would keep the window waiting.
inline constexpr qsizetype LargestText = 8 * 1024 * 1024;

// Reads a text, blanks (a no-break space among them) and control characters trimmed from both
// ends and one pair of quotes taken off, as one color value (a trailing ";" and "!important"
// allowed) or as a style sheet: declarations, alone or in rules, rules inside @media, @supports,
// @layer, @container and nested rules included, other at-rules skipped. "background-color" and
// "background" set the background, "color" the text color, the last one of each wins and any other
// property is ignored; a background without a color is transparent. var() takes the custom
// properties that the whole text defines, as a plain page in the light scheme resolves them: a
// definition for :root, html, body, * or the color's own rule wins over one under another selector
// or inside @media (prefers-color-scheme: dark), which is taken only where nothing else defines
// the property. Where no rule sets a page color, a text whose only color is one custom property
// gives that color. Throws Exception, quoting the text or the value at fault, with the reason
// where it is longer than LargestText (before it is read), names no color, a page color is no color
// or an image, more than one rule sets a page color, or its variables are undefined, refer to
// themselves, nest too deeply or make too much work to put in.
PageColors ReadPageColors(const QString &text);
