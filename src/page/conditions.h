#pragma once

// The conditions of @media and @supports, as a page shown on a screen sees them: a window of 1280
// by 800 CSS pixels at one device pixel each, a mouse, and the light color scheme.

#include "csstokens.h"

#include <functional>

// Whether a media query list matches; an empty one does.
bool MediaMatches(TokenSpan queries);

// Whether an @supports condition holds, a declaration and a selector() being supported where the
// functions given say so.
bool SupportsMatches(TokenSpan condition,
                     const std::function<bool(const Token &property, TokenSpan value)> &declaration,
                     const std::function<bool(TokenSpan selector)> &selector);
