/*
 * Computes WCAG contrast from 8-bit channels and words the verdict. Each channel is made linear,
 * the three are weighted into a luminance, and two luminances give the ratio that the verdict
 * tests and prints.
 */
#include "contrast.h"

#include <algorithm>
#include <cmath>

namespace {
double linear(Component component)
{
    const double c = component / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

QString passOrFail(double ratio, double threshold)
{
    return ratio >= threshold ? QStringLiteral("pass") : QStringLiteral("fail");
}
} // namespace

// The weights add up to 1, so black gives 0 and white 1.
double RelativeLuminance(const RGBComponents &color)
{
    return 0.2126 * linear(color[0]) + 0.7152 * linear(color[1]) + 0.0722 * linear(color[2]);
}

double ContrastRatio(const RGBComponents &text, const RGBComponents &background)
{
    const double a = RelativeLuminance(text);
    const double b = RelativeLuminance(background);
    // Sorting the two makes the ratio the same whichever color is the text. The added 0.05 keeps
    // the divisor above zero: black and white give 1.05 / 0.05 = 21.
    const double lighter = std::max(a, b);
    const double darker = std::min(a, b);
    return (lighter + 0.05) / (darker + 0.05);
}

QString ContrastVerdict(const RGBComponents &text, const RGBComponents &background)
{
    const double ratio = ContrastRatio(text, background);
    // A ratio of a whole number of hundredths, such as 21, must not lose one to binary rounding.
    const double hundredths = std::floor(ratio * 100 + 1e-9);
    return QStringLiteral("Text %1 on background %2\n"
                          "Contrast %3:1\n"
                          "Normal text: AA %4, AAA %5\n"
                          "Large text: AA %6, AAA %7\n"
                          "Ctrl+C copies the code, Ctrl+Shift+C both as CSS, Ctrl+V pastes a code")
        .arg(RGBToHexText(text[0], text[1], text[2]),
             RGBToHexText(background[0], background[1], background[2]),
             QString::number(hundredths / 100, 'f', 2), passOrFail(ratio, 4.5),
             passOrFail(ratio, 7), passOrFail(ratio, 3), passOrFail(ratio, 4.5));
}
