/*
 * Reads integers and color values out of text and turns a color value into a QColor. StrToInt
 * looks at the prefix and hands the text to readHex or readDecimal, and both give up through
 * notAnInteger at the first character or size they cannot accept. No blanks are skipped on that
 * path, so padded text must go through Trim first.
 */
#include "conversions.h"

namespace {
[[noreturn]] void notAnInteger(const QString &text)
{
    throw EConvertError(QStringLiteral("'%1' は整数ではありません").arg(text));
}

std::int32_t readHex(const QString &text, qsizetype start)
{
    if (start >= text.size())
        notAnInteger(text);
    std::uint32_t value = 0;
    int significantDigits = 0;
    for (qsizetype i = start; i < text.size(); ++i) {
        const int digit = HexDigitValue(text[i]);
        if (digit < 0)
            notAnInteger(text);
        // Leading zeros do not count: "$0000000001" is 1, while "$100000000" fails at its ninth
        // significant digit, before the shift would push bits out of the 32.
        if (value != 0 || digit != 0)
            ++significantDigits;
        if (significantDigits > 8)
            notAnInteger(text);
        value = (value << 4) | static_cast<std::uint32_t>(digit);
    }
    return static_cast<std::int32_t>(value);
}

std::int32_t readDecimal(const QString &text)
{
    const bool negative = text.startsWith(u'-');
    const qsizetype start = (negative || text.startsWith(u'+')) ? 1 : 0;
    if (start >= text.size())
        notAnInteger(text);
    // The magnitude of the most negative value is one more than that of the most positive one.
    const std::int64_t limit = negative ? std::int64_t{1} << 31 : (std::int64_t{1} << 31) - 1;
    std::int64_t magnitude = 0;
    for (qsizetype i = start; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (u < u'0' || u > u'9')
            notAnInteger(text);
        magnitude = magnitude * 10 + (u - u'0');
        // Tested after each digit, so the magnitude is at most 2^31 before the next multiplication
        // and cannot overflow 64 bits. "-2147483648" passes and "2147483648" throws.
        if (magnitude > limit)
            notAnInteger(text);
    }
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}
} // namespace

int HexDigitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

QString Printable(QString text)
{
    for (QChar &c : text) {
        const char16_t u = c.unicode();
        if (c.category() == QChar::Other_Control || u == 0x061C || u == 0x200E || u == 0x200F ||
            (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069) ||
            (u >= 0x200B && u <= 0x200D) || u == 0x2060 || u == 0xFEFF)
            c = QChar::ReplacementCharacter;
    }
    return text;
}

QString Trim(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin].unicode() <= 32)
        ++begin;
    while (end > begin && text[end - 1].unicode() <= 32)
        --end;
    return text.sliced(begin, end - begin);
}

std::int32_t StrToInt(const QString &text)
{
    // No sign is looked for before a prefix, so "-$1" goes to readDecimal and throws at the "$".
    if (text.startsWith(u'$') || text.startsWith(u'x') || text.startsWith(u'X'))
        return readHex(text, 1);
    if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        return readHex(text, 2);
    return readDecimal(text);
}

TColor StringToColor(const QString &text)
{
    return StrToInt(text);
}

QColor ToQColor(TColor color)
{
    // $02FF8000 gives red 0, green 128 and blue 255. The masks also drop the sign bits that
    // shifting a negative value brings in.
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}
