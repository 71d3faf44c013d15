#pragma once

// Exact fractions for the arithmetic of colors written as decimals: a percentage or a hue is
// worked out without rounding, so that a channel that is exactly half way between two levels is
// known to be, and rounds up.

#include <QString>

#include <algorithm>
#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <vector>

// The 32-bit limbs of a whole number, least significant first: up to four are held in place, so
// that the numbers of colors, nearly all small, are made without the heap.
class Limbs
{
public:
    Limbs() = default;
    Limbs(std::size_t count, std::uint32_t value) { assign(count, value); }

    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    std::uint32_t &operator[](std::size_t i) { return data()[i]; }
    std::uint32_t operator[](std::size_t i) const { return data()[i]; }
    std::uint32_t back() const { return data()[m_size - 1]; }
    std::uint32_t &back() { return data()[m_size - 1]; }
    void pop_back() { --m_size; }
    void push_back(std::uint32_t value)
    {
        reserve(m_size + 1);
        data()[m_size++] = value;
    }
    void assign(std::size_t count, std::uint32_t value)
    {
        m_size = 0;
        reserve(count);
        std::fill_n(data(), count, value);
        m_size = count;
    }
    friend bool operator==(const Limbs &a, const Limbs &b)
    {
        return std::equal(a.data(), a.data() + a.m_size, b.data(), b.data() + b.m_size);
    }

private:
    std::uint32_t *data() { return m_heap.empty() ? m_inline.data() : m_heap.data(); }
    const std::uint32_t *data() const { return m_heap.empty() ? m_inline.data() : m_heap.data(); }
    void reserve(std::size_t count)
    {
        if (count <= m_inline.size() || count <= m_heap.size())
            return;
        std::vector<std::uint32_t> grown(std::max(count, 2 * m_heap.size()), 0);
        std::copy_n(data(), m_size, grown.data());
        m_heap = std::move(grown);
    }

    std::array<std::uint32_t, 4> m_inline{};
    std::vector<std::uint32_t> m_heap;
    std::size_t m_size = 0;
};

// A whole number of any size.
class BigInteger
{
public:
    BigInteger(std::int64_t value = 0);
    static BigInteger powerOfTwo(int exponent);

    friend BigInteger operator+(const BigInteger &a, const BigInteger &b);
    friend BigInteger operator-(const BigInteger &a, const BigInteger &b);
    friend BigInteger operator*(const BigInteger &a, const BigInteger &b);
    BigInteger operator-() const;
    friend std::strong_ordering operator<=>(const BigInteger &a, const BigInteger &b);
    friend bool operator==(const BigInteger &a, const BigInteger &b) = default;

    bool isNegative() const { return m_negative; }
    int bitLength() const;
    // The value, for one known to fit.
    std::int64_t toInt64() const;
    // The value divided by 2^bits, from its top 64 bits, as a long double.
    long double scaledDown(int bits) const;

private:
    bool m_negative = false;
    Limbs m_limbs; // no zero at the top
};

class Rational
{
public:
    Rational(std::int64_t whole = 0) : m_numerator(whole) {}
    // numerator / denominator, the denominator above zero.
    static Rational fraction(std::int64_t numerator, std::int64_t denominator)
    {
        return Rational(BigInteger(numerator), BigInteger(denominator));
    }
    static Rational whole(BigInteger value) { return Rational(std::move(value), 1); }
    // digits × 10^exponent, or nothing for more digits than are worth holding.
    static std::optional<Rational> fromDecimal(bool negative, const QString &digits,
                                               qint64 exponent);
    // A finite double, which is a fraction with a power of two below it.
    static std::optional<Rational> fromDouble(double value);

    friend Rational operator+(const Rational &a, const Rational &b);
    friend Rational operator-(const Rational &a, const Rational &b);
    friend Rational operator*(const Rational &a, const Rational &b);
    // b is not zero.
    friend Rational operator/(const Rational &a, const Rational &b);
    friend std::strong_ordering operator<=>(const Rational &a, const Rational &b);
    friend bool operator==(const Rational &a, const Rational &b) { return (a <=> b) == 0; }

    // The greatest whole number not above it.
    BigInteger floor() const;
    // The nearest whole number, halves up.
    BigInteger roundHalfUp() const { return (*this + Rational(1) / Rational(2)).floor(); }
    // The value as a double, to within a unit in its last place.
    double toDouble() const;

private:
    Rational(BigInteger numerator, BigInteger denominator);
    BigInteger m_numerator;
    BigInteger m_denominator = 1; // above zero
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
