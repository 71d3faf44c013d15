// Feeds arbitrary text to the trim-and-convert path that reads the decimal fields, and checks every
// answer against the independent oracle: the same value, or the conversion error with its message.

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
    return 0;
}
