#include "pagecolors.h"

#include "csscolor.h"

using namespace Qt::StringLiterals;

namespace {
QString code(const RGBComponents &color)
{
    return RGBToHexText(color[0], color[1], color[2]);
}

// A layer of a page that is wholly transparent shows what lies behind it, which needs no note.
NotedColor painted(const PastedColor &pasted, const RGBComponents &behind, bool layer = false)
{
    const ScreenColor &screen = pasted.color;
    NotedColor result{screen.opaque() ? screen.rgb() : screen.over(behind), {}};
    const QString written = QuotedInput(pasted.written);
    if (layer && screen.alpha == Rational(0))
        return {result.color, pasted.notes};
    if (!screen.opaque() && screen.outsideSrgb)
        result.notes << u"%1 lies outside sRGB: over %2 an sRGB screen shows %3."_s.arg(
            written, code(behind), code(result.color));
    else if (!screen.opaque())
        result.notes << u"%1 over %2 is %3."_s.arg(written, code(behind), code(result.color));
    else if (screen.outsideSrgb)
        result.notes << u"%1 lies outside sRGB: an sRGB screen shows %2."_s.arg(written,
                                                                                code(result.color));
    result.notes << pasted.notes;
    return result;
}
} // namespace

PaintedColors PaintPageColors(const PageColors &colors, bool backgroundChosen,
                              const RGBComponents &currentBackground)
{
    std::optional<PastedColor> background = colors.background, text = colors.text;
    if (colors.chosen)
        (backgroundChosen ? background : text) = colors.chosen;
    PaintedColors result;
    if (colors.page && colors.rootBackground && background) {
        // The root's background is painted on the canvas, and the body's over it.
        const NotedColor root = painted(*colors.rootBackground, colors.canvas, true);
        result.background = painted(*background, root.color, true);
        result.background->notes = root.notes + result.background->notes;
    } else if (background) {
        result.background = painted(*background, CanvasColor);
    }
    if (text) {
        if (text->color.alpha == Rational(0))
            throw Exception(u"'%1' is wholly transparent: no text would show in it."_s.arg(
                QuotedInput(text->written)));
        result.text =
            painted(*text, result.background ? result.background->color : currentBackground);
        result.text->notes << colors.notes;
    }
    return result;
}

QStringList ShownNotes(const QStringList &notes)
{
    // Enough for what a page sets and where it came from; a tip of thousands of lines helps no one.
    constexpr qsizetype shown = 4;
    if (notes.size() <= shown + 1)
        return notes;
    return notes.first(shown) << u"And %1 more notes."_s.arg(notes.size() - shown);
}
