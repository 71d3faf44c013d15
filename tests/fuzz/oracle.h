#pragma once

// An independent reading of the typed-integer rules, written from the table of accepted forms
// rather than from the program's parser, for the fuzzer and the random-use test to check against.

#include <QString>

#include <cstdint>
#include <optional>
#include <regex>
#include <string>

namespace oracle {

// Every character of code 32 or less goes from both ends.
inline QString trimmed(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size() - 1;
    while (first <= last && text.at(first) <= QChar(32))
        ++first;
    while (last >= first && text.at(last) <= QChar(32))
        --last;
    return text.mid(first, last - first + 1);
}

// The value of an already trimmed text, or nothing when it is no integer.
inline std::optional<std::int32_t> integer(const QString &text)
{
    const std::string s = text.toStdString();
    static const std::regex decimal("([+-]?)0*([0-9]+)");
    static const std::regex hexadecimal("(?:\\$|x|X|0x|0X)0*([0-9A-Fa-f]+)");
    std::smatch match;
    if (std::regex_match(s, match, decimal)) {
        const std::string digits = match[2];
        if (digits.size() > 10)
            return std::nullopt;
        const long long magnitude = std::stoll(digits);
        const long long value = match[1] == "-" ? -magnitude : magnitude;
        if (value < INT32_MIN || value > INT32_MAX)
            return std::nullopt;
        return static_cast<std::int32_t>(value);
    }
    if (std::regex_match(s, match, hexadecimal)) {
        const std::string digits = match[1];
        if (digits.size() > 8)
            return std::nullopt;
        return static_cast<std::int32_t>(
            static_cast<std::uint32_t>(std::stoul(digits, nullptr, 16)));
    }
    return std::nullopt;
}

inline QString notAnIntegerMessage(const QString &trimmedText)
{
    return QStringLiteral("'%1' は整数ではありません").arg(trimmedText);
}

} // namespace oracle
