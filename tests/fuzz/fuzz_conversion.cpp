// Feeds arbitrary text to the program's two parsers, the trim-and-convert path that reads the
// decimal fields and the reader of pasted colors, and checks every answer against the independent
// oracle: the same value, or the conversion error with its message; for the plain color codes the
// same color, and for anything else never a channel out of range nor a translucent color. The test
// run gives each input a second and bounded memory, so that a text that makes the work grow
// without bound fails as a crash does.

#include "conversions.h"
#include "csscolor.h"
#include "cssstylesheet.h"
#include "oracle.h"
#include "pagecolors.h"

#include <algorithm>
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

    const std::optional<std::array<int, 3>> code = oracle::colorCode(trimmed);
    const std::optional<std::array<int, 3>> exact = oracle::srgbColor(trimmed.toStdString());
    try {
        // A color alone is taken as the text color, painted over white where it is translucent.
        const PaintedColors colors = PaintPageColors(ReadPageColors(text), false, CanvasColor);
        for (const auto &color : {colors.background, colors.text}) {
            if (color && std::any_of(color->color.begin(), color->color.end(),
                                     [](Component c) { return c < 0 || c > 255; })) {
                std::fprintf(stderr, "read %s with a channel out of range\n", qPrintable(text));
                std::abort();
            }
        }
        const auto read = [&] {
            return colors.text
                       ? std::optional(std::array{colors.text->color[0], colors.text->color[1],
                                                  colors.text->color[2]})
                       : std::nullopt;
        };
        if (code && read() != code) {
            std::fprintf(stderr, "read the code %s as another color\n", qPrintable(text));
            std::abort();
        }
        if (exact && read() != exact) {
            std::fprintf(stderr, "read %s as another color than its exact value\n",
                         qPrintable(text));
            std::abort();
        }
    } catch (const Exception &) {
        if (code || exact) {
            std::fprintf(stderr, "refused the color %s\n", qPrintable(text));
            std::abort();
        }
    }
    return 0;
}
