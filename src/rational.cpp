/*
 * Does exact arithmetic on whole numbers of any size, builds fractions on it, and reads decimal
 * text into digits and a power of ten. The functions on magnitudes know no sign; BigInteger adds
 * one and relies on two rules that its operations keep: no zero limb at the top, and a zero that
 * has no limbs and is not negative. Rational keeps its sign in the numerator and does not reduce
 * to lowest terms, so numbers grow with each operation. Decimal holds text stripped of outer
 * zeros, from which it makes a double, compares digits, or goes on to an exact Rational.
 */
#include "rational.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace {

// Restores the form that comparison, equality and bitLength count on; a zero ends with no limbs.
void trim(Limbs &limbs)
{
    while (!limbs.empty() && limbs.back() == 0)
        limbs.pop_back();
}

int compareMagnitudes(const Limbs &a, const Limbs &b)
{
    // The number of limbs decides only because both are trimmed: a zero limb on top would make a
    // small number look larger.
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    for (std::size_t i = a.size(); i-- > 0;)
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
    return 0;
}

Limbs addMagnitudes(const Limbs &a, const Limbs &b)
{
    // One limb more than the longer number, for the last carry: 4294967295 + 1 gives the limbs 0
    // and 1.
    Limbs sum(std::max(a.size(), b.size()) + 1, 0);
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < sum.size(); ++i) {
        // The cast makes the sum 64 bits wide; in 32 bits the carry would be lost.
        carry += (i < a.size() ? a[i] : 0) + std::uint64_t(i < b.size() ? b[i] : 0);
        sum[i] = std::uint32_t(carry);
        carry >>= 32;
    }
    trim(sum);
    return sum;
}

// a − b, where a is at least b.
Limbs subtractMagnitudes(const Limbs &a, const Limbs &b)
{
    Limbs difference(a.size(), 0);
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        std::int64_t value = std::int64_t(a[i]) - (i < b.size() ? b[i] : 0) - borrow;
        borrow = value < 0;
        // A limb that falls below zero borrows 2^32 from the next one: for 2^32 − 1 the low limb
        // is 0 − 1, which becomes 4294967295, and the upper limb 1 − 0 − 1 becomes 0 and is
        // trimmed.
        if (value < 0)
            value += std::int64_t(1) << 32;
        difference[i] = std::uint32_t(value);
    }
    trim(difference);
    return difference;
}

Limbs multiplyMagnitudes(const Limbs &a, const Limbs &b)
{
    if (a.empty() || b.empty())
        return {};
    Limbs product(a.size() + b.size(), 0);
    for (std::size_t i = 0; i < a.size(); ++i) {
        std::uint64_t carry = 0;
        for (std::size_t j = 0; j < b.size(); ++j) {
            // This cannot overflow: the largest product plus the largest limb already there and
            // the largest carry is (2^32 − 1)² + 2 × (2^32 − 1), which is exactly 2^64 − 1.
            carry += std::uint64_t(a[i]) * b[j] + product[i + j];
            product[i + j] = std::uint32_t(carry);
            carry >>= 32;
        }
        // No earlier row has reached this limb, so it is set rather than added to.
        product[i + b.size()] = std::uint32_t(carry);
    }
    trim(product);
    return product;
}
} // namespace

BigInteger::BigInteger(std::int64_t value) : m_negative(value < 0)
{
    // Negated as unsigned, since the lowest 64-bit value has no positive counterpart among signed
    // ones.
    std::uint64_t magnitude = value < 0 ? 0 - std::uint64_t(value) : std::uint64_t(value);
    while (magnitude != 0) {
        m_limbs.push_back(std::uint32_t(magnitude));
        magnitude >>= 32;
    }
}

// The exponent must not be negative. For 40 there are two limbs, 0 and 2^8.
BigInteger BigInteger::powerOfTwo(int exponent)
{
    BigInteger power;
    power.m_limbs.assign(std::size_t(exponent / 32 + 1), 0);
    power.m_limbs.back() = std::uint32_t(1) << (exponent % 32);
    return power;
}

BigInteger operator+(const BigInteger &a, const BigInteger &b)
{
    BigInteger sum;
    if (a.m_negative == b.m_negative) {
        sum.m_limbs = addMagnitudes(a.m_limbs, b.m_limbs);
        sum.m_negative = a.m_negative;
    } else if (compareMagnitudes(a.m_limbs, b.m_limbs) >= 0) {
        sum.m_limbs = subtractMagnitudes(a.m_limbs, b.m_limbs);
        sum.m_negative = a.m_negative;
    } else {
        sum.m_limbs = subtractMagnitudes(b.m_limbs, a.m_limbs);
        sum.m_negative = b.m_negative;
    }
    // −5 + 5 arrives here with a minus sign; left on, it would make this zero unequal to, and less
    // than, any other.
    if (sum.m_limbs.empty())
        sum.m_negative = false;
    return sum;
}

BigInteger BigInteger::operator-() const
{
    BigInteger negated = *this;
    negated.m_negative = !m_limbs.empty() && !m_negative;
    return negated;
}

BigInteger operator-(const BigInteger &a, const BigInteger &b)
{
    return a + -b;
}

BigInteger operator*(const BigInteger &a, const BigInteger &b)
{
    BigInteger product;
    product.m_limbs = multiplyMagnitudes(a.m_limbs, b.m_limbs);
    product.m_negative = !product.m_limbs.empty() && a.m_negative != b.m_negative;
    return product;
}

std::strong_ordering operator<=>(const BigInteger &a, const BigInteger &b)
{
    // Unlike signs settle the order without a look at the limbs, because zero is not negative.
    if (a.m_negative != b.m_negative)
        return a.m_negative ? std::strong_ordering::less : std::strong_ordering::greater;
    const int magnitude = compareMagnitudes(a.m_limbs, b.m_limbs);
    const int order = a.m_negative ? -magnitude : magnitude;
    return order <=> 0;
}

// Counts the bits of the magnitude, whatever the sign: 3 for 5 and for −5, 0 for zero.
int BigInteger::bitLength() const
{
    if (m_limbs.empty())
        return 0;
    int bits = int(m_limbs.size() - 1) * 32;
    for (std::uint32_t top = m_limbs.back(); top != 0; top >>= 1)
        ++bits;
    return bits;
}

std::int64_t BigInteger::toInt64() const
{
    std::uint64_t magnitude = 0;
    // Takes the lowest two limbs, the upper one first; anything above them is dropped.
    for (std::size_t i = std::min<std::size_t>(m_limbs.size(), 2); i-- > 0;)
        magnitude = magnitude << 32 | m_limbs[i];
    return m_negative ? -std::int64_t(magnitude) : std::int64_t(magnitude);
}

long double BigInteger::scaledDown(int bits) const
{
    long double value = 0;
    // The top three limbs hold the 64 bits that a long double's mantissa keeps.
    const std::size_t low = m_limbs.size() > 3 ? m_limbs.size() - 3 : 0;
    for (std::size_t i = m_limbs.size(); i-- > low;)
        value = value * 4294967296.0L + m_limbs[i];
    // The limbs left out below still count for 32 bits each. With five limbs and bits at 70, low
    // is 2 and the value is scaled by 2^(64 − 70).
    value = std::ldexp(value, int(low) * 32 - bits);
    return m_negative ? -value : value;
}

Rational::Rational(BigInteger numerator, BigInteger denominator)
    : m_numerator(std::move(numerator)), m_denominator(std::move(denominator))
{
    // Division by a negative number brings a negative denominator. Turning both signs keeps the
    // value and lets comparison and floor count on a denominator above zero.
    if (m_denominator.isNegative()) {
        m_numerator = -m_numerator;
        m_denominator = -m_denominator;
    }
}

std::optional<Rational> Rational::fromDecimal(bool negative, const QString &digits, qint64 exponent)
{
    if (digits.isEmpty())
        return Rational(0);
    // Far more than any color needs, and little enough to work with at once.
    if (digits.size() > 1000 || exponent > 1000 || exponent < -1000)
        return std::nullopt;
    BigInteger value = 0;
    for (const QChar digit : digits)
        value = value * 10 + digit.digitValue();
    BigInteger scale = 1;
    for (qint64 i = 0; i < (exponent < 0 ? -exponent : exponent); ++i)
        scale = scale * 10;
    if (negative)
        value = -value;
    // The digits 15 with exponent −1 become 15/10, with exponent 1 they become 150/1.
    return exponent >= 0 ? Rational(value * scale, 1) : Rational(value, scale);
}

std::optional<Rational> Rational::fromDouble(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    int exponent = 0;
    // The fraction's size is at least a half and below 1, or zero; a double has 53 significant
    // bits, so scaling by 2^53 leaves nothing after the point. For 3.0 the fraction is 0.75, the
    // exponent 2 and the shift −51.
    const double fraction = std::frexp(value, &exponent);
    // value = mantissa × 2^(exponent − 53), with a whole mantissa.
    const auto mantissa = static_cast<std::int64_t>(std::ldexp(fraction, 53));
    const int shift = exponent - 53;
    if (shift >= 0)
        return Rational(BigInteger(mantissa) * BigInteger::powerOfTwo(shift), 1);
    return Rational(mantissa, BigInteger::powerOfTwo(-shift));
}

Rational operator+(const Rational &a, const Rational &b)
{
    return {a.m_numerator * b.m_denominator + b.m_numerator * a.m_denominator,
            a.m_denominator * b.m_denominator};
}

Rational operator-(const Rational &a, const Rational &b)
{
    return {a.m_numerator * b.m_denominator - b.m_numerator * a.m_denominator,
            a.m_denominator * b.m_denominator};
}

Rational operator*(const Rational &a, const Rational &b)
{
    return {a.m_numerator * b.m_numerator, a.m_denominator * b.m_denominator};
}

Rational operator/(const Rational &a, const Rational &b)
{
    return {a.m_numerator * b.m_denominator, a.m_denominator * b.m_numerator};
}

std::strong_ordering operator<=>(const Rational &a, const Rational &b)
{
    // Multiplying crosswise keeps the order only because both denominators are above zero.
    return a.m_numerator * b.m_denominator <=> b.m_numerator * a.m_denominator;
}

BigInteger Rational::floor() const
{
    // The largest q with q × denominator ≤ numerator, found bit by bit.
    const bool negative = m_numerator.isNegative();
    const BigInteger numerator = negative ? -m_numerator : m_numerator;
    BigInteger quotient = 0;
    // The quotient is below 2^(difference of the bit lengths + 1), so no higher bit can be set.
    // For 7/2 it starts at bit 2: 4 × 2 is too much, 2 × 2 fits, then 3 × 2 fits, giving 3; for
    // −7/2 the remainder makes it −4.
    for (int bit = std::max(0, numerator.bitLength() - m_denominator.bitLength() + 1); bit >= 0;
         --bit) {
        const BigInteger candidate = quotient + BigInteger::powerOfTwo(bit);
        if (candidate * m_denominator <= numerator)
            quotient = candidate;
    }
    if (!negative)
        return quotient;
    // floor(−x) is −ceil(x).
    return quotient * m_denominator == numerator ? -quotient : -(quotient + 1);
}

double Rational::toDouble() const
{
    // Both parts scaled down alike to at most 64 bits, so that a long double holds each far more
    // precisely than the double made of them, however large they are.
    const int largest = std::max(m_numerator.bitLength(), m_denominator.bitLength());
    // Below 64 bits both magnitudes fit a signed 64-bit number, as toInt64 requires.
    if (largest < 64)
        return double((long double)m_numerator.toInt64() / (long double)m_denominator.toInt64());
    const int bits = largest - 64;
    return double(m_numerator.scaledDown(bits) / m_denominator.scaledDown(bits));
}

namespace {
// Only ASCII digits count; QChar::isDigit would take those of other scripts too.
bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}
} // namespace

// Reads as far as the form goes and ignores what follows. "-1.50e2" gives the mantissa 150 with
// two fraction digits; one trailing zero is cut, so the digits are 15 and the exponent is 2 − 2 +
// 1 = 1.
Decimal Decimal::read(QStringView written)
{
    Decimal number;
    qsizetype i = 0;
    if (i < written.size() && (written[i] == u'+' || written[i] == u'-'))
        number.negative = written[i++] == u'-';
    const qsizetype wholeStart = i;
    while (i < written.size() && isDigit(written[i]))
        ++i;
    QString mantissa = written.sliced(wholeStart, i - wholeStart).toString();
    qint64 fractionDigits = 0;
    if (i < written.size() && written[i] == u'.') {
        const qsizetype fractionStart = ++i;
        while (i < written.size() && isDigit(written[i]))
            ++i;
        fractionDigits = i - fractionStart;
        mantissa += written.sliced(fractionStart, fractionDigits);
    }
    qint64 exponent = 0;
    if (i < written.size() && (written[i] == u'e' || written[i] == u'E')) {
        bool negativeExponent = false;
        if (++i < written.size() && (written[i] == u'+' || written[i] == u'-'))
            negativeExponent = written[i++] == u'-';
        // Capped at each digit, so that a long exponent cannot overflow.
        for (; i < written.size() && isDigit(written[i]); ++i)
            exponent = std::min<qint64>(exponent * 10 + written[i].digitValue(), 1'000'000'000);
        if (negativeExponent)
            exponent = -exponent;
    }
    // In a mantissa of zeros alone this is its end, and the digits stay empty, which the other
    // methods take for zero.
    const qsizetype first =
        std::find_if(mantissa.cbegin(), mantissa.cend(), [](QChar c) { return c != u'0'; }) -
        mantissa.cbegin();
    qsizetype end = mantissa.size();
    while (end > first && mantissa[end - 1] == u'0')
        --end;
    number.digits = mantissa.sliced(first, end - first);
    number.exponent = exponent - fractionDigits + (mantissa.size() - end);
    number.value = number.toDouble();
    return number;
}

double Decimal::valueOf(QStringView written)
{
    // A short number, as nearly all are, straight from its characters.
    std::array<char, 40> ascii{};
    qsizetype size = 0;
    // std::from_chars takes no leading plus, so it is skipped.
    for (qsizetype i = written.startsWith(u'+') ? 1 : 0; i < written.size(); ++i) {
        if (size == qsizetype(ascii.size()) || written[i].unicode() > 127)
            return read(written).value;
        ascii[std::size_t(size++)] = char(written[i].unicode());
    }
    double value = 0;
    const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + size, value);
    // Out of range or not read to its end, the text goes through read, which turns 1e999 into
    // infinity.
    if (error != std::errc() || end != ascii.data() + size)
        return read(written).value;
    return value;
}

double Decimal::toDouble() const
{
    if (digits.isEmpty())
        return negative ? -0.0 : 0.0;
    // Forty significant digits decide a double, however many more are written; its power of ten
    // is written apart, so that no digit string ever grows with it.
    const std::string text = "0." +
                             digits.first(std::min<qsizetype>(digits.size(), 40)).toStdString() +
                             "e" + std::to_string(digits.size() + exponent);
    double magnitude = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    // The error does not tell too large from too small; the place of the first digit does.
    if (error == std::errc::result_out_of_range)
        magnitude = digits.size() + exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    return negative ? -magnitude : magnitude;
}

// The whole number is expected without leading zeros, because its length is taken for the place of
// its first digit.
int Decimal::compareWith(QStringView whole) const
{
    if (digits.isEmpty() || negative)
        return -1;
    // Where the first digit stands: 1 for units, 2 for tens, 0 for tenths.
    const qint64 place = digits.size() + exponent;
    // 0.999 has place 0 and is below "1" at once; 150 has place 3, as "100" has, and goes on to
    // the digits, where 5 against 0 decides.
    if (place != whole.size())
        return place < whole.size() ? -1 : 1;
    // Digit by digit, the shorter one going on in zeros.
    for (qsizetype i = 0; i < std::max(digits.size(), whole.size()); ++i) {
        const QChar mine = i < digits.size() ? digits[i] : u'0';
        const QChar theirs = i < whole.size() ? whole[i] : u'0';
        if (mine != theirs)
            return mine < theirs ? -1 : 1;
    }
    return 0;
}
