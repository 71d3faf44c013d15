/*
 * Turns colors into OKLab and brings a color of any listed space into sRGB. Each conversion meets
 * at XYZ with a D65 white: xyzD65 leads there from the given space, and a matrix and the sRGB
 * curve lead on to the channels. SrgbInGamut returns at once when those channels fit, and
 * otherwise searches in OKLCh for a chroma that does. The functions share only constant tables and
 * keep nothing between calls. A Triple does not tell its space, so callers must keep track of it.
 */
#include "colorspaces.h"

#include <algorithm>
#include <cmath>

namespace {
Triple times(const double (&matrix)[3][3], const Triple &v)
{
    Triple result{};
    for (int i = 0; i < 3; ++i)
        result[i] = matrix[i][0] * v[0] + matrix[i][1] * v[1] + matrix[i][2] * v[2];
    return result;
}
} // namespace

Triple ConeRoots(const Triple &linearSrgb)
{
    // The cube root, unlike std::pow with a fractional exponent, is defined for negative numbers,
    // so a color outside the sRGB gamut still gets real roots.
    Triple cones = times(LinearSrgbToCones, linearSrgb);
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

namespace {
constexpr double pi = 3.14159265358979323846;

// CSS Color 4's own matrices, from its sample code.
constexpr double linearSrgbToXyz[3][3] = {
    {0.41239079926595934, 0.357584339383878, 0.1804807884018343},
    {0.21263900587151027, 0.715168678767756, 0.07219231536073371},
    {0.01933081871559182, 0.11919477979462598, 0.9505321522496607}};
constexpr double xyzToLinearSrgb[3][3] = {
    {3.2409699419045226, -1.537383177570094, -0.4986107602930034},
    {-0.9692436362808796, 1.8759675015077202, 0.04155505740717559},
    {0.05563007969699366, -0.20397695888897652, 1.0569715142428786}};
constexpr double linearP3ToXyz[3][3] = {
    {0.4865709486482162, 0.26566769316909306, 0.1982172852343625},
    {0.2289745640697488, 0.6917385218365064, 0.079286914093745},
    {0.0, 0.04511338185890264, 1.043944368900976}};
// This one leads to XYZ under a D50 white, unlike the other RGB matrices here, so its result must
// go through d50ToD65 as well.
constexpr double linearProphotoToXyzD50[3][3] = {
    {0.7977604896723027, 0.13518583717574031, 0.0313493495815248},
    {0.2880711282292934, 0.7118432178101014, 0.00008565396060525902},
    {0.0, 0.0, 0.8251046025104601}};
constexpr double linearA98ToXyz[3][3] = {
    {0.5766690429101305, 0.1855582379065463, 0.1882286462349947},
    {0.29734497525053605, 0.6273635662554661, 0.07529145849399788},
    {0.02703136138641234, 0.07068885253582723, 0.9913375368376388}};
constexpr double linearRec2020ToXyz[3][3] = {
    {0.6369580483012914, 0.14461690358620832, 0.1688809751641721},
    {0.2627002120112671, 0.6779980715188708, 0.05930171646986196},
    {0.0, 0.028072693049087428, 1.060985057710791}};
constexpr double d50ToD65[3][3] = {
    {0.9554734527042182, -0.023098536874261423, 0.0632593086610217},
    {-0.028369706963208136, 1.0099954580058226, 0.021041398966943008},
    {0.012314001688319899, -0.020507696433477912, 1.3303659366080753}};
constexpr double xyzToLms[3][3] = {{0.8190224432164319, 0.3619062562801221, -0.12887378261216414},
                                   {0.0329836671980271, 0.9292868468965546, 0.03614466816999844},
                                   {0.048177199566046255, 0.26423952494422764, 0.6335478258136937}};
constexpr double lmsToXyz[3][3] = {{1.2268798733741557, -0.5578149965554813, 0.28139105017721583},
                                   {-0.04057576262431372, 1.1122868293970594, -0.07171106666151701},
                                   {-0.07637294974672142, -0.4214933239627914, 1.5869240244272418}};
constexpr double oklabToLms[3][3] = {
    {0.99999999845051981432, 0.39633779217376785678, 0.21580375806075880339},
    {1.0000000088817607767, -0.1055613423236563494, -0.063854174771705903402},
    {1.0000000546724109177, -0.089484182094965759684, -1.2914855378640917399}};
// The white's chromaticity, x 0.3457 and y 0.3585, scaled to Y = 1: about 0.9643, 1 and 0.8251.
const Triple d50White{0.3457 / 0.3585, 1.0, (1.0 - 0.3457 - 0.3585) / 0.3585};

// The sRGB transfer curve and its inverse, extended to negative values by reflection.
double srgbToLinear(double value)
{
    const double magnitude = std::abs(value);
    if (magnitude <= 0.04045)
        return value / 12.92;
    // A negative base with a fractional exponent would give NaN, so the power is taken of the
    // magnitude and the sign put back: 0.5 gives about 0.214, and -0.5 about -0.214.
    return std::copysign(std::pow((magnitude + 0.055) / 1.055, 2.4), value);
}

double linearToSrgb(double value)
{
    const double magnitude = std::abs(value);
    // The limit matches the one in srgbToLinear: 12.92 times 0.0031308 is about 0.04045.
    if (magnitude <= 0.0031308)
        return 12.92 * value;
    return std::copysign(1.055 * std::pow(magnitude, 1 / 2.4) - 0.055, value);
}

Triple each(const Triple &v, double (*f)(double))
{
    return {f(v[0]), f(v[1]), f(v[2])};
}

// Lightness, chroma and a hue in degrees become lightness and two axes: (0.7, 0.1, 90) gives about
// (0.7, 0, 0.1). Any turn of the hue will do, negative ones included.
Triple fromPolar(const Triple &lch)
{
    const double hue = lch[2] * pi / 180;
    return {lch[0], lch[1] * std::cos(hue), lch[1] * std::sin(hue)};
}

Triple labToXyzD50(const Triple &lab)
{
    // kappa * epsilon is 8, the lightness up to which Y follows a straight line instead of a cube.
    // Lightness 50 lies above it: f1 is 66 / 116, about 0.569, and its cube gives Y of about
    // 0.184.
    constexpr double kappa = 24389.0 / 27, epsilon = 216.0 / 24389;
    const double f1 = (lab[0] + 16) / 116, f0 = lab[1] / 500 + f1, f2 = f1 - lab[2] / 200;
    const Triple xyz{std::pow(f0, 3) > epsilon ? std::pow(f0, 3) : (116 * f0 - 16) / kappa,
                     lab[0] > kappa * epsilon ? std::pow(f1, 3) : lab[0] / kappa,
                     std::pow(f2, 3) > epsilon ? std::pow(f2, 3) : (116 * f2 - 16) / kappa};
    return {xyz[0] * d50White[0], xyz[1] * d50White[1], xyz[2] * d50White[2]};
}

Triple oklabToXyz(const Triple &oklab)
{
    Triple lms = times(oklabToLms, oklab);
    for (double &c : lms)
        c = c * c * c;
    return times(lmsToXyz, lms);
}

Triple xyzToOklab(const Triple &xyz)
{
    Triple lms = times(xyzToLms, xyz);
    for (double &c : lms)
        c = std::cbrt(c);
    return times(ConeRootsToOklab, lms);
}

Triple xyzD65(ColorSpace space, const Triple &c)
{
    // Makes a plain power curve that keeps the sign of its argument, for spaces whose channels may
    // be negative.
    const auto power = [](double exponent) {
        return [exponent](double value) {
            return std::copysign(std::pow(std::abs(value), exponent), value);
        };
    };
    // Each case first undoes the space's own curve or polar form, then applies its matrix. The
    // spaces with a D50 white need d50ToD65 as the last step, or their whites would come out
    // tinted.
    switch (space) {
    case ColorSpace::Srgb:
        return times(linearSrgbToXyz, each(c, srgbToLinear));
    case ColorSpace::SrgbLinear:
        return times(linearSrgbToXyz, c);
    case ColorSpace::DisplayP3:
        // Display P3 shares the sRGB curve and differs only in its matrix.
        return times(linearP3ToXyz, each(c, srgbToLinear));
    case ColorSpace::A98Rgb: {
        const auto f = power(563.0 / 256);
        return times(linearA98ToXyz, {f(c[0]), f(c[1]), f(c[2])});
    }
    case ColorSpace::ProphotoRgb: {
        Triple linear{};
        for (int i = 0; i < 3; ++i)
            linear[i] = std::abs(c[i]) <= 16.0 / 512 ? c[i] / 16 : power(1.8)(c[i]);
        return times(d50ToD65, times(linearProphotoToXyzD50, linear));
    }
    case ColorSpace::Rec2020: {
        constexpr double alpha = 1.09929682680944, beta = 0.018053968510807;
        Triple linear{};
        for (int i = 0; i < 3; ++i)
            linear[i] =
                std::abs(c[i]) < beta * 4.5
                    ? c[i] / 4.5
                    : std::copysign(std::pow((std::abs(c[i]) + alpha - 1) / alpha, 1 / 0.45), c[i]);
        return times(linearRec2020ToXyz, linear);
    }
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
    // Reached only by a value that is none of the enumerators.
    return c;
}

Triple clip(const Triple &srgb)
{
    return {std::clamp(srgb[0], 0.0, 1.0), std::clamp(srgb[1], 0.0, 1.0),
            std::clamp(srgb[2], 0.0, 1.0)};
}

// The channels are not clipped, so that inGamut can tell from them whether the color fits.
Triple srgbOfOklch(const Triple &oklch)
{
    return each(times(xyzToLinearSrgb, oklabToXyz(fromPolar(oklch))), linearToSrgb);
}

// The plain distance in OKLab between an encoded sRGB color and an OKLCh one. Both are Triples, so
// swapped arguments would compile and give a wrong distance.
double deltaEOK(const Triple &srgbA, const Triple &oklchB)
{
    const Triple a = xyzToOklab(times(linearSrgbToXyz, each(srgbA, srgbToLinear)));
    const Triple b = fromPolar(oklchB);
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                     (a[2] - b[2]) * (a[2] - b[2]));
}

bool isFinite(const Triple &v)
{
    return std::all_of(v.begin(), v.end(), [](double c) { return std::isfinite(c); });
}

bool inGamut(const Triple &srgb)
{
    // Rounding on the way through the matrices can put a channel of a fitting color just past 0 or
    // 1, so a result accepted here may still need clip.
    constexpr double slack = 1e-6;
    return std::all_of(srgb.begin(), srgb.end(),
                       [](double c) { return c >= -slack && c <= 1 + slack; });
}
} // namespace

Triple SrgbInGamut(ColorSpace space, const Triple &coordinates)
{
    const Triple xyz = xyzD65(space, coordinates);
    const Triple srgb = each(times(xyzToLinearSrgb, xyz), linearToSrgb);
    // Finite channels mean finite XYZ, and so a finite chroma for the search below.
    if (!isFinite(srgb))
        return srgb;
    if (inGamut(srgb))
        return clip(srgb);
    // CSS Color 4's gamut mapping, a binary search on OKLCh chroma.
    const Triple oklab = xyzToOklab(xyz);
    // In degrees, as fromPolar expects. The hue and lightness stay fixed from here on; only the
    // chroma changes.
    const double hue = std::atan2(oklab[2], oklab[1]) * 180 / pi;
    Triple current{oklab[0], std::hypot(oklab[1], oklab[2]), hue};
    if (current[0] >= 1)
        return {1, 1, 1};
    if (current[0] <= 0)
        return {0, 0, 0};
    constexpr double jnd = 0.02, epsilon = 0.0001;
    // When clipping at full chroma already goes unnoticed, no chroma needs to be given up.
    Triple clipped = clip(srgbOfOklch(current));
    if (deltaEOK(clipped, current) < jnd)
        return clipped;
    // The search keeps minimum at a chroma that fits or clips closely enough, and maximum at one
    // that clips too far. It starts from 0, a gray, and halves the interval at each step: a chroma
    // of 0.4 takes at most 12 steps to get within epsilon.
    double minimum = 0, maximum = current[1];
    bool minimumInGamut = true;
    while (maximum - minimum > epsilon) {
        current[1] = (minimum + maximum) / 2;
        const Triple candidate = srgbOfOklch(current);
        // A fitting candidate just raises the minimum. Once a minimum outside the gamut has been
        // accepted, higher chromas are no longer tested for fitting, and the difference alone
        // decides.
        if (minimumInGamut && inGamut(candidate)) {
            minimum = current[1];
            continue;
        }
        clipped = clip(candidate);
        const double e = deltaEOK(clipped, current);
        if (e < jnd) {
            // A difference from just above 0.0199 up to 0.02 is close enough to the limit to end
            // the search early.
            if (jnd - e < epsilon)
                return clipped;
            minimumInGamut = false;
            minimum = current[1];
        } else {
            maximum = current[1];
        }
    }
    // Set only from clip, so its channels lie within 0 to 1 even when the last step took a fitting
    // candidate without clipping it.
    return clipped;
}
