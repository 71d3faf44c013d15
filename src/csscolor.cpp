/*
 * Reads one CSS color value from text or tokens, and explains a refusal. colorOf() does the
 * reading for every entry point: it returns nothing for what is no color, and lets ColorTooLarge
 * through from the color functions. The entry points differ in what they make of that: no color,
 * an Exception that quotes the input, or, in IsColorOnAPage(), still a color. dependsOnThePage()
 * and computedBy() only classify values that colorOf() could not read, and OpaqueColor() uses them
 * to choose its message.
 */
#include "csscolor.h"

#include "conversions.h"
#include "csscolornames.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {
// Three or six digits of color, each of three then counting twice ("#F80" is "#FF8800"), and with
// four or eight, an alpha last.
std::optional<CssColor> readHex(QStringView digits)
{
    const qsizetype size = digits.size();
    if (size != 3 && size != 4 && size != 6 && size != 8)
        return std::nullopt;
    const qsizetype width = size <= 4 ? 1 : 2;
    // Alpha starts at 255, so a code without one is opaque. The sizes let through give at most
    // four values, which keeps the index within the array.
    std::array<int, 4> values{0, 0, 0, 255};
    for (qsizetype i = 0; i < size / width; ++i) {
        values[i] = 0;
        for (qsizetype j = 0; j < width; ++j) {
            const int digit = HexDigitValue(digits[i * width + j]);
            if (digit < 0)
                return std::nullopt;
            values[i] = values[i] * 16 + digit;
        }
        // Times 17 doubles a hex digit: 8 becomes 8 * 16 + 8 = 136, which is 0x88.
        if (width == 1)
            values[i] *= 17;
    }
    return CssColor{{values[0], values[1], values[2]}, values[3] == 255};
}

// A keyword short enough to name a color or a system color, in lower case: CSS keywords are
// ASCII, so only A to Z are folded, and no other letter passes for one of them. No such name is
// longer than "lightgoldenrodyellow".
class ShortKeyword
{
public:
    // Longer text is held as empty, so the loop never writes past the 20 places of m_lower. The
    // two sizes must stay equal.
    explicit ShortKeyword(QStringView text) : m_size(text.size() <= 20 ? text.size() : 0)
    {
        for (qsizetype i = 0; i < m_size; ++i) {
            const char16_t c = text[i].unicode();
            m_lower[i] = c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
        }
    }
    // Points into this object, so a view of a temporary may be used only within the same
    // expression, as the callers here do.
    QStringView view() const { return QStringView(m_lower.data(), m_size); }

private:
    std::array<char16_t, 20> m_lower{};
    qsizetype m_size;
};

// The one component value of a span, without the blanks around it; nothing for none or several.
std::optional<TokenSpan> single(TokenSpan value)
{
    value = TrimmedTokens(value);
    // The first token's span counts its whole block, so "rgb(1, 2, 3)" is one value, while "red
    // blue" is not: its first token spans one of three.
    if (value.empty() || std::size_t(value.front().span) != value.size())
        return std::nullopt;
    return value;
}

std::optional<CssColor> colorOf(TokenSpan value)
{
    const std::optional<TokenSpan> only = single(value);
    if (!only)
        return std::nullopt;
    const TokenSpan item = *only;
    const Token &token = item.front();
    // Six digits without "#", whatever tokens they make.
    if (item.size() == 1 && token.source.size() == 6 &&
        std::all_of(token.source.begin(), token.source.end(),
                    [](QChar c) { return HexDigitValue(c) >= 0; }))
        return readHex(token.source);
    if (token.is(TokenType::Hash))
        return readHex(token.value);
    if (token.is(TokenType::Function)) {
        // Both the name and the closing parenthesis are cut off below, so both must be there; with
        // fewer than two tokens, size() - 2 would wrap around.
        if (!item.back().is(TokenType::CloseParen) || item.size() < 2)
            return std::nullopt;
        return ReadColorFunction(token, ComponentValues(item.subspan(1, item.size() - 2)));
    }
    if (!token.is(TokenType::Ident))
        return std::nullopt;
    if (token.isKeyword("transparent"_L1))
        return CssColor{{0, 0, 0}, false};
    if (const std::optional<RGBComponents> named = NamedCssColor(ShortKeyword(token.value).view()))
        return CssColor{*named, true};
    return std::nullopt;
}

bool dependsOnThePage(TokenSpan value)
{
    const std::optional<TokenSpan> only = single(value);
    return only && only->front().is(TokenType::Ident) &&
           DependsOnThePage(ShortKeyword(only->front().value).view());
}

// How a value that the page computes is made, where it is made in one of the ways not read here.
std::optional<QString> computedBy(TokenSpan value)
{
    // Looks at every token, however deeply nested, and before the other checks, so a color-mix()
    // holding a calc() is reported as calc().
    if (std::any_of(value.begin(), value.end(), [](const Token &token) {
            return token.is(TokenType::Function) && token.isKeyword("calc"_L1);
        }))
        return u"calc()"_s;
    const std::vector<TokenSpan> items = ComponentValues(value);
    if (items.empty() || !items.front().front().is(TokenType::Function))
        return std::nullopt;
    const TokenSpan function = items.front();
    if (function.front().isKeyword("color-mix"_L1))
        return u"color-mix()"_s;
    if (function.front().isKeyword("light-dark"_L1))
        return u"light-dark()"_s;
    // Without the function's name, the first value inside decides: "from" in "rgb(from red r g
    // b)". The closing parenthesis left at the end does no harm, as only the first value is looked
    // at.
    const std::vector<TokenSpan> inside = ComponentValues(function.subspan(1));
    if (!inside.empty() && inside.front().front().is(TokenType::Ident) &&
        inside.front().front().isKeyword("from"_L1))
        return u"a relative color"_s;
    return std::nullopt;
}
} // namespace

std::optional<CssColor> ColorOfTokens(TokenSpan value, QStringView quoted)
{
    try {
        return colorOf(value);
    } catch (const ColorTooLarge &) {
        throw Exception(
            u"'%1' holds a number too large to work out its color."_s.arg(QuotedInput(quoted)));
    }
}

std::optional<CssColor> ReadCssColor(QStringView value)
{
    const Tokens tokens = Tokenize(value);
    if (!tokens.balanced)
        return std::nullopt;
    try {
        return colorOf(tokens.list);
    } catch (const ColorTooLarge &) {
        return std::nullopt;
    }
}

bool IsColorOnAPage(TokenSpan value)
{
    try {
        return colorOf(value) || dependsOnThePage(value) || computedBy(value);
    } catch (const ColorTooLarge &) {
        // Too large to work out, but written as a color all the same.
        return true;
    }
}

RGBComponents OpaqueColor(TokenSpan value, QStringView quoted)
{
    const std::optional<CssColor> color = ColorOfTokens(value, quoted);
    // The reasons are sought from the most specific to the general one. NotAColor() always throws,
    // so the color is never dereferenced below when there is none.
    if (!color) {
        if (dependsOnThePage(value))
            throw Exception(
                u"'%1' depends on the page, so it names no color here."_s.arg(QuotedInput(quoted)));
        if (const std::optional<QString> how = computedBy(value))
            throw Exception(u"'%1' is a color made with %2, which is not read here."_s.arg(
                QuotedInput(quoted), *how));
        NotAColor(quoted);
    }
    if (!color->opaque)
        Translucent(quoted);
    return color->rgb;
}

QString QuotedInput(QStringView text)
{
    constexpr qsizetype limit = 40;
    if (text.size() <= limit)
        return text.toString();
    // text[40] is the first unit dropped. If it is the second half of a surrogate pair, its first
    // half at 39 goes too, leaving 39 units before the ellipsis.
    const qsizetype cut = text[limit].isLowSurrogate() ? limit - 1 : limit;
    return text.first(cut).toString() + u'…';
}

void NotAColor(QStringView quoted)
{
    throw Exception(u"'%1' is not a color code."_s.arg(QuotedInput(quoted)));
}

void Translucent(QStringView quoted)
{
    throw Exception(
        u"'%1' is translucent, and a page color here is opaque."_s.arg(QuotedInput(quoted)));
}
