#include "colormodel.h"

#include <algorithm>
#include <cmath>

RGBComponents BGRGB;
RGBComponents FGRGB;
std::int32_t ColorStep;

void InitializeColorModel()
{
    for (std::size_t i = 0; i < 3; ++i) {
        FGRGB[i] = 255;
        BGRGB[i] = 0;
    }
    ColorStep = 1;
}

namespace {
[[maybe_unused]] const bool colorModelInitialized = (InitializeColorModel(), true);

// Two capital hex digits per component, in the given order. Only the low byte is encoded, so a
// component outside 0..255 can never index past the digit table.
QString hexPairs(const char *prefix, std::initializer_list<Component> components)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    QString text = QLatin1String(prefix);
    for (Component component : components) {
        text += QLatin1Char(digits[(component >> 4) & 0xF]);
        text += QLatin1Char(digits[component & 0xF]);
    }
    return text;
}
} // namespace

QString RGBToHexText(Component R, Component G, Component B)
{
    return hexPairs("#", {R, G, B});
}

QString RGBToColorText(Component R, Component G, Component B)
{
    return hexPairs("$02", {B, G, R});
}

TColor ColorValue(const RGBComponents &color)
{
    return StringToColor(RGBToColorText(color[0], color[1], color[2]).left(9));
}

std::optional<Component> ChannelOf(double fraction)
{
    if (!std::isfinite(fraction))
        return std::nullopt;
    return Component(std::floor(std::clamp(fraction, 0.0, 1.0) * 255 + 0.5));
}
