#include "rational.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

std::optional<Rational> Rational::fromDecimal(bool negative, const QString &digits, qint64 exponent)
{
    // Zero is settled before the limits, so its exponent does not matter, and before mpz_class,
    // which throws on an empty string.
    if (digits.isEmpty())
        return Rational(0);
    // Far more than any color needs, and little enough to work with at once.
    if (digits.size() > 1000 || exponent > 1000 || exponent < -1000)
        return std::nullopt;
    mpz_class value(digits.toStdString(), 10);
    if (negative)
        value = -value;
    mpz_class scale;
    mpz_ui_pow_ui(scale.get_mpz_t(), 10,
                  static_cast<unsigned long>(exponent < 0 ? -exponent : exponent));
    mpq_class result = exponent >= 0 ? mpq_class(value * scale) : mpq_class(value, scale);
    // Digits "15" with exponent -1 arrive here as 15/10 and leave as 3/2.
    result.canonicalize();
    return Rational(std::move(result));
}

std::optional<Rational> Rational::fromDouble(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    // The conversion is exact for the double, not for the decimal it came from: 0.1 does not
    // become 1/10.
    return Rational(mpq_class(value));
}

Rational Rational::floor() const
{
    mpz_class quotient;
    // Division rounds towards negative infinity, so -1/2 gives -1, where truncation would give 0.
    mpz_fdiv_q(quotient.get_mpz_t(), m_value.get_num_mpz_t(), m_value.get_den_mpz_t());
    return Rational(mpq_class(quotient));
}

std::int64_t Rational::roundHalfUp() const
{
    // 5/2 becomes floor(3) = 3, and -5/2 becomes floor(-2) = -2: a half goes up, not away from
    // zero.
    const Rational half = (*this + fraction(1, 2)).floor();
    return half.m_value.get_num().get_si();
}

namespace {
bool isDigit(QChar c)
{
    // Only ASCII digits count; QChar::isDigit would let in those of other scripts.
    return c >= u'0' && c <= u'9';
}
} // namespace

// Reading stops at the first character that does not fit and ignores the rest, so "12px" reads as
// 12; a caller that cares must check the form itself.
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
        // The cap keeps a long exponent from overflowing while its remaining digits are still
        // consumed.
        for (; i < written.size() && isDigit(written[i]); ++i)
            exponent = std::min<qint64>(exponent * 10 + written[i].digitValue(), 1'000'000'000);
        if (negativeExponent)
            exponent = -exponent;
    }
    const qsizetype first =
        std::find_if(mantissa.cbegin(), mantissa.cend(), [](QChar c) { return c != u'0'; }) -
        mantissa.cbegin();
    // In a mantissa of zeros alone, first is already the end, so the digits come out empty.
    qsizetype end = mantissa.size();
    while (end > first && mantissa[end - 1] == u'0')
        --end;
    number.digits = mantissa.sliced(first, end - first);
    // "1.50e3" has mantissa "150", two fraction digits and one dropped zero: digits "15", exponent
    // 3 - 2 + 1 = 2, that is 1500.
    number.exponent = exponent - fractionDigits + (mantissa.size() - end);
    number.value = number.toDouble();
    return number;
}

double Decimal::valueOf(QStringView written)
{
    // A short number, as nearly all are, straight from its characters.
    std::array<char, 40> ascii{};
    qsizetype size = 0;
    // std::from_chars takes a leading minus but no plus, so the plus is skipped here.
    for (qsizetype i = written.startsWith(u'+') ? 1 : 0; i < written.size(); ++i) {
        if (size == qsizetype(ascii.size()) || written[i].unicode() > 127)
            return read(written).value;
        ascii[std::size_t(size++)] = char(written[i].unicode());
    }
    double value = 0;
    const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + size, value);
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
    // std::from_chars leaves magnitude unchanged for both overflow and underflow, so the decimal
    // place tells them apart: 401 for 1e400, -399 for 1e-400.
    if (error == std::errc::result_out_of_range)
        magnitude = digits.size() + exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    return negative ? -magnitude : magnitude;
}

int Decimal::compareWith(QStringView whole) const
{
    if (digits.isEmpty() || negative)
        return -1;
    // Where the first digit stands: 1 for units, 2 for tens, 0 for tenths.
    const qint64 place = digits.size() + exponent;
    // With no leading zeros on either side, the number with more whole places is the greater, so
    // whole must not be written as "0255". 0.99 has place 0 and is below "1" at once.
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
