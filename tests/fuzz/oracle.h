#pragma once

// An independent reading of the typed-integer rules and of the color codes, written from the
// tables of accepted forms rather than from the program's parsers, for the fuzzer and the
// random-use test to check against.

#include <QString>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <regex>
#include <string>
#include <vector>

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

// Whether an alpha as written is opaque: a number of 1 or more, or a percentage of 100 or more.
// Written out, without its sign, point and leading zeros, its first digit stands at some place;
// the number is 1 or more exactly when that place is the units or above.
inline bool opaqueAlpha(const std::string &alpha)
{
    static const std::regex number("[ \t\n\r\f]*(\\+?)([0-9]*)(?:\\.([0-9]+))?"
                                   "(?:[eE]([+-]?)([0-9]+))?(%?)[ \t\n\r\f]*");
    std::smatch match;
    if (!std::regex_match(alpha, match, number))
        return false;
    const std::string digits = match[2].str() + match[3].str();
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos)
        return false;
    // The place of the first digit: 1 for units, 2 for tens, 0 for tenths.
    // Leading zeros of an exponent count for nothing, however many there are.
    std::string exponentDigits = match[5].str();
    exponentDigits.erase(0, std::min(exponentDigits.find_first_not_of('0'), exponentDigits.size()));
    long exponent = exponentDigits.size() > 9 ? 1'000'000'000 : std::atol(exponentDigits.c_str());
    if (match[4].str() == "-")
        exponent = -exponent;
    const long place = long(match[2].length()) - long(first) + exponent;
    return place >= (match[6].length() ? 3 : 1);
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
        if (!opaqueAlpha(alpha))
            return false;
    }
    return true;
}

// The sRGB functions, rgb(), rgba(), hsl(), hsla() and hwb(), worked out exactly in the simplest
// way: fractions of 128-bit integers, and a translucent one painted over white. Only numbers with
// at most three digits before the point and five after it, which keep every fraction well inside
// 128 bits, without exponents, and hues in degrees, grads or turns are taken; for anything else,
// and for anything that is no such function, nothing.
struct Fraction
{
    __extension__ typedef __int128 Integer;
    Integer n = 0, d = 1;

    static Integer gcd(Integer a, Integer b)
    {
        a = a < 0 ? -a : a;
        b = b < 0 ? -b : b;
        while (b) {
            const Integer r = a % b;
            a = b;
            b = r;
        }
        return a ? a : 1;
    }
    Fraction(Integer numerator = 0, Integer denominator = 1)
    {
        if (denominator < 0) {
            numerator = -numerator;
            denominator = -denominator;
        }
        const Integer g = gcd(numerator, denominator);
        n = numerator / g;
        d = denominator / g;
    }
    // Over the least common denominator, and cancelled across before multiplying, so that the
    // integers stay as small as the values allow.
    friend Fraction operator+(Fraction a, Fraction b)
    {
        const Integer g = gcd(a.d, b.d);
        return {a.n * (b.d / g) + b.n * (a.d / g), a.d / g * b.d};
    }
    friend Fraction operator-(Fraction a, Fraction b) { return a + Fraction(-b.n, b.d); }
    friend Fraction operator*(Fraction a, Fraction b)
    {
        const Integer g1 = gcd(a.n, b.d), g2 = gcd(b.n, a.d);
        return {(a.n / g1) * (b.n / g2), (a.d / g2) * (b.d / g1)};
    }
    friend Fraction operator/(Fraction a, Fraction b) { return a * Fraction(b.d, b.n); }
    friend bool operator<(Fraction a, Fraction b) { return a.n * b.d < b.n * a.d; }
    Integer floor() const { return n >= 0 ? n / d : -((-n + d - 1) / d); }
};

inline std::optional<std::array<int, 3>> srgbColor(const std::string &text)
{
    std::string lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : char(c); });
    static const std::regex function("(rgba?|hsla?|hwb)\\((.*)\\)");
    std::smatch match;
    if (!std::regex_match(lower, match, function))
        return std::nullopt;
    const std::string name = match[1], inside = match[2];
    const bool legacy = inside.find(',') != std::string::npos;
    std::vector<std::string> parts;
    std::string alpha;
    static const std::regex blanks("[ \t\n\r\f]+");
    const auto words = [](const std::string &part) {
        std::vector<std::string> found;
        std::sregex_token_iterator it(part.begin(), part.end(), blanks, -1), end;
        for (; it != end; ++it)
            if (!it->str().empty())
                found.push_back(*it);
        return found;
    };
    if (legacy) {
        if (name == "hwb")
            return std::nullopt;
        std::string part;
        for (const char c : inside + ",") {
            if (c != ',') {
                part += c;
                continue;
            }
            const std::vector<std::string> word = words(part);
            if (word.size() != 1)
                return std::nullopt;
            parts.push_back(word[0]);
            part.clear();
        }
        if (parts.size() == 4) {
            alpha = parts[3];
            parts.pop_back();
        }
    } else {
        const std::size_t slash = inside.find('/');
        parts = words(inside.substr(0, slash));
        if (slash != std::string::npos) {
            const std::vector<std::string> word = words(inside.substr(slash + 1));
            if (word.size() != 1)
                return std::nullopt;
            alpha = word[0];
        }
    }
    if (parts.size() != 3 || alpha == "none")
        return std::nullopt;

    // A value: its fraction and its unit; "none" is zero.
    struct Value
    {
        Fraction value;
        std::string unit;
        bool none = false;
    };
    static const std::regex numeral("([+-]?)([0-9]{0,3})(?:\\.([0-9]{1,5}))?([a-z%]*)");
    std::vector<Value> values;
    for (const std::string &part : parts) {
        if (part == "none") {
            if (legacy)
                return std::nullopt;
            values.push_back({Fraction(0), "", true});
            continue;
        }
        std::smatch number;
        if (!std::regex_match(part, number, numeral) ||
            number[2].length() + number[3].length() == 0)
            return std::nullopt;
        Fraction::Integer scale = 1, whole = 0;
        for (const char c : number[2].str() + number[3].str())
            whole = whole * 10 + (c - '0');
        for (long i = 0; i < number[3].length(); ++i)
            scale *= 10;
        values.push_back({Fraction(number[1] == "-" ? -whole : whole, scale), number[4], false});
    }

    const auto clip = [](Fraction x) {
        return x < Fraction(0) ? Fraction(0) : Fraction(1) < x ? Fraction(1) : x;
    };
    // A translucent color is painted over white, in one rounding.
    Fraction opacity(1);
    if (!alpha.empty() && !opaqueAlpha(alpha)) {
        static const std::regex plain("([+-]?)([0-9]{0,3})(?:\\.([0-9]{1,5}))?(%?)");
        std::smatch number;
        if (!std::regex_match(alpha, number, plain) || number[2].length() + number[3].length() == 0)
            return std::nullopt;
        Fraction::Integer scale = 1, whole = 0;
        for (const char c : number[2].str() + number[3].str())
            whole = whole * 10 + (c - '0');
        for (long i = 0; i < number[3].length() + (number[4].length() ? 2 : 0); ++i)
            scale *= 10;
        opacity = clip(Fraction(number[1] == "-" ? -whole : whole, scale));
        // A text color that shows nothing is refused.
        if (opacity.n == 0)
            return std::nullopt;
    }
    const auto level = [&](Fraction x) {
        const Fraction painted = clip(x) * opacity + (Fraction(1) - opacity);
        return int((painted * Fraction(255) + Fraction(1, 2)).floor());
    };
    if (name[0] == 'r') {
        const bool percentages = values[0].unit == "%";
        std::array<int, 3> rgb{};
        for (int i = 0; i < 3; ++i) {
            const Value &v = values[i];
            if (legacy && (v.unit == "%") != percentages)
                return std::nullopt;
            if (v.unit != "" && v.unit != "%")
                return std::nullopt;
            rgb[i] = level(v.unit == "%" ? v.value / Fraction(100) : v.value / Fraction(255));
        }
        return rgb;
    }
    // The hue in degrees, on the circle.
    Fraction hue = values[0].value;
    const std::string &unit = values[0].unit;
    if (unit == "grad")
        hue = hue * Fraction(9, 10);
    else if (unit == "turn")
        hue = hue * Fraction(360);
    else if (unit != "" && unit != "deg")
        return std::nullopt;
    hue = hue - Fraction(360) * Fraction((hue / Fraction(360)).floor());
    for (int i = 1; i < 3; ++i)
        if (values[i].unit != "%" && (legacy || values[i].unit != ""))
            return std::nullopt;
    const Fraction x = values[1].value / Fraction(100), y = values[2].value / Fraction(100);
    // The pure color of the hue, from its sixth of the circle.
    const auto pure = [&] {
        const Fraction sixth = hue / Fraction(60);
        const Fraction::Integer sector = sixth.floor();
        const Fraction rising = sixth - Fraction(sector), falling = Fraction(1) - rising;
        const std::array<std::array<Fraction, 3>, 6> sectors{{{1, rising, 0},
                                                              {falling, 1, 0},
                                                              {0, 1, rising},
                                                              {0, falling, 1},
                                                              {rising, 0, 1},
                                                              {1, 0, falling}}};
        return sectors[std::size_t(sector)];
    };
    std::array<Fraction, 3> rgb = pure();
    if (name[1] == 's') {
        // Chroma is saturation times the room that lightness leaves; saturation and lightness
        // are first clamped to 0% to 100%.
        const Fraction saturation = clip(x), lightness = clip(y);
        const Fraction room =
            lightness < Fraction(1) - lightness ? lightness : Fraction(1) - lightness;
        const Fraction chroma = Fraction(2) * saturation * room;
        for (Fraction &c : rgb)
            c = lightness - chroma / Fraction(2) + chroma * c;
    } else if (!(x + y < Fraction(1))) {
        const Fraction gray = x / (x + y);
        rgb = {gray, gray, gray};
    } else {
        for (Fraction &c : rgb)
            c = c * (Fraction(1) - x - y) + x;
    }
    return std::array<int, 3>{level(rgb[0]), level(rgb[1]), level(rgb[2])};
}

} // namespace oracle
