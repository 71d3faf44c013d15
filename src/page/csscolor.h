#pragma once

// CSS color values, as web designers copy them: codes, names and the color functions.

#include "csscolorfunctions.h"
#include "csstokens.h"

#include <QString>

#include <optional>

// One CSS color value, in either case and with no blanks around it, as a screen shows it: "#RGB",
// "#RGBA", "#RRGGBB", "#RRGGBBAA" (alpha last), "RRGGBB", rgb()/rgba(), hsl()/hsla(), hwb(), lab(),
// lch(), oklab(), oklch(), color(), color-mix(), the relative form of each function, math in place
// of any number, a named color or "transparent". Nothing for any other text, and for a value too
// large to work out.
std::optional<ScreenColor> ReadCssColor(QStringView value);

// The color of a value's tokens, blanks around them allowed. Throws Exception, quoting the given
// text, for a color too large to work out.
std::optional<CssColor> ColorOfTokens(TokenSpan value, QStringView quoted);

// Whether a value is one that a page takes for a color, read here or not: one that depends on the
// page, or that the page computes with light-dark(), included.
bool IsColorOnAPage(TokenSpan value);

// Whether a value is an image: a gradient, or one from a file.
bool IsImage(TokenSpan value);

// The color that a screen shows for a value, translucent or not. Throws Exception, quoting the
// given text, with the reason where the value is no color, is one that depends on the page or
// that light-dark() computes, or is an image.
ScreenColor PageColorOf(TokenSpan value, QStringView quoted);

// How a refused text is quoted: cut to 40 characters, never inside a character.
QString QuotedInput(QStringView text);

// "'text' is not a color code.", quoting the text so.
[[noreturn]] void NotAColor(QStringView quoted);
