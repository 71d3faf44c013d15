/*
 * Works out CSS math, calc() and its sister functions, as one number with a type. MathValueOf()
 * hands a single component value to a Parser, which goes down from sums to products to operands
 * and makes a new Parser, one level deeper, for each parenthesis or argument list. Every step
 * gives a value or nothing, and nothing at any point fails the whole expression. Types are checked
 * where values are joined, and angles are held in degrees throughout.
 */
#include "csscalc.h"

#include "rational.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <vector>

using namespace Qt::StringLiterals;

namespace {
// Math nested deeper than this is no page's, and would only wear the stack down.
constexpr int deepest = 32;

// Recursive descent over a flat list of tokens. The methods share the read position m_at and leave
// it behind what they took; product() and sum() also put it back before blanks that turned out not
// to lead to an operator.
class Parser
{
public:
    Parser(TokenSpan tokens, MathKeywords keywords, int depth)
        : m_tokens(tokens), m_keywords(keywords), m_depth(depth)
    {}

    // The whole span as one sum.
    std::optional<MathValue> whole()
    {
        skipBlanks();
        const std::optional<MathValue> value = sum();
        skipBlanks();
        // Tokens left over are an error: in "1 2" the sum ends after the 1, and the whole gives
        // nothing.
        if (!value || m_at != m_tokens.size())
            return std::nullopt;
        return value;
    }

    // Sums apart by commas, as min(), max() and clamp() take them.
    std::optional<std::vector<MathValue>> list()
    {
        std::vector<MathValue> values;
        for (;;) {
            skipBlanks();
            const std::optional<MathValue> value = sum();
            // All values must have the type of the first, so "min(1, 10%)" fails. An empty list or
            // a trailing comma fails too, as sum() finds no operand; the list returned therefore
            // has at least one value, which applied() relies on.
            if (!value || (!values.empty() && value->type != values.front().type))
                return std::nullopt;
            values.push_back(*value);
            skipBlanks();
            if (m_at == m_tokens.size())
                return values;
            if (!m_tokens[m_at].is(TokenType::Comma))
                return std::nullopt;
            ++m_at;
        }
    }

    // The token is the first of the block, and the block matters only for a parenthesis or a
    // function, whose contents go to a Parser of their own.
    std::optional<MathValue> single(const Token &token, TokenSpan block)
    {
        if (m_depth > deepest)
            return std::nullopt;
        switch (token.type) {
        case TokenType::Number:
            return MathValue{Decimal::valueOf(token.number()), MathType::Number};
        case TokenType::Percentage:
            return MathValue{Decimal::valueOf(token.number()), MathType::Percentage};
        case TokenType::Dimension:
            // Angles are the only dimensions accepted. Turning them into degrees at once lets
            // units mix: 100grad and 0.25turn are both 90.
            if (const auto degrees = DegreesOf(token.value, Decimal::valueOf(token.number())))
                return MathValue{*degrees, MathType::Angle};
            return std::nullopt;
        case TokenType::Ident:
            return keyword(token);
        case TokenType::OpenParen:
            return Parser(inside(block), m_keywords, m_depth + 1).whole();
        case TokenType::Function:
            if (!IsMathFunction(token))
                return std::nullopt;
            return function(token, inside(block));
        default:
            return std::nullopt;
        }
    }

private:
    // Strips the opening and closing tokens. A block that is shorter than its first token's span
    // has been cut off; it gives an empty span, on which whole() and list() fail.
    static TokenSpan inside(TokenSpan block)
    {
        return block.size() >= 2 && std::size_t(block.front().span) == block.size()
                   ? block.subspan(1, block.size() - 2)
                   : TokenSpan();
    }

    // Tells whether there were any blanks, which sum() needs to know on both sides of its
    // operator.
    bool skipBlanks()
    {
        const std::size_t start = m_at;
        while (m_at < m_tokens.size() && m_tokens[m_at].is(TokenType::Whitespace))
            ++m_at;
        return m_at != start;
    }

    std::optional<MathValue> keyword(const Token &token) const
    {
        constexpr double infinity = std::numeric_limits<double>::infinity();
        // The caller's keywords are looked at first, so they win over a constant of the same name.
        for (const MathKeyword &known : m_keywords)
            if (token.isKeyword(known.name))
                return MathValue{known.value, MathType::Number};
        // The negative infinity has a row of its own because "-infinity" is one identifier, not a
        // minus and a word.
        const std::pair<QLatin1StringView, double> constants[] = {
            {"e"_L1, std::numbers::e},   {"pi"_L1, std::numbers::pi}, {"infinity"_L1, infinity},
            {"-infinity"_L1, -infinity}, {"nan"_L1, std::nan("")},
        };
        for (const auto &[name, value] : constants)
            if (token.isKeyword(name))
                return MathValue{value, MathType::Number};
        return std::nullopt;
    }

    // calc() takes a single sum; the others take a list, and applied() checks how many values each
    // may have.
    std::optional<MathValue> function(const Token &token, TokenSpan arguments) const
    {
        Parser parser(arguments, m_keywords, m_depth + 1);
        if (token.isKeyword("calc"_L1))
            return parser.whole();
        // round() may start with how it rounds.
        std::optional<QStringView> strategy;
        if (token.isKeyword("round"_L1)) {
            // The name counts as a strategy only with a comma after it. The parser is then
            // replaced by one that starts behind that comma: "round(up, 7, 5)" leaves "7, 5" to be
            // read as values.
            const TokenSpan trimmed = TrimmedTokens(arguments);
            if (!trimmed.empty() && trimmed.front().is(TokenType::Ident))
                for (const auto name : {"nearest"_L1, "up"_L1, "down"_L1, "to-zero"_L1})
                    if (trimmed.front().isKeyword(name) && trimmed.size() > 1 &&
                        TrimmedTokens(trimmed.subspan(1)).front().is(TokenType::Comma)) {
                        strategy = trimmed.front().value;
                        parser = Parser(TrimmedTokens(trimmed.subspan(1)).subspan(1), m_keywords,
                                        m_depth + 1);
                    }
        }
        const std::optional<std::vector<MathValue>> values = parser.list();
        if (!values)
            return std::nullopt;
        return applied(token, *values, strategy);
    }

    // The math functions of CSS beyond calc(), given values of one type.
    static std::optional<MathValue> applied(const Token &token,
                                            const std::vector<MathValue> &values,
                                            std::optional<QStringView> strategy)
    {
        const std::size_t count = values.size();
        const MathValue &first = values.front();
        // Tests name and count together, so a function with the wrong number of values falls
        // through to the end and gives nothing.
        const auto is = [&](QLatin1StringView name, std::size_t least, std::size_t most) {
            return token.isKeyword(name) && count >= least && count <= most;
        };
        const auto number = [](double v) { return MathValue{v, MathType::Number}; };
        const auto angle = [](double radians) {
            return MathValue{radians * 180 / std::numbers::pi, MathType::Angle};
        };
        const bool numbers = first.type == MathType::Number;
        // The standard functions take radians. Angles are converted from degrees, while a plain
        // number counts as radians already: sin(90deg) is 1, and so, nearly, is sin(1.5708).
        const double radians =
            first.type == MathType::Angle ? first.value * std::numbers::pi / 180 : first.value;
        if (is("min"_L1, 1, SIZE_MAX) || is("max"_L1, 1, SIZE_MAX)) {
            const bool min = token.isKeyword("min"_L1);
            MathValue result = first;
            for (const MathValue &value : values)
                result.value =
                    min ? std::min(result.value, value.value) : std::max(result.value, value.value);
            return result;
        }
        // When the bounds cross, the first argument comes out: clamp(10, 5, 3) takes min(5, 3) = 3
        // and then max(10, 3) = 10.
        if (is("clamp"_L1, 3, 3))
            // As CSS defines it: the upper bound wins over the lower one.
            return MathValue{std::max(values[0].value, std::min(values[1].value, values[2].value)),
                             first.type};
        if ((first.type == MathType::Number || first.type == MathType::Angle) &&
            (is("sin"_L1, 1, 1) || is("cos"_L1, 1, 1) || is("tan"_L1, 1, 1)))
            return number(token.isKeyword("sin"_L1)   ? std::sin(radians)
                          : token.isKeyword("cos"_L1) ? std::cos(radians)
                                                      : std::tan(radians));
        // The way back gives an angle in degrees, so asin(1) is 90.
        if (numbers && (is("asin"_L1, 1, 1) || is("acos"_L1, 1, 1) || is("atan"_L1, 1, 1)))
            return angle(token.isKeyword("asin"_L1)   ? std::asin(first.value)
                         : token.isKeyword("acos"_L1) ? std::acos(first.value)
                                                      : std::atan(first.value));
        // Open to every type, since list() has made sure both values share one and a common unit
        // does not change the angle.
        if (is("atan2"_L1, 2, 2))
            return angle(std::atan2(values[0].value, values[1].value));
        if (numbers && is("pow"_L1, 2, 2))
            return number(std::pow(values[0].value, values[1].value));
        if (numbers && is("sqrt"_L1, 1, 1))
            return number(std::sqrt(first.value));
        if (numbers && is("exp"_L1, 1, 1))
            return number(std::exp(first.value));
        // A second value is the base: log(8, 2) is ln 8 / ln 2 = 3.
        if (numbers && is("log"_L1, 1, 2))
            return number(count == 1 ? std::log(first.value)
                                     : std::log(first.value) / std::log(values[1].value));
        if (is("hypot"_L1, 1, SIZE_MAX)) {
            double sum = 0;
            for (const MathValue &value : values)
                sum += value.value * value.value;
            return MathValue{std::sqrt(sum), first.type};
        }
        if (is("abs"_L1, 1, 1))
            return MathValue{std::abs(first.value), first.type};
        // Neither above nor below zero leaves a zero or a nan, and both are passed on as they are,
        // a negative zero included.
        if (is("sign"_L1, 1, 1))
            return number(first.value > 0 ? 1 : first.value < 0 ? -1 : first.value);
        // The result of fmod() has the sign of the first value, which is what rem() wants. For
        // mod() it must have the sign of the second, so the second is added when they differ:
        // rem(-7, 5) is -2, mod(-7, 5) is -2 + 5 = 3.
        if (is("mod"_L1, 2, 2) || is("rem"_L1, 2, 2)) {
            const double remainder = std::fmod(values[0].value, values[1].value);
            const bool mod = token.isKeyword("mod"_L1);
            const bool flip = mod && remainder != 0 && (remainder < 0) != (values[1].value < 0);
            return MathValue{flip ? remainder + values[1].value : remainder, first.type};
        }
        if (is("round"_L1, 1, 2)) {
            // Rounds the number of steps and multiplies back: round(up, 7, 5) has 1.4 steps,
            // rounded to 2, which makes 10. For "nearest", floor(steps + 0.5) sends halves upward,
            // so round(-2.5) is -2, where std::round() would give -3.
            const double step = count == 2 ? values[1].value : 1;
            const double steps = first.value / step;
            const double rounded = !strategy || IsKeyword(*strategy, "nearest"_L1)
                                       ? std::floor(steps + 0.5)
                                   : IsKeyword(*strategy, "up"_L1)   ? std::ceil(steps)
                                   : IsKeyword(*strategy, "down"_L1) ? std::floor(steps)
                                                                     : std::trunc(steps);
            return MathValue{rounded * step, first.type};
        }
        return std::nullopt;
    }

    std::optional<MathValue> operand()
    {
        if (m_at == m_tokens.size())
            return std::nullopt;
        const Token &token = m_tokens[m_at];
        // The span counts the tokens of the block this one opens. Limiting it to what is left
        // keeps subspan() in range, and inside() then refuses the shortened block.
        const std::size_t span = std::min<std::size_t>(token.span, m_tokens.size() - m_at);
        const TokenSpan block = m_tokens.subspan(m_at, span);
        m_at += span;
        return single(token, block);
    }

    // Works from left to right, so "8 / 2 * 3" is 12.
    std::optional<MathValue> product()
    {
        std::optional<MathValue> left = operand();
        while (left) {
            const std::size_t before = m_at;
            skipBlanks();
            if (m_at == m_tokens.size() ||
                !(m_tokens[m_at].isDelim(u'*') || m_tokens[m_at].isDelim(u'/'))) {
                // The blanks are given back because sum() must see them itself; otherwise the "+"
                // in "1 + 2" would seem to have none before it.
                m_at = before;
                return left;
            }
            const bool divide = m_tokens[m_at].isDelim(u'/');
            ++m_at;
            skipBlanks();
            const std::optional<MathValue> right = operand();
            if (!right)
                return std::nullopt;
            if (divide) {
                // A value over one of its own type is a number.
                if (right->type != MathType::Number && right->type != left->type)
                    return std::nullopt;
                // "90deg / 2" stays an angle, 45, while "90deg / 45deg" is the number 2. A zero
                // divisor is not refused and leads to an infinity or a nan.
                left = MathValue{left->value / right->value,
                                 right->type == MathType::Number ? left->type : MathType::Number};
            } else {
                // One factor must be a plain number, as there is no type for a product such as
                // "10% * 10%".
                if (left->type != MathType::Number && right->type != MathType::Number)
                    return std::nullopt;
                left = MathValue{left->value * right->value,
                                 left->type == MathType::Number ? right->type : left->type};
            }
        }
        return left;
    }

    std::optional<MathValue> sum()
    {
        std::optional<MathValue> left = product();
        while (left) {
            const std::size_t before = m_at;
            const bool blankBefore = skipBlanks();
            if (m_at == m_tokens.size() ||
                !(m_tokens[m_at].isDelim(u'+') || m_tokens[m_at].isDelim(u'-'))) {
                m_at = before;
                return left;
            }
            const bool subtract = m_tokens[m_at].isDelim(u'-');
            ++m_at;
            // Blanks are required on both sides of the sign, so "2 -(1)" gives nothing.
            if (!blankBefore || !skipBlanks())
                return std::nullopt;
            // Reading a whole product here is what makes "*" and "/" bind tighter: "1 + 2 * 3" is
            // 7. Both sides need the same type, so "1 + 10%" fails.
            const std::optional<MathValue> right = product();
            if (!right || right->type != left->type)
                return std::nullopt;
            left->value += subtract ? -right->value : right->value;
        }
        return left;
    }

    TokenSpan m_tokens;
    MathKeywords m_keywords;
    // How many blocks enclose this parser's tokens, 0 for the one made by MathValueOf(); single()
    // gives up when it passes the limit.
    int m_depth;
    std::size_t m_at = 0;
};
} // namespace

// Nothing for a unit that is no angle, which is how single() sorts out other dimensions. Full
// turns are kept, so 2turn is 720.
std::optional<double> DegreesOf(QStringView unit, double value)
{
    if (IsKeyword(unit, "deg"_L1))
        return value;
    if (IsKeyword(unit, "grad"_L1))
        return value * 0.9;
    if (IsKeyword(unit, "rad"_L1))
        return value * 180 / std::numbers::pi;
    if (IsKeyword(unit, "turn"_L1))
        return value * 360;
    return std::nullopt;
}

// single() asks this before it opens the arguments, so a function added to applied() is reached
// only if it is named here as well.
bool IsMathFunction(const Token &token)
{
    if (!token.is(TokenType::Function))
        return false;
    for (const auto name :
         {"calc"_L1, "min"_L1,   "max"_L1,  "clamp"_L1, "sin"_L1, "cos"_L1,  "tan"_L1,
          "asin"_L1, "acos"_L1,  "atan"_L1, "atan2"_L1, "pow"_L1, "sqrt"_L1, "exp"_L1,
          "log"_L1,  "hypot"_L1, "abs"_L1,  "sign"_L1,  "mod"_L1, "rem"_L1,  "round"_L1})
        if (token.isKeyword(name))
            return true;
    return false;
}

std::optional<MathValue> MathValueOf(TokenSpan item, MathKeywords keywords)
{
    item = TrimmedTokens(item);
    // The first token's span must reach the end of the item, so that it is one component value: "1
    // 2" is refused, "calc(1 + 2)" is not.
    if (item.empty() || std::size_t(item.front().span) != item.size())
        return std::nullopt;
    std::optional<MathValue> value = Parser(item, keywords, 0).single(item.front(), item);
    // A nan, as from "calc(0 / 0)", becomes 0 only here, at the outermost level; nested math still
    // sees it as nan. Infinities are returned unchanged.
    if (value && std::isnan(value->value))
        value->value = 0;
    return value;
}
