/*
 * Works out CSS math over a span of tokens by recursive descent. sum() splits at "+" and "-",
 * product() at "*" and "/", operand() takes one value with its block, and single() turns that into
 * a typed value, opening a Parser one level deeper for a parenthesis or a function. The reading
 * methods share the position m_at, so where one leaves it matters to the next. Input that does not
 * fit gives an empty optional, which is passed up and ends the whole calculation.
 */
#include "csscalc.h"

#include "rational.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

using namespace Qt::StringLiterals;

namespace {
// Math nested deeper than this is no page's, and would only wear the stack down.
constexpr int deepest = 32;

// Brings angles to degrees, so that different units can be added: 100grad is 100 * 0.9 = 90, and
// 0.25turn is 0.25 * 360 = 90. A unit that is no angle gives nothing.
std::optional<double> degreesOf(QStringView unit, double value)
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

// Reads one span once, front to back: m_at is never reset, so a parser serves for a single call of
// whole() or list().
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
        // Leftover tokens refuse the span: in "1 2" the sum ends after 1, with 2 still unread.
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
            // Values must share the type of the first, so min(10%, 5) is refused. So are min() and
            // min(1,), where sum() finds no operand.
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

    std::optional<MathValue> single(const Token &token, TokenSpan block)
    {
        // Nested parsers are made only below and in function(), which is called from here, so this
        // one check bounds the recursion: depths 0 to 32 are read, 33 is refused.
        if (m_depth > deepest)
            return std::nullopt;
        switch (token.type) {
        case TokenType::Number:
            return MathValue{Decimal::read(token.number()).value, MathType::Number};
        case TokenType::Percentage:
            return MathValue{Decimal::read(token.number()).value, MathType::Percentage};
        case TokenType::Dimension:
            if (const auto degrees = degreesOf(token.value, Decimal::read(token.number()).value))
                return MathValue{*degrees, MathType::Angle};
            return std::nullopt;
        case TokenType::Ident:
            return keyword(token);
        case TokenType::OpenParen:
            return Parser(inside(block), m_keywords, m_depth + 1).whole();
        case TokenType::Function:
            return function(token, inside(block));
        default:
            return std::nullopt;
        }
    }

private:
    static TokenSpan inside(TokenSpan block)
    {
        // Strips the opening token and the closing one: "(1 + 2)" is seven tokens, five of them
        // inside. A block that its first token does not span exactly gives an empty span, which
        // whole() and list() then refuse.
        return block.size() >= 2 && std::size_t(block.front().span) == block.size()
                   ? block.subspan(1, block.size() - 2)
                   : TokenSpan();
    }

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
        // The caller's keywords come first, so one of them hides a constant of the same name.
        for (const MathKeyword &known : m_keywords)
            if (token.isKeyword(known.name))
                return MathValue{known.value, MathType::Number};
        const std::pair<QLatin1StringView, double> constants[] = {
            {"e"_L1, std::numbers::e},   {"pi"_L1, std::numbers::pi}, {"infinity"_L1, infinity},
            {"-infinity"_L1, -infinity}, {"nan"_L1, std::nan("")},
        };
        for (const auto &[name, value] : constants)
            if (token.isKeyword(name))
                return MathValue{value, MathType::Number};
        return std::nullopt;
    }

    std::optional<MathValue> function(const Token &token, TokenSpan arguments) const
    {
        Parser parser(arguments, m_keywords, m_depth + 1);
        if (token.isKeyword("calc"_L1))
            return parser.whole();
        const bool min = token.isKeyword("min"_L1), max = token.isKeyword("max"_L1);
        const bool clamp = token.isKeyword("clamp"_L1);
        if (!min && !max && !clamp)
            return std::nullopt;
        const std::optional<std::vector<MathValue>> values = parser.list();
        if (!values || (clamp && values->size() != 3))
            return std::nullopt;
        // list() never returns an empty vector and has checked the types, so the first value
        // supplies the type of the result.
        MathValue result = values->front();
        // With the bounds crossed, the first argument decides: clamp(10, 5, 3) is max(10, min(5,
        // 3)) = 10.
        if (clamp) {
            // As CSS defines it: the upper bound wins over the lower one.
            result.value =
                std::max((*values)[0].value, std::min((*values)[1].value, (*values)[2].value));
            return result;
        }
        for (const MathValue &value : *values)
            result.value =
                min ? std::min(result.value, value.value) : std::max(result.value, value.value);
        return result;
    }

    std::optional<MathValue> operand()
    {
        if (m_at == m_tokens.size())
            return std::nullopt;
        const Token &token = m_tokens[m_at];
        // Never more than the tokens left, as subspan() must not reach past the end.
        const std::size_t span = std::min<std::size_t>(token.span, m_tokens.size() - m_at);
        const TokenSpan block = m_tokens.subspan(m_at, span);
        m_at += span;
        return single(token, block);
    }

    std::optional<MathValue> product()
    {
        std::optional<MathValue> left = operand();
        while (left) {
            const std::size_t before = m_at;
            skipBlanks();
            if (m_at == m_tokens.size() ||
                !(m_tokens[m_at].isDelim(u'*') || m_tokens[m_at].isDelim(u'/'))) {
                // The blanks are given back, because sum() has to see them: in "1 + 2" it accepts
                // the "+" only if it skips a blank before it itself.
                m_at = before;
                return left;
            }
            const bool divide = m_tokens[m_at].isDelim(u'/');
            ++m_at;
            skipBlanks();
            const std::optional<MathValue> right = operand();
            if (!right)
                return std::nullopt;
            // The divisor is a plain number, so the left type stays. Dividing by zero is not
            // refused: it gives an infinity, or NaN for 0 / 0.
            if (divide) {
                if (right->type != MathType::Number)
                    return std::nullopt;
                left->value /= right->value;
            } else {
                // One side at least must be a plain number, and the result takes the type of the
                // other: 2 * 30deg is an angle of 60.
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
            // Blanks are required on both sides, so "1+ 2" is refused.
            if (!blankBefore || !skipBlanks())
                return std::nullopt;
            const std::optional<MathValue> right = product();
            if (!right || right->type != left->type)
                return std::nullopt;
            // Adding to the left as it goes keeps subtraction in order: 10 - 4 - 3 is 6 - 3 = 3.
            left->value += subtract ? -right->value : right->value;
        }
        return left;
    }

    TokenSpan m_tokens;
    MathKeywords m_keywords;
    int m_depth;
    std::size_t m_at = 0;
};
} // namespace

// Names the same four functions that Parser::function() evaluates, so the two lists must change
// together.
bool IsMathFunction(const Token &token)
{
    return token.is(TokenType::Function) &&
           (token.isKeyword("calc"_L1) || token.isKeyword("min"_L1) || token.isKeyword("max"_L1) ||
            token.isKeyword("clamp"_L1));
}

std::optional<MathValue> MathValueOf(TokenSpan item, MathKeywords keywords)
{
    item = TrimmedTokens(item);
    // Only a single component value passes: a bare "1 + 2" is refused, since its first token spans
    // one token of five.
    if (item.empty() || std::size_t(item.front().span) != item.size())
        return std::nullopt;
    std::optional<MathValue> value = Parser(item, keywords, 0).single(item.front(), item);
    // Done only here, at the outermost level, so that a NaN inside still spreads through the sums
    // and products around it. Infinities are left for the caller.
    if (value && std::isnan(value->value))
        value->value = 0;
    return value;
}
