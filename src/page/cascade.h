#pragma once

// What a browser shows for a page's body text: its text color and the backgrounds behind it, as
// the cascade gives them on a screen of 1280 by 800 CSS pixels in the light color scheme.

#include "cssstylesheet.h"
#include "selectors.h"

#include <QString>

#include <optional>
#include <vector>

// A color given by an HTML attribute, below every rule.
struct PresentationalHint
{
    RGBComponents color;
    // The attribute as written, for the verdict: <body bgcolor="...">.
    QString written;
};

// A style sheet's text and its tokens, which point into it: its characters stay where they are
// while the text is moved.
struct StyleSheetText
{
    QString text;
    Tokens tokens;
    // The parent of its <style> element: the scope of an @scope without a selector.
    const Element *owner = nullptr;
};

// A page as the cascade reads it: its elements, its style sheets in document order, its root's
// and body's style attributes, and the body's legacy color attributes.
struct PageSource
{
    PageTree tree = PlainPage();
    std::vector<StyleSheetText> styleSheets;
    QString rootStyle;
    QString bodyStyle;
    std::optional<PresentationalHint> bodyBackground;
    std::optional<PresentationalHint> bodyText;
    // <meta name="color-scheme"> asks for the dark scheme alone.
    bool darkSchemeOnly = false;
    // <link rel="stylesheet"> elements, which are not fetched.
    int linkedStyleSheets = 0;
};

// Adds a style sheet, read as CSS reads it, from a <style> element in the owner given, else in
// the head.
void AddStyleSheet(PageSource &page, const QString &text, const Element *owner = nullptr);

// The body's text color, its background and the root's, with notes of where each came from.
// Throws Exception where the work would grow beyond bounds or a color is too large to work out.
PageColors ReadPage(const PageSource &source);
