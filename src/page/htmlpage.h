#pragma once

// HTML documents, read by an HTML5 parser for what the cascade needs of them.

#include "cascade.h"

#include <QStringView>

#include <optional>

// Whether a text is a document that a browser parses as HTML: one with a doctype, or an <html>,
// <head>, <body> or <style> element.
bool IsHtmlDocument(QStringView text);

// The page an HTML document makes: its elements, its <style> elements that apply to a screen in
// document order, the root's and body's style attributes, the body's bgcolor and text, and how
// many style sheets it links.
PageSource ReadHtmlPage(const QString &text);

// The color of an attribute such as bgcolor, by HTML's rules for parsing a legacy colour value;
// nothing where they fail, for "transparent" and an empty value among others.
std::optional<RGBComponents> LegacyColor(QStringView value);
