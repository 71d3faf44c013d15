/*
 * Parses one serialized color into sRGB channels and an alpha, in double precision throughout. The
 * text's function or color space name picks a route: most spaces are decoded to linear light,
 * carried to XYZ under the D65 white and then encoded as sRGB, while OKLab goes straight to linear
 * sRGB and HSL and HWB are computed in encoded sRGB. Colors defined under D50 must pass through
 * the adaptation before the last step. Channels stay unclipped until levelsOverWhite, the step
 * that limits them and applies the alpha.
 */
#pragma once

// Colors as CSS serializes them, converted to sRGB apart from the program's reader: the RGB spaces'
// matrices worked out from their primaries and white points (Rec. 2020 with the BT.1886 power
// curve that displays use), Bradford's adaptation, CIE Lab's
// formulas and OKLab's published matrices. The tests check what the reader makes of a color
// against the value published with it, read here.

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <array>
#include <cmath>
#include <numbers>
#include <optional>

namespace reference {

using Vector = std::array<double, 3>;
using Matrix = std::array<Vector, 3>;

inline Vector times(const Matrix &m, const Vector &v)
{
    Vector r{};
    for (int i = 0; i < 3; ++i)
        r[i] = m[i][0] * v[0] + m[i][1] * v[1] + m[i][2] * v[2];
    return r;
}

// The product applied to a vector performs b first and a second, so chains of these calls read
// from right to left.
inline Matrix times(const Matrix &a, const Matrix &b)
{
    Matrix r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j];
    return r;
}

// Divides the adjugate by the determinant, so m must not be singular.
inline Matrix inverse(const Matrix &m)
{
    const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                       m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                       m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    Matrix r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // Wrapping the indices around 3 gives each cofactor its sign without a separate
            // factor, and taking rows from j and columns from i does the transposing. For i = 0, j
            // = 1 the entry is (m[2][1] * m[0][2] - m[2][2] * m[0][1]) / det.
            const int a = (j + 1) % 3, b = (j + 2) % 3, c = (i + 1) % 3, d = (i + 2) % 3;
            r[i][j] = (m[a][c] * m[b][d] - m[a][d] * m[b][c]) / det;
        }
    return r;
}

// XYZ of a chromaticity scaled to Y = 1, so y must not be zero. For 0.3127, 0.3290 it gives about
// 0.9505, 1, 1.0891.
inline Vector whiteOf(double x, double y)
{
    return {x / y, 1, (1 - x - y) / y};
}

// The matrix from linear RGB to XYZ of primaries given by their chromaticities, with the white
// that full intensity of all three makes.
inline Matrix rgbToXyz(const std::array<std::array<double, 2>, 3> &primaries, const Vector &white)
{
    Matrix columns{};
    for (int j = 0; j < 3; ++j) {
        const auto [x, y] = primaries[j];
        columns[0][j] = x / y;
        columns[1][j] = 1;
        columns[2][j] = (1 - x - y) / y;
    }
    // Each column so far is a primary at Y = 1, which fixes its direction but not its strength.
    // Solving for the white finds how much of each primary makes it; without this scaling, RGB 1,
    // 1, 1 would not land on the white.
    const Vector scale = times(inverse(columns), white);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            columns[i][j] *= scale[j];
    return columns;
}

inline const Vector d65 = whiteOf(0.3127, 0.3290);
inline const Vector d50 = whiteOf(0.3457, 0.3585);

// Bradford's adaptation of XYZ from D50 to D65.
inline Matrix d50ToD65()
{
    const Matrix cone{
        {{0.8951, 0.2664, -0.1614}, {-0.7502, 1.7135, 0.0367}, {0.0389, -0.0685, 1.0296}}};
    // Both whites are expressed as cone responses, and their ratios become a diagonal scaling.
    // Going into cone space, scaling and coming back therefore takes the D50 white to the D65 one.
    const Vector from = times(cone, d50), to = times(cone, d65);
    Matrix scale{};
    for (int i = 0; i < 3; ++i)
        scale[i][i] = to[i] / from[i];
    return times(inverse(cone), times(scale, cone));
}

// Colors outside a space's gamut have negative channels, and std::pow gives NaN for a negative
// base with a fractional exponent. The power is taken of the magnitude and the sign put back.
inline double signedPower(double v, double e)
{
    return std::copysign(std::pow(std::abs(v), e), v);
}

inline double srgbDecode(double v)
{
    return std::abs(v) <= 0.04045 ? v / 12.92
                                  : std::copysign(std::pow((std::abs(v) + 0.055) / 1.055, 2.4), v);
}

// Inverse of srgbDecode, likewise mirrored around zero so that channels out of gamut survive. The
// linear segment near zero avoids the steep start of the power curve.
inline double srgbEncode(double v)
{
    return std::abs(v) <= 0.0031308
               ? v * 12.92
               : std::copysign(1.055 * std::pow(std::abs(v), 1 / 2.4) - 0.055, v);
}

// Expects XYZ relative to D65; D50 values have to go through d50ToD65 first. The matrix is built
// once, on the first call.
inline Vector xyzToSrgb(const Vector &xyz)
{
    static const Matrix toLinear =
        inverse(rgbToXyz({{{0.64, 0.33}, {0.30, 0.60}, {0.15, 0.06}}}, d65));
    Vector rgb = times(toLinear, xyz);
    for (double &c : rgb)
        c = srgbEncode(c);
    return rgb;
}

inline Vector labToXyz(double l, double a, double b)
{
    // kappa * epsilon is 8, the lightness at which the cube gives way to the straight line.
    const double kappa = 24389.0 / 27, epsilon = 216.0 / 24389;
    const double fy = (l + 16) / 116, fx = fy + a / 500, fz = fy - b / 200;
    const auto f = [&](double t) {
        return t * t * t > epsilon ? t * t * t : (116 * t - 16) / kappa;
    };
    const Vector xyz{f(fx) * d50[0], (l > kappa * epsilon ? fy * fy * fy : l / kappa),
                     f(fz) * d50[2]};
    // Lab is defined here against D50, so the result is adapted and callers get D65 values.
    // Lightness 100 with a and b at 0 comes out as the D65 white.
    return times(d50ToD65(), xyz);
}

// OKLab to linear sRGB with Björn Ottosson's published matrices.
inline Vector oklabToLinearSrgb(double l, double a, double b)
{
    const double lr = l + 0.3963377774 * a + 0.2158037573 * b;
    const double mr = l - 0.1055613458 * a - 0.0638541728 * b;
    const double sr = l - 0.0894841775 * a - 1.2914855480 * b;
    const double L = lr * lr * lr, M = mr * mr * mr, S = sr * sr * sr;
    return {4.0767416621 * L - 3.3077115913 * M + 0.2309699292 * S,
            -1.2684380046 * L + 2.6097574011 * M - 0.3413193965 * S,
            -0.0041960863 * L - 0.7034186147 * M + 1.7076147010 * S};
}

// Takes the hue in degrees, and saturation and lightness as fractions of 1. Hue 120, saturation 1,
// lightness 0.5 gives c = 1, x = 0, m = 0 and sector 2, hence 0, 1, 0.
inline Vector hslToSrgb(double h, double s, double l)
{
    // std::fmod keeps the sign of its argument, so one pass is not enough: -30 becomes 330 by the
    // addition, and 370 becomes 10, then 370, then 10 again.
    h = std::fmod(std::fmod(h, 360) + 360, 360);
    const double c = (1 - std::abs(2 * l - 1)) * s,
                 x = c * (1 - std::abs(std::fmod(h / 60, 2) - 1));
    const double m = l - c / 2;
    const int sector = int(h / 60) % 6;
    const std::array<Vector, 6> sectors{
        {{c, x, 0}, {x, c, 0}, {0, c, x}, {0, x, c}, {x, 0, c}, {c, 0, x}}};
    Vector rgb = sectors[sector];
    for (double &v : rgb)
        v += m;
    return rgb;
}

// The channels are gamma-encoded with 0 to 1 as the sRGB range, and may lie outside it. An alpha
// that is not given means opaque.
struct Color
{
    Vector srgb; // not clipped
    double alpha = 1;
};

// A color as CSS serializes a computed one: "rgb(r, g, b)", "rgba(r, g, b, a)", "color(space a b
// c / alpha)", "lab()", "lch()", "oklab()", "oklch()", "hsl()", "hwb()"; "none" is zero.
inline std::optional<Color> read(const QString &serialized)
{
    static const QRegularExpression form(u"^([a-z0-9-]+)\\((.*)\\)$"_qs);
    const auto match = form.match(serialized.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    QString name = match.captured(1);
    QString inside = match.captured(2);
    // Turning commas into blanks lets the comma form and the blank-separated form share one split;
    // the empty words this leaves are skipped.
    inside.replace(u',', u' ');
    QStringList alphaSplit = inside.split(u'/');
    QStringList words = alphaSplit.front().split(u' ', Qt::SkipEmptyParts);
    // The space's name is the first word inside color(), and taking it out leaves three channels
    // and lets the chain below choose by name alone.
    if (name == u"color") {
        name = words.takeFirst();
    }
    // rgba() gives its alpha as a fourth word rather than after a slash. Moving it to alphaSplit
    // puts it where the slash form's alpha already is.
    if (words.size() == 4 && name == u"rgba")
        alphaSplit << words.takeLast();
    const auto number = [](const QString &word) {
        if (word == u"none")
            return 0.0;
        QString w = word;
        w.remove(u'%').remove(u"deg"_qs);
        return w.toDouble();
    };
    if (words.size() != 3)
        return std::nullopt;
    // The numbers keep the scale they were written in, and each branch below converts its own: rgb
    // from 255, hsl and hwb from percentages, hue angles from degrees.
    const Vector v{number(words[0]), number(words[1]), number(words[2])};
    Color color;
    if (alphaSplit.size() > 1)
        color.alpha = std::clamp(number(alphaSplit.back().trimmed()), 0.0, 1.0);
    const auto rgbSpace = [&](const std::array<std::array<double, 2>, 3> &primaries,
                              const Vector &white, double (*decode)(double)) {
        Vector linear = v;
        for (double &c : linear)
            c = decode(c);
        Vector xyz = times(rgbToXyz(primaries, white), linear);
        // The exact comparison works because callers pass the d50 and d65 constants themselves.
        if (white == d50)
            xyz = times(d50ToD65(), xyz);
        return xyzToSrgb(xyz);
    };
    const auto identity = [](double c) { return c; };
    const std::array<std::array<double, 2>, 3> srgbPrimaries{
        {{0.64, 0.33}, {0.30, 0.60}, {0.15, 0.06}}};
    const std::array<std::array<double, 2>, 3> p3Primaries{
        {{0.680, 0.320}, {0.265, 0.690}, {0.150, 0.060}}};
    const double pi = std::numbers::pi;
    if (name == u"rgb" || name == u"rgba")
        color.srgb = {v[0] / 255, v[1] / 255, v[2] / 255};
    else if (name == u"srgb")
        color.srgb = v;
    else if (name == u"srgb-linear")
        color.srgb = rgbSpace(srgbPrimaries, d65, +identity);
    else if (name == u"display-p3")
        color.srgb = rgbSpace(p3Primaries, d65, srgbDecode);
    else if (name == u"display-p3-linear")
        color.srgb = rgbSpace(p3Primaries, d65, +identity);
    else if (name == u"a98-rgb")
        color.srgb = rgbSpace({{{0.64, 0.33}, {0.21, 0.71}, {0.15, 0.06}}}, d65,
                              [](double c) { return signedPower(c, 563.0 / 256); });
    else if (name == u"prophoto-rgb")
        color.srgb = rgbSpace(
            {{{0.734699, 0.265301}, {0.159597, 0.840403}, {0.036598, 0.000105}}}, d50,
            [](double c) { return std::abs(c) <= 16.0 / 512 ? c / 16 : signedPower(c, 1.8); });
    else if (name == u"rec2020")
        color.srgb =
            rgbSpace({{{0.708, 0.292}, {0.170, 0.797}, {0.131, 0.046}}}, d65, [](double c) {
                // BT.2020's camera curve, inverted: a line below 4.5 beta, a power of 1 / 0.45
                // above.
                const double alpha = 1.09929682680944, beta = 0.018053968510807;
                return std::abs(c) < 4.5 * beta
                           ? c / 4.5
                           : std::copysign(std::pow((std::abs(c) + alpha - 1) / alpha, 1 / 0.45),
                                           c);
            });
    else if (name == u"xyz" || name == u"xyz-d65")
        color.srgb = xyzToSrgb(v);
    else if (name == u"xyz-d50")
        color.srgb = xyzToSrgb(times(d50ToD65(), v));
    else if (name == u"lab")
        color.srgb = xyzToSrgb(labToXyz(v[0], v[1], v[2]));
    else if (name == u"lch")
        color.srgb = xyzToSrgb(
            labToXyz(v[0], v[1] * std::cos(v[2] * pi / 180), v[1] * std::sin(v[2] * pi / 180)));
    else if (name == u"oklab" || name == u"oklch") {
        const double a = name == u"oklab" ? v[1] : v[1] * std::cos(v[2] * pi / 180);
        const double b = name == u"oklab" ? v[2] : v[1] * std::sin(v[2] * pi / 180);
        // This route yields linear sRGB without passing through XYZ, so only the encoding remains
        // to be done.
        Vector linear = oklabToLinearSrgb(v[0], a, b);
        for (double &c : linear)
            c = srgbEncode(c);
        color.srgb = linear;
    } else if (name == u"hsl")
        color.srgb = hslToSrgb(v[0], v[1] / 100, v[2] / 100);
    else if (name == u"hwb") {
        const double w = v[1] / 100, k = v[2] / 100;
        // Whiteness and blackness that fill the whole leave no room for the hue, and their ratio
        // sets a gray: 60% and 60% give 0.5. Otherwise the pure hue is squeezed between w and 1 -
        // k.
        if (w + k >= 1)
            color.srgb = {w / (w + k), w / (w + k), w / (w + k)};
        else {
            color.srgb = hslToSrgb(v[0], 1, 0.5);
            for (double &c : color.srgb)
                c = c * (1 - w - k) + w;
        }
    } else
        return std::nullopt;
    return color;
}

// The levels, 0 to 255 and not rounded, that a color painted over white shows.
inline Vector levelsOverWhite(const Color &color)
{
    // Painting happens on encoded channels, after clipping. Black at alpha 0.5 gives 127.5, and
    // alpha 0 gives 255 whatever the color.
    Vector levels{};
    for (int i = 0; i < 3; ++i)
        levels[i] = (std::clamp(color.srgb[i], 0.0, 1.0) * color.alpha + 1 - color.alpha) * 255;
    return levels;
}

} // namespace reference
