#pragma once

// Exact fractions for the arithmetic of colors written as decimals: a percentage or a hue is
// worked out without rounding, so that a channel that is exactly half way between two levels is
// known to be, and rounds up.

#include <QString>

#include <compare>
#include <cstdint>
#include <gmpxx.h>
#include <optional>
#include <vector>

// An exact fraction, on GMP's whole numbers of any size, always in lowest terms.
class Rational
{
public:
    Rational(std::int64_t whole = 0) : m_value(static_cast<long>(whole)) {}
    // numerator / denominator, the denominator not zero.
    static Rational fraction(std::int64_t numerator, std::int64_t denominator)
    {
        mpq_class value(static_cast<long>(numerator), static_cast<long>(denominator));
        value.canonicalize();
        return Rational(std::move(value));
    }
    // digits × 10^exponent, or nothing for more digits than are worth holding.
    static std::optional<Rational> fromDecimal(bool negative, const QString &digits,
                                               qint64 exponent);
    // A finite double, which is a fraction with a power of two below it.
    static std::optional<Rational> fromDouble(double value);

    friend Rational operator+(const Rational &a, const Rational &b)
    {
        return Rational(mpq_class(a.m_value + b.m_value));
    }
    friend Rational operator-(const Rational &a, const Rational &b)
    {
        return Rational(mpq_class(a.m_value - b.m_value));
    }
    friend Rational operator*(const Rational &a, const Rational &b)
    {
        return Rational(mpq_class(a.m_value * b.m_value));
    }
    // b is not zero.
    friend Rational operator/(const Rational &a, const Rational &b)
    {
        return Rational(mpq_class(a.m_value / b.m_value));
    }
    friend std::strong_ordering operator<=>(const Rational &a, const Rational &b)
    {
        const int order = cmp(a.m_value, b.m_value);
        return order < 0   ? std::strong_ordering::less
               : order > 0 ? std::strong_ordering::greater
                           : std::strong_ordering::equal;
    }
    friend bool operator==(const Rational &a, const Rational &b) { return a.m_value == b.m_value; }

    // The greatest whole number not above it.
    Rational floor() const;
    // The nearest whole number, halves up, for one known to fit in 64 bits.
    std::int64_t roundHalfUp() const;
    // The value as a double, to within a unit in its last place.
    double toDouble() const { return m_value.get_d(); }

private:
    explicit Rational(mpq_class value) : m_value(std::move(value)) {}
    mpq_class m_value;
};

// A decimal number as CSS writes it, "-1.5", ".5e2", "+12e-3": its significant digits and the
// power of ten that scales them, so that it compares exactly with a whole number, and its value
// as a double.
struct Decimal
{
    bool negative = false;
    QString digits; // without leading or trailing zeros; empty for zero
    qint64 exponent = 0;
    double value = 0;

    // A number written as CSS writes one: a sign, digits with a point, an exponent.
    static Decimal read(QStringView written);
    // Only its nearest double, without reading its digits apart.
    static double valueOf(QStringView written);
    // Whether it is below, at or above a positive whole number, digit by digit: a double would
    // take 0.99999999999999999 for 1.
    int compareWith(QStringView whole) const;
    // The nearest double, infinite for one beyond the doubles.
    double toDouble() const;
    // Its exact value, or nothing for more digits than are worth holding.
    std::optional<Rational> exactly() const
    {
        return Rational::fromDecimal(negative, digits, exponent);
    }
};
