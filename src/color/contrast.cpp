/*
 * Measures the contrast of two colors and words the result. Both ratio functions rest on
 * scaledLuminance, which reads a table built on first use and unchanged afterwards. Every level
 * check and verdict compares the whole hundredths from ContrastHundredths, so the text and the
 * decisions agree. ContrastSummary picks verdict lines by position, which ties it to the order in
 * ContrastVerdictLines.
 */
#include "contrast.h"

#include "colorspaces.h"
#include "visionsimulation.h"

#include <QStringBuilder>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace {
// Relative luminance plus the 0.05 of flare, both times 10,000: the weights 0.2126, 0.7152 and
// 0.0722 become whole numbers, so white gives exactly 10,500 and black exactly 500.
long double scaledLuminance(const RGBComponents &color)
{
    const auto &linear = LinearChannels();
    // Channels index the table unchecked, so each must lie within 0 to 255.
    return 2126 * linear[color[0]] + 7152 * linear[color[1]] + 722 * linear[color[2]] + 500;
}

QString passOrFail(bool passes)
{
    return passes ? QStringLiteral("pass") : QStringLiteral("fail");
}

} // namespace

const std::array<long double, 256> &LinearChannels()
{
    // Worked out once, in extended precision.
    static const std::array<long double, 256> table = [] {
        std::array<long double, 256> linear{};
        // The L suffix makes the division, and so the template's type, long double; a plain 255.0
        // would build the table in double.
        for (int c = 0; c < 256; ++c)
            linear[c] = SrgbToLinear(c / 255.0L);
        return linear;
    }();
    return table;
}

double ContrastRatio(const RGBComponents &text, const RGBComponents &background)
{
    const long double a = scaledLuminance(text);
    const long double b = scaledLuminance(background);
    // Larger over smaller, so the order of the arguments does not matter. The flare keeps the
    // divisor at 500 or more, even for black.
    return double(std::max(a, b) / std::min(a, b));
}

int ContrastHundredths(const RGBComponents &a, const RGBComponents &b)
{
    const long double ya = scaledLuminance(a);
    const long double yb = scaledLuminance(b);
    // Multiplies before dividing, which keeps the ends exact: 100 * 10,500 / 500 is 2100 and equal
    // colors give 100, with nothing for floor to cut by mistake.
    return int(std::floor(100 * std::max(ya, yb) / std::min(ya, yb)));
}

bool ReachesLevel(const RGBComponents &a, const RGBComponents &b, ContrastLevel level)
{
    return ContrastHundredths(a, b) >= level;
}

QString RatioText(int hundredths)
{
    // The hundredths are padded to two digits: 405 gives "4.05", where unpadded it would read
    // "4.5".
    return QStringLiteral("%1.%2").arg(hundredths / 100).arg(hundredths % 100, 2, 10, QChar(u'0'));
}

QString VisionContrastLine(const RGBComponents &text, const RGBComponents &background)
{
    const int typical = ContrastHundredths(text, background);
    const auto reached = [&]() -> std::optional<ContrastLevel> {
        // Tried from the highest down, so the first match is the best level: 460 stops at
        // Level4_5. A pair under 300 reaches none, and then no part below is marked.
        for (ContrastLevel level : {Level7, Level4_5, Level3})
            if (typical >= level)
                return level;
        return std::nullopt;
    }();
    QStringList parts;
    for (Vision vision : DeficientVisions) {
        const int seen = ContrastHundredths(SeenWith(vision, text), SeenWith(vision, background));
        QString part = QStringLiteral("%1 %2.%3:1")
                           .arg(VisionName(vision))
                           .arg(seen / 100)
                           .arg(seen % 100 / 10);
        // Compares the uncut hundredths, not the tenths on display: 449 shows as 4.4 and is marked
        // against 450. Dividing by 100.0 writes the level as "4.5", or as "3" or "7" without
        // decimals.
        if (reached && seen < *reached)
            part += QStringLiteral(" (below %1)").arg(int(*reached) / 100.0);
        parts << part;
    }
    return QStringLiteral("Seen with ") + parts.join(QStringLiteral(", "));
}

QStringList ContrastVerdictLines(const RGBComponents &text, const RGBComponents &background)
{
    const int hundredths = ContrastHundredths(text, background);
    const auto reaches = [&](ContrastLevel level) { return passOrFail(hundredths >= level); };
    // The ratio, normal text and large text must stay at positions 1, 2 and 3, where
    // ContrastSummary reads them; new lines belong after those.
    return {QStringLiteral("Text %1 on background %2")
                .arg(RGBToHexText(text[0], text[1], text[2]),
                     RGBToHexText(background[0], background[1], background[2])),
            QStringLiteral("Contrast %1:1").arg(RatioText(hundredths)),
            QStringLiteral("Normal text: AA %1, AAA %2").arg(reaches(Level4_5), reaches(Level7)),
            QStringLiteral("Large text: AA %1, AAA %2").arg(reaches(Level3), reaches(Level4_5)),
            VisionContrastLine(text, background),
            QStringLiteral(
                "Ctrl+3, Ctrl+4, Ctrl+7 reach 3:1, 4.5:1, 7:1; F1 shows this, Escape hides it"),
            QStringLiteral("Ctrl+C copies the code, Ctrl+Shift+C both as CSS; Ctrl+V pastes"),
            QStringLiteral("Ctrl+P picks a color on the screen, Ctrl+Shift+P checks a text there"),
            QStringLiteral("Drop a color here or drag one out; F6 goes round the controls"),
            QStringLiteral("F7, Shift+F7 simulate each color-vision deficiency in the preview"),
            QStringLiteral("Ctrl+Z undoes, Ctrl+Shift+Z redoes")};
}

QString ContrastVerdict(const RGBComponents &text, const RGBComponents &background)
{
    return ContrastVerdictLines(text, background).join(u'\n');
}

QString ContrastSummary(const RGBComponents &color, const QStringList &verdictLines)
{
    // Needs a list of at least four lines, as ContrastVerdictLines returns; the indexing does not
    // check the length.
    return RGBToHexText(color[0], color[1], color[2]) % QStringLiteral(". ") % verdictLines[1] %
           QStringLiteral(". ") % verdictLines[2] % QStringLiteral(". ") % verdictLines[3] %
           QStringLiteral(". F6 moves to the other controls.");
}
