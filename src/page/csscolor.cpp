#include "csscolor.h"

#include "conversions.h"
#include "csscolornames.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {
CssColor exactColor(const RGBComponents &rgb, const Rational &alpha)
{
    CssColor color;
    color.exact = ExactSrgb{};
    for (int i = 0; i < 3; ++i) {
        (*color.exact)[i] = Rational::fraction(rgb[i], 255);
        color.coordinates[i] = rgb[i] / 255.0;
    }
    color.alpha = alpha;
    return color;
}

// Three or six digits of color, each of three then counting twice ("#F80" is "#FF8800"), and with
// four or eight, an alpha last.
std::optional<CssColor> readHex(QStringView digits)
{
    const qsizetype size = digits.size();
    if (size != 3 && size != 4 && size != 6 && size != 8)
        return std::nullopt;
    const qsizetype width = size <= 4 ? 1 : 2;
    std::array<int, 4> values{0, 0, 0, 255};
    for (qsizetype i = 0; i < size / width; ++i) {
        values[i] = 0;
        for (qsizetype j = 0; j < width; ++j) {
            const int digit = HexDigitValue(digits[i * width + j]);
            if (digit < 0)
                return std::nullopt;
            values[i] = values[i] * 16 + digit;
        }
        if (width == 1)
            values[i] *= 17;
    }
    return exactColor({values[0], values[1], values[2]}, Rational(values[3]) / Rational(255));
}

// A keyword short enough to name a color or a system color, in lower case: CSS keywords are
// ASCII, so only A to Z are folded, and no other letter passes for one of them. No such name is
// longer than "lightgoldenrodyellow".
class ShortKeyword
{
public:
    explicit ShortKeyword(QStringView text) : m_size(text.size() <= 20 ? text.size() : 0)
    {
        for (qsizetype i = 0; i < m_size; ++i) {
            const char16_t c = text[i].unicode();
            m_lower[i] = c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
        }
    }
    QStringView view() const { return QStringView(m_lower.data(), m_size); }

private:
    std::array<char16_t, 20> m_lower{};
    qsizetype m_size;
};

// The one component value of a span, without the blanks around it; nothing for none or several.
std::optional<TokenSpan> single(TokenSpan value)
{
    value = TrimmedTokens(value);
    if (value.empty() || std::size_t(value.front().span) != value.size())
        return std::nullopt;
    return value;
}

// Colors inside colors (mixes of mixes, relative colors of relative colors) nest a few levels
// deep; deeper is no page's, and would only wear the stack down.
constexpr int deepest = 32;

std::optional<CssColor> colorOf(TokenSpan value, int depth)
{
    const std::optional<TokenSpan> only = single(value);
    if (!only || depth > deepest)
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
        if (!item.back().is(TokenType::CloseParen) || item.size() < 2)
            return std::nullopt;
        return ReadColorFunction(token, item.subspan(1, item.size() - 2),
                                 [depth](TokenSpan inner) { return colorOf(inner, depth + 1); });
    }
    if (!token.is(TokenType::Ident))
        return std::nullopt;
    if (token.isKeyword("transparent"_L1))
        return exactColor({0, 0, 0}, 0);
    if (const std::optional<RGBComponents> named = NamedCssColor(ShortKeyword(token.value).view()))
        return exactColor(*named, 1);
    return std::nullopt;
}

// Whether a value names a color only on a page: a keyword such as currentColor or a system color,
// alone or inside another color.
bool dependsOnThePage(TokenSpan value)
{
    return std::any_of(value.begin(), value.end(), [](const Token &token) {
        return token.is(TokenType::Ident) && DependsOnThePage(ShortKeyword(token.value).view());
    });
}

bool madeWith(TokenSpan value, QLatin1StringView function)
{
    return std::any_of(value.begin(), value.end(), [function](const Token &token) {
        return token.is(TokenType::Function) && token.isKeyword(function);
    });
}

// Whether a value is an image rather than a color: a gradient, or one from a file.
std::optional<QString> imageKind(TokenSpan value)
{
    const std::optional<TokenSpan> only = single(value);
    if (!only)
        return std::nullopt;
    const Token &token = only->front();
    if (token.is(TokenType::Function) && token.value.endsWith(u"gradient", Qt::CaseInsensitive))
        return u"A gradient has no single color: paste one of its colors."_s;
    if (token.is(TokenType::Url) || (token.is(TokenType::Function) &&
                                     (token.isKeyword("url"_L1) || token.isKeyword("image"_L1) ||
                                      token.isKeyword("image-set"_L1))))
        return u"An image has no single color: paste a color."_s;
    return std::nullopt;
}
} // namespace

std::optional<CssColor> ColorOfTokens(TokenSpan value, QStringView quoted)
{
    try {
        return colorOf(value, 0);
    } catch (const ColorTooLarge &) {
        throw Exception(
            u"'%1' holds a number too large to work out its color."_s.arg(QuotedInput(quoted)));
    }
}

std::optional<ScreenColor> ReadCssColor(QStringView value)
{
    const Tokens tokens = Tokenize(value);
    if (!tokens.balanced)
        return std::nullopt;
    try {
        const std::optional<CssColor> color = colorOf(tokens.list, 0);
        if (!color)
            return std::nullopt;
        return OnScreen(*color);
    } catch (const ColorTooLarge &) {
        return std::nullopt;
    }
}

bool IsColorOnAPage(TokenSpan value)
{
    try {
        return colorOf(value, 0) || dependsOnThePage(value) || madeWith(value, "light-dark"_L1);
    } catch (const ColorTooLarge &) {
        return true;
    }
}

bool IsImage(TokenSpan value)
{
    return imageKind(value).has_value();
}

ScreenColor PageColorOf(TokenSpan value, QStringView quoted)
{
    const std::optional<CssColor> color = ColorOfTokens(value, quoted);
    if (!color) {
        if (dependsOnThePage(value))
            throw Exception(
                u"'%1' depends on the page, so it names no color here."_s.arg(QuotedInput(quoted)));
        if (madeWith(value, "light-dark"_L1))
            throw Exception(
                u"'%1' is a color made with light-dark(), which is not read here."_s.arg(
                    QuotedInput(quoted)));
        if (const std::optional<QString> image = imageKind(value))
            throw Exception(*image);
        NotAColor(quoted);
    }
    try {
        return OnScreen(*color);
    } catch (const ColorTooLarge &) {
        throw Exception(
            u"'%1' holds a number too large to work out its color."_s.arg(QuotedInput(quoted)));
    }
}

QString QuotedInput(QStringView text)
{
    constexpr qsizetype limit = 40;
    if (text.size() <= limit)
        return text.toString();
    const qsizetype cut = text[limit].isLowSurrogate() ? limit - 1 : limit;
    return text.first(cut).toString() + u'…';
}

void NotAColor(QStringView quoted)
{
    throw Exception(u"'%1' is not a color code."_s.arg(QuotedInput(quoted)));
}
