/*
 * Grows CSS and HTML texts to a chosen size by repeating one short piece, so that the size can
 * change while the answer stays put. TextForms() builds the table afresh on each call; a caller
 * passes an entry and a size to TextOf(), which joins the parts and reads neither the name nor the
 * expected answer. That answer belongs to the form, so an entry has to hold at whatever sizes it
 * is grown to. Two entries call TextOf() themselves, to prebuild a part of fixed length.
 */
#pragma once

// Every form a pasted text can take, each made of a start, a piece said again and again, and an
// end, with the answer that reading it gives: what the scaling test reads at two sizes, and the
// benchmark times.

#include <QList>
#include <QMetaType>
#include <QString>

// Filled by position in TextForms(), and all five fields are strings: a swapped pair still
// compiles, so keep the order when adding a field or an entry.
struct TextForm
{
    QString name;
    QString start;
    // "%1" in it is numbered from 0.
    QString piece;
    // Added after the size is reached, so it is not counted in it; it often closes what the start
    // opened.
    QString end;
    // The answer, or how the refusal ends, after "…".
    QString expected;
};
Q_DECLARE_METATYPE(TextForm)

inline constexpr qsizetype SmallTextSize = 100 * 1024;

// A text of a form, of about the given size.
inline QString TextOf(const QString &start, const QString &piece, const QString &end,
                      qsizetype size)
{
    // Size counts UTF-16 units, and the start is part of it: a start already that long gets no
    // piece at all.
    QString text = start;
    const bool numbered = piece.contains(u"%1");
    // Whole pieces only, so the text overshoots by less than one piece, plus the end: for size 30,
    // the 12 characters of .a{margin:0} go in three times, making 36, and body{color:red} brings
    // it to 51. The piece must not be empty, or the length would never reach the size.
    for (int i = 0; text.size() < size; ++i)
        text += numbered ? QString(piece).replace(QStringLiteral("%1"), QString::number(i)) : piece;
    return text + end;
}

inline QString TextOf(const TextForm &form, qsizetype size)
{
    return TextOf(form.start, form.piece, form.end, size);
}

inline QList<TextForm> TextForms()
{
    using namespace Qt::StringLiterals;
    QList<TextForm> forms;

    const QString page = u"background #FFFFFF, text #FF0000"_s;
    const QString tooMuch = u"…makes more than a million tokens once its variables are put in."_s;
    const QString notAColor = u"…is not a color code."_s;

    // Blocks, comments, strings and declarations.
    forms.push_back({u"rules"_s, u""_s, u".a{margin:0}"_s, u"body{color:red}"_s, page});
    forms.push_back({u"empty blocks"_s, u"body{color:red}"_s, u"{}"_s, u""_s, page});
    forms.push_back({u"blocks nested a few deep"_s, u"body{color:red}"_s, u".a{.b{.c{margin:0}}}"_s,
                     u""_s, page});
    forms.push_back({u"comments between the blanks of a rule"_s, u"a{"_s, u"--x:1; /**/ "_s,
                     u"color:red}"_s, u"text #FF0000"_s});
    // The start is fixed at about half of SmallTextSize: 8534 copies of the 6-character property
    // make 51204. At that size properties and comments share the text evenly; at a larger one only
    // the comments grow.
    forms.push_back({u"custom properties, then comments"_s,
                     u"a{"_s + TextOf({}, u"--x:1;"_s, {}, SmallTextSize / 2), u" /**/"_s,
                     u"color:red}"_s, u"text #FF0000"_s});
    forms.push_back({u"one long comment"_s, u"/*"_s, u"x"_s, u"*/color:red"_s, u"text #FF0000"_s});
    forms.push_back(
        {u"one long string"_s, u"content:\""_s, u"a"_s, u"\";color:red"_s, u"text #FF0000"_s});
    forms.push_back(
        {u"many strings"_s, u"content:"_s, u"\"a\" "_s, u";color:red"_s, u"text #FF0000"_s});
    forms.push_back(
        {u"an unclosed string"_s, u"color:red;content:\""_s, u"a"_s, u""_s, u"text #FF0000"_s});
    forms.push_back({u"declarations"_s, u""_s, u"color:red;"_s, u""_s, u"text #FF0000"_s});
    forms.push_back({u"declarations marked important"_s, u""_s, u"color:red !important;"_s, u""_s,
                     u"text #FF0000"_s});
    // In CSS, \61 and \62 stand for a and b, and the blank ends the second escape, so the selector
    // is .ab and not a descendant.
    forms.push_back(
        {u"escapes in names"_s, u"body{color:red}"_s, u".\\61\\62 {margin:0}"_s, u""_s, page});

    // Custom properties, in every arrangement that has worn a reader down.
    forms.push_back({u"custom properties summed in one calc()"_s, u".x{"_s, u"--c%1:0;"_s,
                     u"}.y{color:rgb(calc(51 + var(--c0)) 102 153)}"_s,
                     u"background #FFFFFF, text #000000"_s});
    // --e is defined as empty, so each var(--e) puts in nothing and only the color at the end is
    // left.
    forms.push_back({u"var() after var() in one value"_s, u"--e:; color: "_s, u"var(--e) "_s,
                     u"#336699"_s, u"text #336699"_s});
    forms.push_back({u"custom properties each defined once"_s, u""_s, u"--c%1:#336699;"_s,
                     u"color:var(--c0)"_s, u"text #336699"_s});
    // Reads --c0 and --c1, so the text needs at least two pieces. Both are 0, which leaves 51, 102
    // and 153: #336699.
    forms.push_back({u"custom properties under a selector that a page does not match"_s, u".x{"_s,
                     u"--c%1:0;"_s, u"color:rgb(calc(51 + var(--c0) + var(--c1)) 102 153)}"_s,
                     u"text #336699"_s});
    // The cost is a product: at SmallTextSize, --all holds 11377 uses of --e, and the 3000
    // characters in the end define 173 properties that each take --all, so nearly two million
    // values would be put in. A much smaller size would stay under the limit and not be refused.
    forms.push_back({u"many properties that take one long one"_s, u".x{--all:"_s, u"var(--e) "_s,
                     u";--e:0;"_s + TextOf({}, u"--d%1:var(--all);"_s, {}, 3000) + u"}"_s,
                     tooMuch});
    forms.push_back({u"variables on a page"_s, u":root{"_s, u"--c%1:#336699;"_s,
                     u"}body{color:var(--c0)}"_s, u"background #FFFFFF, text #336699"_s});
    forms.push_back({u"variables summed on a page"_s, u":root{--c:0;"_s, u"--c%1:var(--c);"_s,
                     u"}body{color:rgb(calc(51 + var(--c1) + var(--c2)) 102 153)}"_s,
                     u"background #FFFFFF, text #336699"_s});

    // Selectors.
    forms.push_back({u"a long selector list"_s, u""_s, u".c%1,"_s, u"body{color:red}p{}"_s, page});
    forms.push_back({u"a long compound selector"_s, u"body{color:red}html"_s, u".c%1"_s,
                     u"{color:blue}"_s, page});
    forms.push_back(
        {u"a long list in :is()"_s, u"p{}:is("_s, u".c%1,"_s, u"body){color:red}"_s, page});
    forms.push_back(
        {u"a long list in :not()"_s, u"p{}body:not("_s, u".c%1,"_s, u"p){color:red}"_s, page});
    forms.push_back({u"a long list in :has()"_s, u"p{}body:not(:has("_s, u".c%1,"_s,
                     u"div)){color:red}"_s, page});
    // Of the children of html that the list matches, head is the first and body the second, which
    // is why the 2 picks body.
    forms.push_back({u"a long list of nth-child(of)"_s, u"p{}:nth-child(2 of "_s, u".c%1,"_s,
                     u"head,body){color:red}"_s, page});
    forms.push_back({u"attribute selectors"_s, u"body{color:red}"_s, u"[a%1=\"x\" i]{color:blue}"_s,
                     u""_s, page});
    // The blank that ends the piece is itself a combinator: it joins one copy to the next as a
    // descendant.
    forms.push_back({u"descendant combinators"_s, u"body{color:red}"_s, u"a b > c + d ~ e "_s,
                     u"{color:blue}"_s, page});

    // At-rules.
    forms.push_back({u"@media blocks"_s, u"p{}"_s, u"@media screen{.a{margin:0}}"_s,
                     u"@media screen{body{color:red}}"_s, page});
    // print does not match a screen, but one matching query is enough, and (min-width: 0px) from
    // the first piece holds at any width.
    forms.push_back({u"a long media query list"_s, u"p{}@media print"_s, u", (min-width: %1px)"_s,
                     u"{body{color:red}}"_s, page});
    forms.push_back({u"@supports conditions"_s, u"p{}@supports (color:red)"_s,
                     u" and (color:red)"_s, u"{body{color:red}}"_s, page});
    forms.push_back(
        {u"layer names"_s, u"p{}@layer a"_s, u", l%1"_s, u";@layer a{body{color:red}}"_s, page});
    forms.push_back(
        {u"layer blocks"_s, u"p{}@layer a{body{color:red}}"_s, u"@layer l%1{p{}}"_s, u""_s, page});
    forms.push_back(
        {u"imports"_s, u""_s, u"@import \"a%1.css\";"_s, u"body{color:red}p{}"_s, page});
    // The 0% here is no number mark: only %1 is replaced, so the pieces are all alike. The blue
    // belongs to the animation and stays out of the answer.
    forms.push_back({u"font faces and keyframes"_s, u"p{}body{color:red}"_s,
                     u"@font-face{font-family:a}@keyframes k{0%{color:blue}}"_s, u""_s, page});

    // Nesting.
    forms.push_back(
        {u"nested rules"_s, u"p{}body{"_s, u"& .c%1{color:blue}"_s, u"color:red}"_s, page});
    forms.push_back(
        {u"nested at-rules"_s, u"p{}body{"_s, u"@media screen{color:red}"_s, u"}"_s, page});

    // Math and color functions.
    forms.push_back(
        {u"a long sum"_s, u"color:rgb(calc(51"_s, u" + 0"_s, u") 102 153)"_s, u"text #336699"_s});
    forms.push_back({u"a long product"_s, u"color:rgb(calc(51"_s, u" * 1"_s, u") 102 153)"_s,
                     u"text #336699"_s});
    forms.push_back({u"min() of many"_s, u"color:rgb(min(51"_s, u", 255"_s, u") 102 153)"_s,
                     u"text #336699"_s});
    forms.push_back(
        {u"a long number"_s, u"color:rgb(51.0"_s, u"0"_s, u" 102 153)"_s, u"text #336699"_s});
    forms.push_back({u"color-mix() of many colors"_s, u"color:color-mix(in srgb"_s, u", #336699"_s,
                     u")"_s, u"text #336699"_s});
    forms.push_back({u"many color-mix()"_s, u""_s,
                     u"color:color-mix(in oklab, #336699, #336699);"_s, u""_s, u"text #336699"_s});
    forms.push_back({u"many relative colors"_s, u""_s, u"color:rgb(from #336699 r g b);"_s, u""_s,
                     u"text #336699"_s});
    forms.push_back({u"parentheses nested too deep"_s, u"color:rgb(calc(51 + "_s, u"("_s,
                     u") 102 153)"_s, notAColor});

    // HTML.
    const QString html = u"<!DOCTYPE html><html><body bgcolor=\"#336699\" text=\"#FFCC00\">"_s;
    const QString htmlAnswer = u"background #336699, text #FFCC00"_s;
    forms.push_back(
        {u"HTML elements"_s, html, u"<p class=\"a\">Text <b>bold</b></p>\n"_s, u""_s, htmlAnswer});
    forms.push_back(
        {u"HTML style elements"_s, html, u"<style>.c%1{color:blue}</style>"_s, u""_s, htmlAnswer});
    forms.push_back(
        {u"HTML style attributes"_s, html, u"<p style=\"color:blue\">a</p>"_s, u""_s, htmlAnswer});
    // Each piece closes its 100 elements again, so the depth returns to body before the next one,
    // however long the text grows.
    forms.push_back({u"HTML nested a hundred deep"_s, html,
                     u"<div>"_s.repeated(100) + u"a"_s + u"</div>"_s.repeated(100), u""_s,
                     htmlAnswer});
    // By the HTML rules a new p closes the one before it, and a new a the link still open, so the
    // depth stays flat, unlike the endless div further down.
    forms.push_back({u"HTML paragraphs and links left open"_s, html,
                     u"<p>Text <a href=\"#\">link"_s, u""_s, htmlAnswer});
    forms.push_back(
        {u"HTML list items left open"_s, html + u"<ul>"_s, u"<li>item"_s, u""_s, htmlAnswer});
    // The HTML parser looks through every open element for each new one, and through every
    // attribute for each new one: beyond any page, these are refused before it starts.
    forms.push_back({u"HTML nested without end"_s, html, u"<div>"_s, u""_s,
                     u"…The page nests its elements too deeply to be read."_s});
    // An inner ul sits inside an li that stays open, so each piece goes two elements deeper.
    forms.push_back({u"HTML lists nested without end"_s, html, u"<ul><li>"_s, u""_s,
                     u"…The page nests its elements too deeply to be read."_s});
    // Numbered names keep the attributes distinct: HTML drops a repeated name from the same
    // element.
    forms.push_back({u"HTML attributes without end"_s, html + u"<p"_s, u" a%1=\"b\""_s, u">"_s,
                     u"…The page gives its elements too many attributes to be read."_s});
    forms.push_back({u"HTML comments"_s, html, u"<!-- a -->"_s, u""_s, htmlAnswer});
    forms.push_back({u"HTML text"_s, html, u"text "_s, u""_s, htmlAnswer});
    return forms;
}
