/*
 * Converts a color's three coordinates from one CSS space to another. ConvertColor is the way in:
 * it returns at once for equal spaces, takes a direct path between close relatives, and sends
 * every other pair through XYZ with a D65 white. On that route xyzD65 undoes the source's polar
 * form and transfer curve before its matrix, and fromXyzD65 applies the target's matrix before its
 * curve and polar form. The matrices hold for linear light only, so that order matters. The tables
 * are constant, so a result depends on the arguments alone.
 */
#include "colorspaces.h"

#include <algorithm>
#include <cmath>

namespace {
// Takes v as a column, so nested calls apply the innermost matrix first. The result is a fresh
// triple, which leaves v intact while each row still needs all three of its values.
Triple times(const double (&matrix)[3][3], const Triple &v)
{
    Triple result{};
    for (int i = 0; i < 3; ++i)
        result[i] = matrix[i][0] * v[0] + matrix[i][1] * v[1] + matrix[i][2] * v[2];
    return result;
}
} // namespace

double SrgbFromLinear(double value)
{
    // The straight part ends where the inverse's does: 0.0031308 * 12.92 is about 0.04045, the
    // threshold in SrgbToLinear. Change one constant and round trips break near black.
    if (std::abs(value) <= 0.0031308)
        return 12.92 * value;
    // The power works on the magnitude, because pow gives NaN for a negative base with a
    // fractional exponent. The sign returns last: 0.5 gives about 0.735 and -0.5 about -0.735.
    return std::copysign(1.055 * std::pow(std::abs(value), 1 / 2.4) - 0.055, value);
}

Triple ConeRoots(const Triple &linearSrgb)
{
    Triple cones = times(LinearSrgbToCones, linearSrgb);
    // cbrt accepts negative numbers, which colors outside the sRGB gamut can produce here; pow
    // with an exponent of 1/3 would turn them into NaN.
    for (double &cone : cones)
        cone = std::cbrt(cone);
    return cones;
}

Triple OklabFromConeRoots(const Triple &coneRoots)
{
    return times(ConeRootsToOklab, coneRoots);
}

Triple OklabFromLinearSrgb(const Triple &linearSrgb)
{
    return OklabFromConeRoots(ConeRoots(linearSrgb));
}

Triple LinearSrgbFromOklab(const Triple &oklab)
{
    constexpr double oklabToConeRoots[3][3] = {{1.0, 0.3963377774, 0.2158037573},
                                               {1.0, -0.1055613458, -0.0638541728},
                                               {1.0, -0.0894841775, -1.2914855480}};
    constexpr double conesToLinearSrgb[3][3] = {{4.0767416621, -3.3077115913, 0.2309699292},
                                                {-1.2684380046, 2.6097574011, -0.3413193965},
                                                {-0.0041960863, -0.7034186147, 1.7076147010}};
    // Undoes the forward steps in reverse: unmix to cone roots, cube, then leave cone space.
    // Cubing keeps the sign, as cbrt did. OKLab (1, 0, 0) gives roots of 1, 1, 1, and since each
    // row of the second matrix sums to 1, white comes out as 1, 1, 1.
    Triple cones = times(oklabToConeRoots, oklab);
    for (double &cone : cones)
        cone = cone * cone * cone;
    return times(conesToLinearSrgb, cones);
}

namespace {
constexpr double pi = 3.14159265358979323846;

// CSS Color 4's matrices, as its sample code publishes them now.
constexpr double linearSrgbToXyz[3][3] = {{506752.0 / 1228815, 87881.0 / 245763, 12673.0 / 70218},
                                          {87098.0 / 409605, 175762.0 / 245763, 12673.0 / 175545},
                                          {7918.0 / 409605, 87881.0 / 737289, 1001167.0 / 1053270}};
constexpr double xyzToLinearSrgb[3][3] = {
    {12831.0 / 3959, -329.0 / 214, -1974.0 / 3959},
    {-851781.0 / 878810, 1648619.0 / 878810, 36519.0 / 878810},
    {705.0 / 12673, -2585.0 / 12673, 705.0 / 667}};
constexpr double linearP3ToXyz[3][3] = {{608311.0 / 1250200, 189793.0 / 714400, 198249.0 / 1000160},
                                        {35783.0 / 156275, 247089.0 / 357200, 198249.0 / 2500400},
                                        {0.0, 32229.0 / 714400, 5220557.0 / 5000800}};
constexpr double xyzToLinearP3[3][3] = {{446124.0 / 178915, -333277.0 / 357830, -72051.0 / 178915},
                                        {-14852.0 / 17905, 63121.0 / 35810, 423.0 / 17905},
                                        {11844.0 / 330415, -50337.0 / 660830, 316169.0 / 330415}};
constexpr double linearA98ToXyz[3][3] = {
    {573536.0 / 994567, 263643.0 / 1420810, 187206.0 / 994567},
    {591459.0 / 1989134, 6239551.0 / 9945670, 374412.0 / 4972835},
    {53769.0 / 1989134, 351524.0 / 4972835, 4929758.0 / 4972835}};
// The middle row equals that of xyzToLinearSrgb, and is no slip: the two spaces share their red
// and blue primaries.
constexpr double xyzToLinearA98[3][3] = {
    {1829569.0 / 896150, -506331.0 / 896150, -308931.0 / 896150},
    {-851781.0 / 878810, 1648619.0 / 878810, 36519.0 / 878810},
    {16779.0 / 1248040, -147721.0 / 1248040, 1266979.0 / 1248040}};
constexpr double linearRec2020ToXyz[3][3] = {
    {63426534.0 / 99577255, 20160776.0 / 139408157, 47086771.0 / 278816314},
    {26158966.0 / 99577255, 472592308.0 / 697040785, 8267143.0 / 139408157},
    {0.0, 19567812.0 / 697040785, 295819943.0 / 278816314}};
constexpr double xyzToLinearRec2020[3][3] = {
    {30757411.0 / 17917100, -6372589.0 / 17917100, -4539589.0 / 17917100},
    {-19765991.0 / 29648200, 47925759.0 / 29648200, 467509.0 / 29648200},
    {792561.0 / 44930125, -1921689.0 / 44930125, 42328811.0 / 44930125}};
constexpr double linearProphotoToXyzD50[3][3] = {
    {0.79776664490064230, 0.13518129740053308, 0.03134773412839220},
    {0.28807482881940130, 0.71183523424187300, 0.00008993693872564},
    {0.0, 0.0, 0.82510460251046020}};
constexpr double xyzD50ToLinearProphoto[3][3] = {
    {1.34578688164715830, -0.25557208737979464, -0.05110186497554526},
    {-0.54463070512490190, 1.50824774284514680, 0.02052744743642139},
    {0.0, 0.0, 1.21196754563894520}};
// Adapts XYZ from a D50 white to a D65 one: about (0.964, 1, 0.825) becomes about (0.950, 1,
// 1.089). ProPhoto, Lab and LCH are defined against D50, so they need this step on the way in and
// d65ToD50 on the way out.
constexpr double d50ToD65[3][3] = {
    {0.955473421488075, -0.02309845494876471, 0.06325924320057072},
    {-0.0283697093338637, 1.0099953980813041, 0.021041441191917323},
    {0.012314014864481998, -0.020507649298898964, 1.330365926242124}};
constexpr double d65ToD50[3][3] = {
    {1.0479297925449969, 0.022946870601609652, -0.05019226628920524},
    {0.02962780877005599, 0.9904344267538799, -0.017073799063418826},
    {-0.009243040646204504, 0.015055191490298152, 0.7518742814281371}};
// Worked out from the chromaticity x = 0.3457, y = 0.3585 at Y = 1: X is x / y and Z is (1 - x -
// y) / y.
const Triple d50White{0.3457 / 0.3585, 1.0, (1.0 - 0.3457 - 0.3585) / 0.3585};

Triple each(const Triple &v, double (*f)(double))
{
    return {f(v[0]), f(v[1]), f(v[2])};
}

// The transfer curves, each extended to negative values by reflection.
double signedPower(double value, double exponent)
{
    return std::copysign(std::pow(std::abs(value), exponent), value);
}

double a98ToLinear(double value)
{
    return signedPower(value, 563.0 / 256);
}

double linearToA98(double value)
{
    return signedPower(value, 256.0 / 563);
}

double prophotoToLinear(double value)
{
    // Line and power meet exactly at the threshold: 16/512 is 1/32, and both 1/32 / 16 and
    // (1/32)^1.8 give 1/512, which is where linearToProphoto switches back.
    return std::abs(value) <= 16.0 / 512 ? value / 16 : signedPower(value, 1.8);
}

double linearToProphoto(double value)
{
    return std::abs(value) >= 1.0 / 512 ? signedPower(value, 1 / 1.8) : 16 * value;
}

// Rec. 2020's own curve, as browsers paint it: the inverse of BT.2020's camera curve, a line near
// black and a power of 0.45 above, over the extended range.
constexpr double rec2020Alpha = 1.09929682680944;
constexpr double rec2020Beta = 0.018053968510807;

double rec2020ToLinear(double value)
{
    // The limit is the linear threshold seen from the encoded side, 0.01805 * 4.5 or about 0.0812,
    // so both directions change branch at the same color.
    if (std::abs(value) < rec2020Beta * 4.5)
        return value / 4.5;
    const double magnitude =
        std::pow((std::abs(value) + rec2020Alpha - 1) / rec2020Alpha, 1 / 0.45);
    return std::copysign(magnitude, value);
}

double linearToRec2020(double value)
{
    if (std::abs(value) < rec2020Beta)
        return value * 4.5;
    return std::copysign(rec2020Alpha * std::pow(std::abs(value), 0.45) - (rec2020Alpha - 1),
                         value);
}

Triple fromPolar(const Triple &lch)
{
    // A powerless hue arrives as NaN and counts as 0 degrees; otherwise the NaN would spread into
    // both axes and from there into every channel. With chroma 10, a hue of 90 gives axes of about
    // 0 and 10.
    const double hue = std::isnan(lch[2]) ? 0 : lch[2] * pi / 180;
    return {lch[0], lch[1] * std::cos(hue), lch[1] * std::sin(hue)};
}

// With the hue powerless at a chroma no greater than the given one.
Triple toPolar(const Triple &lab, double achromatic)
{
    const double chroma = std::hypot(lab[1], lab[2]);
    // atan2 answers from -180 to 180 degrees, so the negative half is moved up a turn: axes of 0
    // and -10 give -90, then 270.
    double hue = std::atan2(lab[2], lab[1]) * 180 / pi;
    if (hue < 0)
        hue += 360;
    // Only the hue is dropped for a near gray. The small chroma stays as computed, so converting
    // back moves the color by no more than that remnant.
    return {lab[0], chroma, chroma <= achromatic ? std::nan("") : hue};
}

// Their product is 8, the lightness at which Lab passes from its straight part to the cube.
constexpr double labKappa = 24389.0 / 27, labEpsilon = 216.0 / 24389;

Triple labToXyzD50(const Triple &lab)
{
    // f1 comes from lightness alone, and the two opponent axes shift f0 and f2 away from it. Lab
    // (100, 0, 0) makes all three 1, which the last line scales to the D50 white itself.
    const double f1 = (lab[0] + 16) / 116, f0 = lab[1] / 500 + f1, f2 = f1 - lab[2] / 200;
    const Triple xyz{std::pow(f0, 3) > labEpsilon ? std::pow(f0, 3) : (116 * f0 - 16) / labKappa,
                     lab[0] > labKappa * labEpsilon ? std::pow(f1, 3) : lab[0] / labKappa,
                     std::pow(f2, 3) > labEpsilon ? std::pow(f2, 3) : (116 * f2 - 16) / labKappa};
    return {xyz[0] * d50White[0], xyz[1] * d50White[1], xyz[2] * d50White[2]};
}

Triple xyzD50ToLab(const Triple &xyz)
{
    Triple f{};
    for (int i = 0; i < 3; ++i) {
        const double scaled = xyz[i] / d50White[i];
        // Cube root and line meet at labEpsilon, where both give 6/29, so there is no jump. White
        // scales to 1, 1, 1 and so to lightness 116 - 16 = 100 with both axes at 0.
        f[i] = scaled > labEpsilon ? std::cbrt(scaled) : (labKappa * scaled + 16) / 116;
    }
    return {116 * f[1] - 16, 500 * (f[0] - f[1]), 200 * (f[1] - f[2])};
}

Triple oklabToXyz(const Triple &oklab)
{
    return times(linearSrgbToXyz, LinearSrgbFromOklab(oklab));
}

Triple xyzToOklab(const Triple &xyz)
{
    return OklabFromLinearSrgb(times(xyzToLinearSrgb, xyz));
}

// HSL and HWB as CSS Color 4 converts them, from and to sRGB.
Triple hslToSrgb(const Triple &hsl)
{
    // fmod keeps the sign of its first operand, so a negative hue needs a turn added: -390 gives
    // -30, then 330. A hue of -360 ends as 360, which the second fmod below folds to the same
    // place as 0.
    const double hue = std::isnan(hsl[0]) ? 0 : std::fmod(hsl[0], 360) + (hsl[0] < 0 ? 360 : 0);
    // One curve serves all three channels, with n shifting it by thirds of the 12 steps of 30
    // degrees. For hue 0, saturation 1 and lightness 0.5, a is 0.5; k = 0 gives 1 for red, while k
    // = 8 and k = 4 give 0 for green and blue.
    const auto f = [&](double n) {
        const double k = std::fmod(n + hue / 30, 12);
        const double a = hsl[1] * std::min(hsl[2], 1 - hsl[2]);
        return hsl[2] - a * std::max(-1.0, std::min({k - 3, 9 - k, 1.0}));
    };
    return {f(0), f(8), f(4)};
}

Triple srgbToHsl(const Triple &rgb)
{
    const double max = std::max({rgb[0], rgb[1], rgb[2]}), min = std::min({rgb[0], rgb[1], rgb[2]});
    const double lightness = (min + max) / 2, d = max - min;
    double hue = std::nan(""), saturation = 0;
    if (d != 0) {
        // Channels beyond 0 to 1 can differ and still average 0 or 1, for example -0.2 and 0.2;
        // the divisor would then be zero.
        saturation = lightness == 0 || lightness == 1
                         ? 0
                         : (max - lightness) / std::min(lightness, 1 - lightness);
        // Hue is counted in sixths of a turn from the largest channel. Adding 6 keeps the red
        // sector positive: (1, 0, 0.5) gives -0.5 + 6 = 5.5, or 330 degrees.
        if (max == rgb[0])
            hue = (rgb[1] - rgb[2]) / d + (rgb[1] < rgb[2] ? 6 : 0);
        else if (max == rgb[1])
            hue = (rgb[2] - rgb[0]) / d + 2;
        else
            hue = (rgb[0] - rgb[1]) / d + 4;
        hue *= 60;
    }
    // Colors far outside sRGB can come out with a saturation below zero.
    if (saturation < 0) {
        // Half a turn with the opposite saturation names the same color, so this changes the
        // notation and not the result.
        hue += 180;
        saturation = -saturation;
    }
    // One subtraction is enough, as the hue is below 540 here. A gray's NaN fails the comparison
    // and passes through.
    if (hue >= 360)
        hue -= 360;
    return {hue, saturation, lightness};
}

Triple hwbToSrgb(const Triple &hwb)
{
    // Whiteness and blackness that fill the whole range leave no room for the hue, so only their
    // proportion counts: 0.75 and 0.75 give a gray of 0.5. The sum is at least 1 here, so the
    // division is sound.
    if (hwb[1] + hwb[2] >= 1) {
        const double gray = hwb[1] / (hwb[1] + hwb[2]);
        return {gray, gray, gray};
    }
    Triple rgb = hslToSrgb({hwb[0], 1, 0.5});
    // Squeezes the pure hue into the span from whiteness to 1 - blackness: with 0.2 and 0.3, a
    // channel of 1 becomes 0.7 and one of 0 becomes 0.2.
    for (double &channel : rgb)
        channel = channel * (1 - hwb[1] - hwb[2]) + hwb[1];
    return rgb;
}

Triple srgbToHwb(const Triple &rgb)
{
    const double white = std::min({rgb[0], rgb[1], rgb[2]});
    const double black = 1 - std::max({rgb[0], rgb[1], rgb[2]});
    // The sum is 1 - (max - min), so it reaches 1 when the channels are equal and there is no hue
    // to report.
    const double hue = white + black >= 1 ? std::nan("") : srgbToHsl(rgb)[0];
    return {hue, white, black};
}

// The spaces by family: each converts within its family without going through XYZ.
Triple toSrgb(ColorSpace space, const Triple &c)
{
    return space == ColorSpace::Hsl ? hslToSrgb(c) : space == ColorSpace::Hwb ? hwbToSrgb(c) : c;
}

Triple xyzD65(ColorSpace space, const Triple &c)
{
    switch (space) {
    case ColorSpace::Srgb:
    case ColorSpace::Hsl:
    case ColorSpace::Hwb:
        return times(linearSrgbToXyz, each(toSrgb(space, c), SrgbToLinear<double>));
    case ColorSpace::SrgbLinear:
        return times(linearSrgbToXyz, c);
    case ColorSpace::DisplayP3:
        return times(linearP3ToXyz, each(c, SrgbToLinear<double>));
    case ColorSpace::DisplayP3Linear:
        return times(linearP3ToXyz, c);
    case ColorSpace::A98Rgb:
        return times(linearA98ToXyz, each(c, a98ToLinear));
    case ColorSpace::ProphotoRgb:
        // Decode, then matrix to XYZ at D50, then adapt to D65: the innermost call runs first.
        return times(d50ToD65, times(linearProphotoToXyzD50, each(c, prophotoToLinear)));
    case ColorSpace::Rec2020:
        return times(linearRec2020ToXyz, each(c, rec2020ToLinear));
    case ColorSpace::XyzD50:
        return times(d50ToD65, c);
    case ColorSpace::XyzD65:
        return c;
    case ColorSpace::Lab:
        return times(d50ToD65, labToXyzD50(c));
    case ColorSpace::Lch:
        return times(d50ToD65, labToXyzD50(fromPolar(c)));
    case ColorSpace::Oklab:
        return oklabToXyz(c);
    case ColorSpace::Oklch:
        return oklabToXyz(fromPolar(c));
    }
    // Reached only by a value that is no enumerator. With no default label, compilers that check
    // switches can point out a space added without a case.
    return c;
}

// CSS Color 4's thresholds below which a chroma has no hue.
constexpr double lchAchromatic = 0.0015, oklchAchromatic = 0.000004;

Triple fromSrgb(ColorSpace space, const Triple &rgb)
{
    return space == ColorSpace::Hsl   ? srgbToHsl(rgb)
           : space == ColorSpace::Hwb ? srgbToHwb(rgb)
                                      : rgb;
}

Triple fromXyzD65(ColorSpace space, const Triple &xyz)
{
    switch (space) {
    case ColorSpace::Srgb:
    case ColorSpace::Hsl:
    case ColorSpace::Hwb:
        return fromSrgb(space, each(times(xyzToLinearSrgb, xyz), SrgbFromLinear));
    case ColorSpace::SrgbLinear:
        return times(xyzToLinearSrgb, xyz);
    case ColorSpace::DisplayP3:
        return each(times(xyzToLinearP3, xyz), SrgbFromLinear);
    case ColorSpace::DisplayP3Linear:
        return times(xyzToLinearP3, xyz);
    case ColorSpace::A98Rgb:
        return each(times(xyzToLinearA98, xyz), linearToA98);
    case ColorSpace::ProphotoRgb:
        return each(times(xyzD50ToLinearProphoto, times(d65ToD50, xyz)), linearToProphoto);
    case ColorSpace::Rec2020:
        return each(times(xyzToLinearRec2020, xyz), linearToRec2020);
    case ColorSpace::XyzD50:
        return times(d65ToD50, xyz);
    case ColorSpace::XyzD65:
        return xyz;
    case ColorSpace::Lab:
        return xyzD50ToLab(times(d65ToD50, xyz));
    case ColorSpace::Lch:
        // Each polar form needs its own threshold, since Lab's axes run on a scale of about a
        // hundred and OKLab's stay below 1.
        return toPolar(xyzD50ToLab(times(d65ToD50, xyz)), lchAchromatic);
    case ColorSpace::Oklab:
        return xyzToOklab(xyz);
    case ColorSpace::Oklch:
        return toPolar(xyzToOklab(xyz), oklchAchromatic);
    }
    return xyz;
}

bool isSrgbFamily(ColorSpace space)
{
    return space == ColorSpace::Srgb || space == ColorSpace::Hsl || space == ColorSpace::Hwb;
}
} // namespace

int HueIndex(ColorSpace space)
{
    // The answers follow the order in which the converters fill a triple: hue first for HSL and
    // HWB, last for LCH and OKLCH. A new polar space must be added here, or the default quietly
    // reports it as having no hue.
    switch (space) {
    case ColorSpace::Hsl:
    case ColorSpace::Hwb:
        return 0;
    case ColorSpace::Lch:
    case ColorSpace::Oklch:
        return 2;
    default:
        return -1;
    }
}

Triple ConvertColor(ColorSpace from, ColorSpace to, const Triple &coordinates)
{
    // Returns the input bit for bit, so a NaN hue survives and nothing is rounded.
    if (from == to)
        return coordinates;
    // HSL to HWB meets in encoded sRGB, which spares the transfer curve and two matrices along
    // with their rounding.
    if (isSrgbFamily(from) && isSrgbFamily(to))
        return fromSrgb(to, toSrgb(from, coordinates));
    if (from == ColorSpace::Lab && to == ColorSpace::Lch)
        return toPolar(coordinates, lchAchromatic);
    if (from == ColorSpace::Oklab && to == ColorSpace::Oklch)
        return toPolar(coordinates, oklchAchromatic);
    if ((from == ColorSpace::Lch && to == ColorSpace::Lab) ||
        (from == ColorSpace::Oklch && to == ColorSpace::Oklab))
        return fromPolar(coordinates);
    // LCH to OKLCH also comes this way, as the shortcuts above join each polar form only to its
    // own rectangular one.
    return fromXyzD65(to, xyzD65(from, coordinates));
}
