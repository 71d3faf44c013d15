/*
 * Converts between colors and the text or mime data that carries them. ColorFromMimeData prefers
 * color data and otherwise passes the text to ReadColorCode, which picks a reader by the shape of
 * the trimmed text. Failure travels up as an empty optional, and only ReadPastedColor turns it
 * into an exception.
 */
#include "colorcode.h"

#include <QColor>
#include <QMimeData>

namespace {
// Six digits give two per channel; three give one, written twice ("#F80" is "#FF8800").
std::optional<RGBComponents> readHexDigits(QStringView digits)
{
    if (digits.size() != 3 && digits.size() != 6)
        return std::nullopt;
    const qsizetype width = digits.size() / 3;
    RGBComponents color{};
    for (qsizetype channel = 0; channel < 3; ++channel) {
        for (qsizetype i = 0; i < width; ++i) {
            const int digit = HexDigitValue(digits[channel * width + i]);
            if (digit < 0)
                return std::nullopt;
            color[channel] = color[channel] * 16 + digit;
        }
        // Multiplying by 17 is the same as writing the digit twice: 15 * 17 = 255, or FF.
        if (width == 1)
            color[channel] *= 17;
    }
    return color;
}

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

// "rgb(R, G, B)": three numbers 0..255 of one to three digits, blanks around each.
std::optional<RGBComponents> readRgbFunction(QStringView text)
{
    if (!text.startsWith(u"rgb(", Qt::CaseInsensitive) || !text.endsWith(u')'))
        return std::nullopt;
    // Drops the four characters of "rgb(" and the final parenthesis. The length cannot be
    // negative, as the two tests above match different characters and so need at least five.
    const QList<QStringView> parts = text.sliced(4, text.size() - 5).split(u',');
    if (parts.size() != 3)
        return std::nullopt;
    RGBComponents color{};
    for (qsizetype channel = 0; channel < 3; ++channel) {
        QStringView number = parts[channel];
        while (!number.isEmpty() && isBlank(number.front()))
            number = number.sliced(1);
        while (!number.isEmpty() && isBlank(number.back()))
            number.chop(1);
        // The size limit keeps the sum at 999 or less and refuses "0255". Blanks inside a number,
        // as in "1 2", fail in the digit loop.
        if (number.isEmpty() || number.size() > 3)
            return std::nullopt;
        for (QChar c : number) {
            if (c < u'0' || c > u'9')
                return std::nullopt;
            color[channel] = color[channel] * 10 + (c.unicode() - u'0');
        }
        if (color[channel] > 255)
            return std::nullopt;
    }
    return color;
}

QString quoted(const QString &text)
{
    constexpr qsizetype limit = 40;
    // Beyond this test the text has more than limit units, so text[limit] exists.
    if (text.size() <= limit)
        return text;
    // Never half of a character.
    const qsizetype cut = text[limit].isLowSurrogate() ? limit - 1 : limit;
    return text.left(cut) + u'…';
}
} // namespace

std::optional<RGBComponents> ReadColorCode(const QString &text)
{
    const QString code = Trim(text);
    if (code.startsWith(u'#'))
        return readHexDigits(QStringView(code).sliced(1));
    // The shortest rgb() form, "rgb(0,0,0)", has ten characters, so none is caught here. Three
    // bare digits such as "F80" go on to readRgbFunction and name no color.
    if (code.size() == 6)
        return readHexDigits(code);
    return readRgbFunction(code);
}

std::optional<RGBComponents> ColorFromMimeData(const QMimeData *data)
{
    if (!data)
        return std::nullopt;
    if (data->hasColor()) {
        // The color may be held in another model, such as HSV. Its alpha is not carried over, and
        // an invalid color falls through to the text.
        const QColor color = qvariant_cast<QColor>(data->colorData()).toRgb();
        if (color.isValid())
            return RGBComponents{color.red(), color.green(), color.blue()};
    }
    return ReadColorCode(data->text());
}

RGBComponents ReadPastedColor(const QMimeData *data)
{
    if (const std::optional<RGBComponents> color = ColorFromMimeData(data))
        return *color;
    // Null data is quoted as an empty text.
    const QString text = data ? Trim(data->text()) : QString();
    throw Exception(QStringLiteral("'%1' is not a color code.").arg(quoted(text)));
}

QMimeData *ColorMimeData(const RGBComponents &color)
{
    // The object has no owner yet: the caller must delete it or hand it to something that takes
    // ownership, as QDrag and QClipboard do. The text serves targets that know no color data.
    auto *data = new QMimeData;
    data->setText(RGBToHexText(color[0], color[1], color[2]));
    data->setColorData(QColor(color[0], color[1], color[2]));
    return data;
}
