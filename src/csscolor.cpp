#include "csscolor.h"

#include "conversions.h"
#include "csscolornames.h"

#include <QList>

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace Qt::StringLiterals;

namespace {
bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

QStringView trimmed(QStringView text, bool (*outer)(QChar))
{
    while (!text.isEmpty() && outer(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && outer(text.back()))
        text.chop(1);
    return text;
}

QStringView trimBlanks(QStringView text)
{
    return trimmed(text, isBlank);
}

// The words of a text, between blanks.
QList<QStringView> words(QStringView text)
{
    QList<QStringView> found;
    for (qsizetype i = 0; i < text.size();) {
        if (isBlank(text[i])) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        while (i < text.size() && !isBlank(text[i]))
            ++i;
        found << text.sliced(start, i - start);
    }
    return found;
}

// CSS keywords are ASCII: only A to Z are folded, so that no other letter passes for one of them.
QString asciiLower(QStringView text)
{
    QString lower = text.toString();
    for (QChar &c : lower)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    return lower;
}

int roundHalfUp(double value)
{
    return int(std::floor(value + 0.5));
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// A CSS number and its unit, as in "-1.5", ".5turn" or "40%".
struct Quantity
{
    double value;
    QStringView unit;
};

std::optional<Quantity> readQuantity(QStringView token)
{
    qsizetype i = 0;
    if (i < token.size() && (token[i] == u'+' || token[i] == u'-'))
        ++i;
    qsizetype digits = 0;
    for (; i < token.size() && isDigit(token[i]); ++i)
        ++digits;
    if (i < token.size() && token[i] == u'.') {
        const qsizetype point = ++i;
        for (; i < token.size() && isDigit(token[i]); ++i)
            ++digits;
        if (i == point)
            return std::nullopt;
    }
    if (digits == 0)
        return std::nullopt;
    bool ok = false;
    const double value = token.first(i).toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return Quantity{value, token.sliced(i)};
}

// A channel of rgb(): 0 to 255, or 0% to 100% of 255.
std::optional<int> readChannel(QStringView token)
{
    const std::optional<Quantity> q = readQuantity(token);
    if (!q || q->value < 0)
        return std::nullopt;
    if (q->unit.isEmpty() && q->value <= 255)
        return roundHalfUp(q->value);
    if (q->unit == u"%" && q->value <= 100)
        return roundHalfUp(q->value * 255 / 100);
    return std::nullopt;
}

// Saturation, lightness, whiteness, blackness: 0% to 100%, as a fraction.
std::optional<double> readPercentage(QStringView token)
{
    const std::optional<Quantity> q = readQuantity(token);
    if (!q || q->unit != u"%" || q->value < 0 || q->value > 100)
        return std::nullopt;
    return q->value / 100;
}

// A hue in degrees from 0 up to 360, from any angle.
std::optional<double> readHue(QStringView token)
{
    const std::optional<Quantity> q = readQuantity(token);
    if (!q)
        return std::nullopt;
    double degrees = q->value;
    if (q->unit == u"grad")
        degrees *= 0.9;
    else if (q->unit == u"rad")
        degrees *= 180 / std::numbers::pi;
    else if (q->unit == u"turn")
        degrees *= 360;
    else if (!q->unit.isEmpty() && q->unit != u"deg")
        return std::nullopt;
    degrees = std::fmod(degrees, 360);
    return degrees < 0 ? degrees + 360 : degrees;
}

// How a decimal numeral without exponent compares with a whole number, digit by digit: a double
// would take 0.99999999999999999 for 1.
int compareDecimal(QStringView numeral, QStringView whole)
{
    if (numeral.startsWith(u'-'))
        return -1;
    if (numeral.startsWith(u'+'))
        numeral = numeral.sliced(1);
    const qsizetype point = numeral.indexOf(u'.');
    QStringView integer = point < 0 ? numeral : numeral.first(point);
    QStringView fraction = point < 0 ? QStringView() : numeral.sliced(point + 1);
    while (integer.startsWith(u'0'))
        integer = integer.sliced(1);
    while (fraction.endsWith(u'0'))
        fraction.chop(1);
    if (integer.size() != whole.size())
        return integer.size() < whole.size() ? -1 : 1;
    if (const int digits = integer.compare(whole))
        return digits;
    return fraction.isEmpty() ? 0 : 1;
}

// Whether an alpha of 0 to 1, or 0% to 100%, is opaque: only exactly 1 or 100% is.
std::optional<bool> readOpaque(QStringView token)
{
    const std::optional<Quantity> q = readQuantity(token);
    if (!q || q->value < 0 || (!q->unit.isEmpty() && q->unit != u"%"))
        return std::nullopt;
    const QStringView numeral = token.chopped(q->unit.size());
    const int toFull = compareDecimal(numeral, q->unit.isEmpty() ? u"1" : u"100");
    if (toFull > 0)
        return std::nullopt;
    return toFull == 0;
}

// The three values of a color function and its alpha, if any: "a, b, c[, alpha]" or
// "a b c[ / alpha]".
struct Arguments
{
    std::array<QStringView, 3> values;
    std::optional<QStringView> alpha;
};

std::optional<Arguments> splitArguments(QStringView inside, bool commasAllowed)
{
    QList<QStringView> parts;
    bool alphaGiven = false;
    if (inside.contains(u',')) {
        if (!commasAllowed)
            return std::nullopt;
        parts = inside.split(u',');
        alphaGiven = parts.size() == 4;
    } else {
        const QList<QStringView> halves = inside.split(u'/');
        if (halves.size() > 2)
            return std::nullopt;
        parts = words(halves[0]);
        alphaGiven = halves.size() == 2;
        if (alphaGiven)
            parts << halves[1];
    }
    if (parts.size() != (alphaGiven ? 4 : 3))
        return std::nullopt;
    // Each part is one word: "1 0" is no number.
    Arguments arguments;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QList<QStringView> word = words(parts[i]);
        if (word.size() != 1)
            return std::nullopt;
        if (i < 3)
            arguments.values[i] = word[0];
        else
            arguments.alpha = word[0];
    }
    return arguments;
}

// Fractions of full intensity, rounded to 8-bit channels, halves up.
RGBComponents toComponents(const std::array<double, 3> &fractions)
{
    return {roundHalfUp(fractions[0] * 255), roundHalfUp(fractions[1] * 255),
            roundHalfUp(fractions[2] * 255)};
}

// As CSS Color 4 converts them.
std::array<double, 3> hslToRgb(double hue, double saturation, double lightness)
{
    const auto f = [&](double n) {
        const double k = std::fmod(n + hue / 30, 12);
        const double a = saturation * std::min(lightness, 1 - lightness);
        return lightness - a * std::max(-1.0, std::min({k - 3, 9 - k, 1.0}));
    };
    return {f(0), f(8), f(4)};
}

std::array<double, 3> hwbToRgb(double hue, double white, double black)
{
    if (white + black >= 1) {
        const double gray = white / (white + black);
        return {gray, gray, gray};
    }
    std::array<double, 3> rgb = hslToRgb(hue, 1, 0.5);
    for (double &channel : rgb)
        channel = channel * (1 - white - black) + white;
    return rgb;
}

std::optional<CssColor> readFunction(QStringView name, QStringView inside)
{
    const bool rgb = name == u"rgb" || name == u"rgba";
    const bool hsl = name == u"hsl" || name == u"hsla";
    const bool hwb = name == u"hwb";
    if (!rgb && !hsl && !hwb)
        return std::nullopt;
    const std::optional<Arguments> arguments = splitArguments(inside, !hwb);
    if (!arguments)
        return std::nullopt;
    CssColor color;
    if (arguments->alpha) {
        const std::optional<bool> opaque = readOpaque(*arguments->alpha);
        if (!opaque)
            return std::nullopt;
        color.opaque = *opaque;
    }
    const auto &[first, second, third] = arguments->values;
    if (rgb) {
        const std::optional<int> r = readChannel(first), g = readChannel(second),
                                 b = readChannel(third);
        if (!r || !g || !b)
            return std::nullopt;
        color.rgb = {*r, *g, *b};
        return color;
    }
    const std::optional<double> hue = readHue(first), x = readPercentage(second),
                                y = readPercentage(third);
    if (!hue || !x || !y)
        return std::nullopt;
    color.rgb = toComponents(hsl ? hslToRgb(*hue, *x, *y) : hwbToRgb(*hue, *x, *y));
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
    return CssColor{{values[0], values[1], values[2]}, values[3] == 255};
}

// What follows a value in a stylesheet: a ";" and "!important".
QStringView withoutTrailingMarks(QStringView value)
{
    value = trimBlanks(value);
    if (value.endsWith(u';'))
        value = trimBlanks(value.chopped(1));
    if (value.endsWith(u"important", Qt::CaseInsensitive)) {
        const QStringView before = trimBlanks(value.chopped(9));
        if (before.endsWith(u'!'))
            value = trimBlanks(before.chopped(1));
    }
    return value;
}

[[noreturn]] void notAColor(QStringView quoted)
{
    throw Exception(
        QStringLiteral("'%1' is not a color code.").arg(QuotedInput(quoted.toString())));
}

// Values that are colors on a page but name none by themselves: keywords that take the color from
// elsewhere in the page, and the system colors, which the browser takes from the desktop.
bool dependsOnThePage(const QString &keyword)
{
    static const QStringList keywords{u"currentcolor"_s,
                                      u"inherit"_s,
                                      u"initial"_s,
                                      u"unset"_s,
                                      u"revert"_s,
                                      u"revert-layer"_s,
                                      u"accentcolor"_s,
                                      u"accentcolortext"_s,
                                      u"activetext"_s,
                                      u"buttonborder"_s,
                                      u"buttonface"_s,
                                      u"buttontext"_s,
                                      u"canvas"_s,
                                      u"canvastext"_s,
                                      u"field"_s,
                                      u"fieldtext"_s,
                                      u"graytext"_s,
                                      u"highlight"_s,
                                      u"highlighttext"_s,
                                      u"linktext"_s,
                                      u"mark"_s,
                                      u"marktext"_s,
                                      u"selecteditem"_s,
                                      u"selecteditemtext"_s,
                                      u"visitedtext"_s,
                                      u"activeborder"_s,
                                      u"activecaption"_s,
                                      u"appworkspace"_s,
                                      u"background"_s,
                                      u"buttonhighlight"_s,
                                      u"buttonshadow"_s,
                                      u"captiontext"_s,
                                      u"inactiveborder"_s,
                                      u"inactivecaption"_s,
                                      u"inactivecaptiontext"_s,
                                      u"infobackground"_s,
                                      u"infotext"_s,
                                      u"menu"_s,
                                      u"menutext"_s,
                                      u"scrollbar"_s,
                                      u"threeddarkshadow"_s,
                                      u"threedface"_s,
                                      u"threedhighlight"_s,
                                      u"threedlightshadow"_s,
                                      u"threedshadow"_s,
                                      u"window"_s,
                                      u"windowframe"_s,
                                      u"windowtext"_s};
    return keywords.contains(keyword);
}

// How a value that the page computes is made, where it is made in one of the ways not read here.
std::optional<QString> computedBy(const QString &lower)
{
    if (lower.contains(u"calc("))
        return u"calc()"_s;
    if (lower.startsWith(u"color-mix("))
        return u"color-mix()"_s;
    if (lower.startsWith(u"light-dark("))
        return u"light-dark()"_s;
    if (const qsizetype open = lower.indexOf(u'(');
        open > 0 && lower.endsWith(u')') &&
        words(QStringView(lower).sliced(open + 1)).value(0) == u"from")
        return u"a relative color"_s;
    return std::nullopt;
}

RGBComponents opaqueColor(QStringView value, QStringView quoted)
{
    const std::optional<CssColor> color = ReadCssColor(value);
    if (!color) {
        const QString lower = asciiLower(value);
        if (dependsOnThePage(lower))
            throw Exception(u"'%1' depends on the page, so it names no color here."_s.arg(
                QuotedInput(quoted.toString())));
        if (const std::optional<QString> how = computedBy(lower))
            throw Exception(u"'%1' is a color made with %2, which is not read here."_s.arg(
                QuotedInput(quoted.toString()), *how));
        notAColor(quoted);
    }
    if (!color->opaque)
        throw Exception(QStringLiteral("'%1' is translucent, and a page color here is opaque.")
                            .arg(QuotedInput(quoted.toString())));
    return color->rgb;
}

// The parts of a value between separators that stand outside any brackets.
QList<QStringView> topLevelParts(QStringView value, bool (*separator)(QChar))
{
    QList<QStringView> parts;
    int depth = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= value.size(); ++i) {
        if (i < value.size() && value[i] == u'(')
            ++depth;
        else if (i < value.size() && value[i] == u')')
            --depth;
        else if (i == value.size() || (depth == 0 && separator(value[i]))) {
            if (const QStringView part = trimBlanks(value.sliced(start, i - start));
                !part.isEmpty())
                parts << part;
            start = i + 1;
        }
    }
    return parts;
}

// The color that the background shorthand sets: the one among the values of its last layer, which
// may also hold an image, its position, size, repetition and the like. A background without a
// color is transparent.
QStringView backgroundColor(QStringView value)
{
    const QList<QStringView> layers = topLevelParts(value, [](QChar c) { return c == u','; });
    if (layers.isEmpty())
        return value;
    const QList<QStringView> values = topLevelParts(layers.back(), isBlank);
    if (layers.size() == 1 && values.size() == 1)
        return values.front();
    for (const QStringView part : values) {
        const QString lower = asciiLower(part);
        if (ReadCssColor(part) || dependsOnThePage(lower) || computedBy(lower))
            return part;
    }
    return u"transparent";
}

bool isPropertyName(QStringView name)
{
    return !name.isEmpty() && std::all_of(name.begin(), name.end(), [](QChar c) {
        return (c >= u'a' && c <= u'z') || isDigit(c) || c == u'-' || c == u'_';
    });
}

// "property: value;" declarations, alone or as the body of one rule, "selector { ... }".
PageColors readDeclarations(QStringView text)
{
    QStringView body = text;
    if (const qsizetype open = text.indexOf(u'{'); open >= 0) {
        if (!text.endsWith(u'}'))
            notAColor(text);
        body = text.sliced(open + 1, text.size() - open - 2);
        if (text.first(open).contains(u'}'))
            notAColor(text);
    }
    if (body.contains(u'{') || body.contains(u'}'))
        notAColor(text);

    PageColors colors;
    for (QStringView declaration : body.split(u';')) {
        declaration = trimBlanks(declaration);
        if (declaration.isEmpty())
            continue;
        const qsizetype colon = declaration.indexOf(u':');
        if (colon < 0)
            notAColor(text);
        const QString property = asciiLower(trimBlanks(declaration.first(colon)));
        if (!isPropertyName(property))
            notAColor(text);
        const QStringView value = withoutTrailingMarks(declaration.sliced(colon + 1));
        if (property == u"background-color")
            colors.background = opaqueColor(value, value);
        else if (property == u"background")
            colors.background = opaqueColor(backgroundColor(value), value);
        else if (property == u"color")
            colors.text = opaqueColor(value, value);
    }
    if (!colors.background && !colors.text)
        notAColor(text);
    return colors;
}

// Comments go before anything is read; one left open leaves no text to read.
QString withoutComments(QStringView text)
{
    QString kept;
    for (;;) {
        const qsizetype open = text.indexOf(u"/*");
        if (open < 0)
            return kept.append(text);
        const qsizetype close = text.indexOf(u"*/", open + 2);
        if (close < 0)
            return {};
        kept += text.first(open);
        kept += u' ';
        text = text.sliced(close + 2);
    }
}

// Both ends of a pasted text: blanks, control characters and any other space a page may carry.
QStringView trimPasted(QStringView text)
{
    return trimmed(text, [](QChar c) {
        return c.unicode() <= 32 || c.category() == QChar::Other_Control || c.isSpace();
    });
}
} // namespace

std::optional<CssColor> ReadCssColor(QStringView value)
{
    const QString lower = asciiLower(value);
    const QStringView code(lower);
    if (code.startsWith(u'#'))
        return readHex(code.sliced(1));
    if (code.size() == 6 &&
        std::all_of(code.begin(), code.end(), [](QChar c) { return HexDigitValue(c) >= 0; }))
        return readHex(code);
    const qsizetype open = code.indexOf(u'(');
    if (open >= 0) {
        if (!code.endsWith(u')'))
            return std::nullopt;
        return readFunction(code.first(open), code.sliced(open + 1, code.size() - open - 2));
    }
    if (code == u"transparent")
        return CssColor{{0, 0, 0}, false};
    if (const std::optional<RGBComponents> named = NamedCssColor(code))
        return CssColor{*named, true};
    return std::nullopt;
}

PageColors ReadPageColors(const QString &text)
{
    QStringView trimmed = trimPasted(text);
    // A color copied from JSON or code comes in one pair of quotes.
    if (trimmed.size() >= 2 && (trimmed.front() == u'"' || trimmed.front() == u'\'') &&
        trimmed.back() == trimmed.front())
        trimmed = trimPasted(trimmed.sliced(1, trimmed.size() - 2));
    const QString uncommented = withoutComments(trimmed);
    const QStringView content = trimPasted(uncommented);
    if (content.contains(u':') || content.contains(u'{'))
        return readDeclarations(content);
    PageColors colors;
    colors.chosen = opaqueColor(withoutTrailingMarks(content), trimmed);
    return colors;
}

QString QuotedInput(const QString &text)
{
    constexpr qsizetype limit = 40;
    if (text.size() <= limit)
        return text;
    const qsizetype cut = text[limit].isLowSurrogate() ? limit - 1 : limit;
    return text.left(cut) + u'…';
}
