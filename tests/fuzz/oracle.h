#pragma once

// An independent reading of the typed-integer rules and of the color codes, written from the
// tables of accepted forms rather than from the program's parsers, for the fuzzer and the
// random-use test to check against.

#include <QString>

#include <array>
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

// The color an already trimmed text names: "#RGB", "#RRGGBB", "RRGGBB" or "rgb(R, G, B)".
inline std::optional<std::array<int, 3>> colorCode(const QString &text)
{
    const std::string s = text.toStdString();
    static const std::regex six("#?([0-9A-Fa-f]{2})([0-9A-Fa-f]{2})([0-9A-Fa-f]{2})");
    static const std::regex three("#([0-9A-Fa-f])([0-9A-Fa-f])([0-9A-Fa-f])");
    static const std::regex function("[rR][gG][bB]\\([ \t]*([0-9]{1,3})[ \t]*,[ \t]*([0-9]{1,3})[ "
                                     "\t]*,[ \t]*([0-9]{1,3})[ \t]*\\)");
    std::smatch match;
    std::array<int, 3> color{};
    if (std::regex_match(s, match, six)) {
        for (int i = 0; i < 3; ++i)
            color[i] = std::stoi(match[i + 1], nullptr, 16);
    } else if (std::regex_match(s, match, three)) {
        for (int i = 0; i < 3; ++i)
            color[i] = std::stoi(match[i + 1], nullptr, 16) * 0x11;
    } else if (std::regex_match(s, match, function)) {
        for (int i = 0; i < 3; ++i)
            if ((color[i] = std::stoi(match[i + 1])) > 255)
                return std::nullopt;
    } else {
        return std::nullopt;
    }
    return color;
}

// Whether a single color value, already trimmed, says that it is opaque wherever it gives an
// alpha: the last digit or two of a hex code of four or eight digits, what follows a "/" or a
// third comma inside a color function, and the keyword "transparent".
inline bool opaqueWhereverAlphaIsGiven(const QString &text)
{
    const std::string s = text.toLower().toStdString();
    if (s.find("transparent") != std::string::npos)
        return false;
    static const std::regex hexWithAlpha("#(?:[0-9a-f]{3}([0-9a-f])|[0-9a-f]{6}([0-9a-f]{2}))"
                                         "(?![0-9a-f])");
    for (std::sregex_iterator it(s.begin(), s.end(), hexWithAlpha), end; it != end; ++it) {
        const std::string alpha = (*it)[1].matched ? (*it)[1].str() : (*it)[2].str();
        if (alpha != "f" && alpha != "ff")
            return false;
    }
    static const std::regex function("\\(([^)]*)\\)");
    static const std::regex one("[ \t\n\r\f]*\\+?0*1(?:\\.0*)?[ \t\n\r\f]*|"
                                "[ \t\n\r\f]*\\+?0*100(?:\\.0*)?%[ \t\n\r\f]*");
    for (std::sregex_iterator it(s.begin(), s.end(), function), end; it != end; ++it) {
        const std::string inside = (*it)[1];
        std::string alpha;
        if (const auto slash = inside.find('/'); slash != std::string::npos) {
            alpha = inside.substr(slash + 1);
        } else {
            std::size_t comma = std::string::npos;
            for (int i = 0; i < 3; ++i) {
                comma = inside.find(',', comma + 1);
                if (comma == std::string::npos)
                    break;
            }
            if (comma == std::string::npos)
                continue;
            alpha = inside.substr(comma + 1);
        }
        if (!std::regex_match(alpha, one))
            return false;
    }
    return true;
}

} // namespace oracle
