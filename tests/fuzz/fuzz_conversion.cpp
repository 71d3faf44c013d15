// Feeds arbitrary text to the program's two parsers, the trim-and-convert path that reads the
// decimal fields and the reader of pasted color codes, and checks every answer against the
// independent oracle: the same value, or the conversion error with its message; the same color,
// or none.

#include "colorcode.h"
#include "conversions.h"
#include "oracle.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // Latin-1 maps every byte to one character, control characters and blanks included.
    const QString text = QString::fromLatin1(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString trimmed = oracle::trimmed(text);
    const std::optional<std::int32_t> expected = oracle::integer(trimmed);
    try {
        const std::int32_t value = StrToInt(Trim(text));
        if (!expected || *expected != value) {
            std::fprintf(stderr, "accepted %s as %d\n", qPrintable(text), value);
            std::abort();
        }
    } catch (const EConvertError &error) {
        if (expected || error.message() != oracle::notAnIntegerMessage(trimmed)) {
            std::fprintf(stderr, "rejected %s with %s\n", qPrintable(text),
                         qPrintable(error.message()));
            std::abort();
        }
    }

    const std::optional<RGBComponents> color = ReadColorCode(text);
    const std::optional<std::array<int, 3>> named = oracle::colorCode(trimmed);
    if (color.has_value() != named.has_value() ||
        (color && ((*color)[0] != (*named)[0] || (*color)[1] != (*named)[1] ||
                   (*color)[2] != (*named)[2]))) {
        std::fprintf(stderr, "read %s as %s\n", qPrintable(text), color ? "a color" : "none");
        std::abort();
    }
    return 0;
}
