#pragma once

#include <QColor>
#include <QString>

#include <cstdint>

// An error meant for the user: its message is shown as it stands by the error report.
class Exception
{
public:
    explicit Exception(QString message) : m_message(std::move(message)) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// A text that should have been a number and is not.
class EConvertError : public Exception
{
    using Exception::Exception;
};

// A color value laid out as 0x02BBGGRR; the top byte is a flag the drawing layer ignores.
using TColor = std::int32_t;

// The value of a hexadecimal digit in either case, or -1 for any other character.
int HexDigitValue(QChar c);

// Outside text as a message may quote it: every control character, bidirectional mark, embedding,
// override or isolate and invisible joiner or space becomes U+FFFD, so that the message reads in
// its own order, on one line, and a screen reader hears what is shown.
QString Printable(QString text);

// Drops every character of code 32 or less from both ends.
QString Trim(const QString &text);

// Reads a signed 32-bit integer: decimal digits with an optional sign, or hexadecimal digits
// after "$", "x", "X", "0x" or "0X" (at most eight significant ones, as a two's-complement
// pattern). Anything else throws EConvertError.
std::int32_t StrToInt(const QString &text);

// Reads a color text such as "$02BBGGRR" into its color value; throws EConvertError otherwise.
TColor StringToColor(const QString &text);

// The color a color value paints: red, green and blue from its low three bytes.
QColor ToQColor(TColor color);
