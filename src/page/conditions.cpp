/*
 * Judges media queries and @supports conditions against one fixed, simulated screen. Both entry
 * points send their tokens through the same recursive walk over "not", "and" and "or", and differ
 * in the leaf callback that judges what stands in the innermost parentheses. For media queries the
 * leaf looks a feature up in a constant table, brings the query's value to the table's unit and
 * compares the two; for @supports it asks the caller's functions. Results travel upward as a
 * three-valued Truth, and the entry points accept nothing but a plain True.
 */
#include "conditions.h"

#include <QString>

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace {
// A condition about something a browser does not know is neither true nor false: "not" keeps it
// unknown, and at the top it counts as false.
enum class Truth { False, True, Unknown };

Truth operator!(Truth t)
{
    return t == Truth::Unknown ? t : t == Truth::True ? Truth::False : Truth::True;
}

Truth truth(bool b)
{
    return b ? Truth::True : Truth::False;
}

// One False settles the result even beside an Unknown: "(min-width: 2000px) and (foo)" is False,
// and its negation True.
Truth allOf(Truth a, Truth b)
{
    if (a == Truth::False || b == Truth::False)
        return Truth::False;
    return a == Truth::True && b == Truth::True ? Truth::True : Truth::Unknown;
}

// The mirror of allOf(): one True is enough, so "(color) or (foo)" holds, while False needs both
// sides to be False.
Truth anyOf(Truth a, Truth b)
{
    if (a == Truth::True || b == Truth::True)
        return Truth::True;
    return a == Truth::False && b == Truth::False ? Truth::False : Truth::Unknown;
}

// In CSS pixels. The same two numbers answer the size features and scale the viewport units, so
// the two agree: 100vw is 1280 pixels.
constexpr double viewportWidth = 1280;
constexpr double viewportHeight = 800;
// The base of em and rem, and halved for ex and ch. 80em comes to 80 * 16 = 1280 pixels, just the
// viewport width.
constexpr double fontSize = 16;

// The type test matters because isKeyword() is also used on functions and dimensions, whose name
// could read the same as the word.
bool isIdent(const TokenSpan &item, QLatin1StringView word)
{
    return item.size() == 1 && item[0].is(TokenType::Ident) && item[0].isKeyword(word);
}

std::optional<double> numberOf(const Token &token)
{
    bool ok = false;
    const double value = token.number().toDouble(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

// Decides how a query's value is read and what unit it ends in: CSS pixels for Length, width over
// height for Ratio, dots per CSS pixel for Resolution. Discrete features are matched by keyword,
// and valueOf() has no number for them.
enum class Kind { Length, Ratio, Resolution, Number, Discrete };

struct Feature
{
    QLatin1StringView name;
    Kind kind;
    double value = 0;
    // Of a discrete feature: the one value it has; none for a feature that is false in a boolean
    // context.
    QLatin1StringView keyword{};
};

// Ignores case. The table is static, so the pointer stays good after the call. Null means an
// unknown feature, which feature() turns into Unknown, not False.
const Feature *featureNamed(QStringView name)
{
    // Names stand here without min- or max-, which feature() strips before the lookup. Values must
    // be in the unit that valueOf() gives for their kind; the ratios are plain quotients, 1280 /
    // 800 = 1.6.
    static const Feature features[] = {
        {"width"_L1, Kind::Length, viewportWidth},
        {"height"_L1, Kind::Length, viewportHeight},
        {"device-width"_L1, Kind::Length, viewportWidth},
        {"device-height"_L1, Kind::Length, viewportHeight},
        {"aspect-ratio"_L1, Kind::Ratio, viewportWidth / viewportHeight},
        {"device-aspect-ratio"_L1, Kind::Ratio, viewportWidth / viewportHeight},
        {"resolution"_L1, Kind::Resolution, 1},
        {"-webkit-device-pixel-ratio"_L1, Kind::Number, 1},
        {"color"_L1, Kind::Number, 8},
        {"color-index"_L1, Kind::Number, 0},
        {"monochrome"_L1, Kind::Number, 0},
        {"grid"_L1, Kind::Number, 0},
        {"-webkit-transform-3d"_L1, Kind::Number, 1},
        {"orientation"_L1, Kind::Discrete, 0, "landscape"_L1},
        {"prefers-color-scheme"_L1, Kind::Discrete, 0, "light"_L1},
        {"prefers-reduced-motion"_L1, Kind::Discrete, 0, {}},
        {"prefers-contrast"_L1, Kind::Discrete, 0, {}},
        {"prefers-reduced-transparency"_L1, Kind::Discrete, 0, {}},
        {"forced-colors"_L1, Kind::Discrete, 0, {}},
        {"hover"_L1, Kind::Discrete, 0, "hover"_L1},
        {"any-hover"_L1, Kind::Discrete, 0, "hover"_L1},
        {"pointer"_L1, Kind::Discrete, 0, "fine"_L1},
        {"any-pointer"_L1, Kind::Discrete, 0, "fine"_L1},
        {"scripting"_L1, Kind::Discrete, 0, "enabled"_L1},
        {"display-mode"_L1, Kind::Discrete, 0, "browser"_L1},
        {"update"_L1, Kind::Discrete, 0, "fast"_L1},
        {"overflow-block"_L1, Kind::Discrete, 0, "scroll"_L1},
        {"overflow-inline"_L1, Kind::Discrete, 0, "scroll"_L1},
        {"color-gamut"_L1, Kind::Discrete, 0, "srgb"_L1},
        {"dynamic-range"_L1, Kind::Discrete, 0, "standard"_L1},
        {"video-dynamic-range"_L1, Kind::Discrete, 0, "standard"_L1},
        {"device-posture"_L1, Kind::Discrete, 0, "continuous"_L1},
    };
    for (const Feature &feature : features)
        if (name.compare(feature.name, Qt::CaseInsensitive) == 0)
            return &feature;
    return nullptr;
}

// The features that are false in a boolean context say so with these values.
bool isNoneValue(QStringView keyword)
{
    return keyword.compare("none"_L1, Qt::CaseInsensitive) == 0 ||
           keyword.compare("no-preference"_L1, Qt::CaseInsensitive) == 0;
}

// Gives CSS pixels, or nothing for a token that is no length, such as a percentage or a dimension
// with a unit missing from the table.
std::optional<double> lengthOf(const Token &token)
{
    const std::optional<double> number = numberOf(token);
    if (!number)
        return std::nullopt;
    // Without a unit only zero is a length: "0" gives 0, "800" gives nothing.
    if (token.is(TokenType::Number))
        return *number == 0 ? std::optional(0.0) : std::nullopt;
    if (!token.is(TokenType::Dimension))
        return std::nullopt;
    // Pixels per unit, at 96 to the inch: 12pt is 12 * 96 / 72 = 16 pixels. Writing 96.0 there
    // avoids an integer division, which would give 1. The vmin row uses the height and the vmax
    // row the width because the viewport is wider than tall; they have to be swapped if that
    // changes.
    static const std::pair<QLatin1StringView, double> units[] = {
        {"px"_L1, 1},
        {"em"_L1, fontSize},
        {"rem"_L1, fontSize},
        {"ex"_L1, fontSize / 2},
        {"ch"_L1, fontSize / 2},
        {"in"_L1, 96},
        {"cm"_L1, 96 / 2.54},
        {"mm"_L1, 96 / 25.4},
        {"q"_L1, 96 / 101.6},
        {"pt"_L1, 96.0 / 72},
        {"pc"_L1, 16},
        {"vw"_L1, viewportWidth / 100},
        {"vh"_L1, viewportHeight / 100},
        {"vmin"_L1, viewportHeight / 100},
        {"vmax"_L1, viewportWidth / 100},
    };
    for (const auto &[unit, factor] : units)
        if (token.isKeyword(unit))
            return *number * factor;
    return std::nullopt;
}

// A value of a feature's kind, from the component values of one side of a comparison.
std::optional<double> valueOf(Kind kind, TokenSpan value)
{
    const std::vector<TokenSpan> items = ComponentValues(value);
    if (items.empty())
        return std::nullopt;
    // Handled before the check for a single token, as "16/9" is three component values. A number
    // alone counts as a ratio to one, so "2" is 2.
    if (kind == Kind::Ratio) {
        if (items.size() == 1 && items[0][0].is(TokenType::Number))
            return numberOf(items[0][0]);
        if (items.size() == 3 && items[0][0].is(TokenType::Number) && items[1][0].isDelim(u'/') &&
            items[2][0].is(TokenType::Number)) {
            const auto a = numberOf(items[0][0]), b = numberOf(items[2][0]);
            // With a zero divisor there is no value, and the feature ends as Unknown instead of
            // being compared with an infinity.
            if (a && b && *b != 0)
                return *a / *b;
        }
        return std::nullopt;
    }
    // The other kinds take exactly one token. A function such as calc() spans several and gives
    // nothing.
    if (items.size() != 1 || items[0].size() != 1)
        return std::nullopt;
    const Token &token = items[0][0];
    switch (kind) {
    case Kind::Length:
        return lengthOf(token);
    case Kind::Number:
        return token.is(TokenType::Number) ? numberOf(token) : std::nullopt;
    case Kind::Resolution: {
        const std::optional<double> number = numberOf(token);
        if (!number || !token.is(TokenType::Dimension))
            return std::nullopt;
        if (token.isKeyword("dppx"_L1) || token.isKeyword("x"_L1))
            return number;
        // At 96 pixels to the inch, 192dpi is 2 dots per pixel. Dots per centimetre are first
        // multiplied by 2.54 to become dots per inch.
        if (token.isKeyword("dpi"_L1))
            return *number / 96;
        if (token.isKeyword("dpcm"_L1))
            return *number * 2.54 / 96;
        return std::nullopt;
    }
    // Ratio has returned above, so this serves Discrete: a comparison such as "(hover > 1)" finds
    // no value and ends as Unknown.
    default:
        return std::nullopt;
    }
}

// The browser's value is a and the query's is b. Any operator other than the four tested counts as
// equality, which is exact: 16/10 meets 1280/800 because both quotients round to the same double.
bool compare(double a, QStringView op, double b)
{
    if (op == u"<")
        return a < b;
    if (op == u"<=")
        return a <= b;
    if (op == u">")
        return a > b;
    if (op == u">=")
        return a >= b;
    return a == b;
}

// (name), (name: value), (min-name: value), (name < value), (value < name < value) and the like.
Truth feature(TokenSpan inside)
{
    // The forms are told apart by shape: a single item is a bare name, an identifier with a colon
    // after it is the older form, and the rest must hold one or two comparisons. An unknown name
    // or a value that cannot be converted gives Unknown, so that a "not" around it does not make
    // it match.
    const std::vector<TokenSpan> items = ComponentValues(inside);
    if (items.empty())
        return Truth::Unknown;
    // A boolean feature.
    if (items.size() == 1) {
        if (!items[0][0].is(TokenType::Ident))
            return Truth::Unknown;
        const Feature *f = featureNamed(items[0][0].value);
        if (!f)
            return Truth::Unknown;
        // By its bare name a numeric feature holds when it is not zero: "(color)" is true with 8,
        // "(monochrome)" false with 0.
        return truth(f->kind == Kind::Discrete ? !f->keyword.isEmpty() : f->value != 0);
    }
    // name: value
    if (items[0][0].is(TokenType::Ident) && items[1][0].is(TokenType::Colon)) {
        QStringView name = items[0][0].value;
        QStringView op = u"=";
        // The prefix becomes a bound on the browser's value: "(min-width: 600px)" is read as width
        // >= 600, which 1280 meets.
        if (name.startsWith(u"min-", Qt::CaseInsensitive)) {
            name = name.sliced(4);
            op = u">=";
        } else if (name.startsWith(u"max-", Qt::CaseInsensitive)) {
            name = name.sliced(4);
            op = u"<=";
        } else if (name.startsWith(u"-webkit-min-", Qt::CaseInsensitive) ||
                   name.startsWith(u"-webkit-max-", Qt::CaseInsensitive)) {
            // Both prefixes are 12 characters long and first differ at index 9, the "i" of min
            // against the "a" of max.
            op = name[9] == u'i' || name[9] == u'I' ? u">=" : u"<=";
            // The name is only a view, so the string it is set to must outlive this block; being
            // static, it is still there for the lookup below.
            static const QString webkitRatio = u"-webkit-device-pixel-ratio"_s;
            if (name.sliced(12).compare(u"device-pixel-ratio", Qt::CaseInsensitive) != 0)
                return Truth::Unknown;
            name = webkitRatio;
        }
        const Feature *f = featureNamed(name);
        if (!f)
            return Truth::Unknown;
        const TokenSpan value(items[2].data(), &items.back().back() + 1);
        // Keywords have no order, so min- and max- give Unknown here. A feature without a keyword
        // in the table accepts "none" and "no-preference" alike.
        if (f->kind == Kind::Discrete) {
            if (op != u"=" || items.size() != 3 || !items[2][0].is(TokenType::Ident))
                return Truth::Unknown;
            return truth(!f->keyword.isEmpty() ? items[2][0].isKeyword(f->keyword)
                                               : isNoneValue(items[2][0].value));
        }
        const std::optional<double> v = valueOf(f->kind, value);
        if (!v)
            return Truth::Unknown;
        return truth(compare(f->value, op, *v));
    }
    // The range form: the comparisons are delims, "<=" two of them.
    std::vector<std::pair<std::size_t, QString>> ops;
    // Notes each comparison with the index of the item it starts at. A "<" or ">" takes in a
    // following "=" only if the two tokens are neighbours; with a blank between, "width < = 600px"
    // counts as two comparisons with nothing in the middle, and so becomes Unknown.
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Token &token = items[i][0];
        if (token.isDelim(u'<') || token.isDelim(u'>') || token.isDelim(u'=')) {
            QString op = token.value.toString();
            if (!token.isDelim(u'=') && i + 1 < items.size() && items[i + 1][0].isDelim(u'=') &&
                items[i + 1].data() == &token + 1) {
                op += u'=';
                ops.push_back({i, op});
                ++i;
                continue;
            }
            ops.push_back({i, op});
        }
    }
    if (ops.empty() || ops.size() > 2)
        return Truth::Unknown;
    // Joins the items from "from" up to, but not including, "to" into one span of the original
    // tokens, with whatever lies between them. The early return keeps items[to - 1] from being
    // read when "to" is 0.
    const auto side = [&](std::size_t from, std::size_t to) -> TokenSpan {
        if (from >= to)
            return {};
        return TokenSpan(items[from].data(), &items[to - 1].back() + 1);
    };
    // The length of the operator's text is also the number of items it takes up, 1 for "<" and 2
    // for "<=".
    const auto opEnd = [&](std::size_t k) { return ops[k].first + ops[k].second.size(); };
    // Turns a comparison round so that the feature stands on the left: "600px <= width" becomes
    // width >= 600px.
    const auto flipped = [](const QString &op) -> QString {
        if (op.startsWith(u'<'))
            return u">"_s + op.sliced(1);
        if (op.startsWith(u'>'))
            return u"<"_s + op.sliced(1);
        return op;
    };
    if (ops.size() == 1) {
        // An identifier on the left is taken for the feature and settles the result, known or not;
        // the right side is tried only when the left is something else.
        const TokenSpan left = side(0, ops[0].first), right = side(opEnd(0), items.size());
        if (left.size() == 1 && left[0].is(TokenType::Ident)) {
            const Feature *f = featureNamed(left[0].value);
            const std::optional<double> v = f ? valueOf(f->kind, right) : std::nullopt;
            return f && v ? truth(compare(f->value, ops[0].second, *v)) : Truth::Unknown;
        }
        if (right.size() == 1 && right[0].is(TokenType::Ident)) {
            const Feature *f = featureNamed(right[0].value);
            const std::optional<double> v = f ? valueOf(f->kind, left) : std::nullopt;
            return f && v ? truth(compare(f->value, flipped(ops[0].second), *v)) : Truth::Unknown;
        }
        return Truth::Unknown;
    }
    // With two comparisons the feature stands in the middle. In "400px <= width < 1000px" they
    // start at items 1 and 4, so the sides are items 0, 3 and 5. The first is flipped to width >=
    // 400, which holds for 1280; width < 1000 does not, and the result is False.
    const TokenSpan low = side(0, ops[0].first), middle = side(opEnd(0), ops[1].first),
                    high = side(opEnd(1), items.size());
    if (middle.size() != 1 || !middle[0].is(TokenType::Ident))
        return Truth::Unknown;
    const Feature *f = featureNamed(middle[0].value);
    if (!f)
        return Truth::Unknown;
    const std::optional<double> a = valueOf(f->kind, low), b = valueOf(f->kind, high);
    if (!a || !b)
        return Truth::Unknown;
    return truth(compare(f->value, flipped(ops[0].second), *a) &&
                 compare(f->value, ops[1].second, *b));
}

// "not X", "X and Y and ...", "X or Y or ...", where each is in parentheses.
class Condition
{
public:
    using Leaf = std::function<Truth(const Token &open, TokenSpan inside)>;

    // Items alternate between operands and operators, and the leaf judges the operands that are
    // not conditions themselves. The depth grows with each nested pair of parentheses; past 32 the
    // answer is Unknown, which bounds the recursion.
    static Truth evaluate(const std::vector<TokenSpan> &items, const Leaf &leaf, int depth)
    {
        if (items.empty() || depth > 32)
            return Truth::Unknown;
        // A "not" takes exactly one operand and does not mix with the others: "not (a) and (b)"
        // has four items and is Unknown.
        if (isIdent(items[0], "not"_L1))
            return items.size() == 2 ? !inParens(items[1], leaf, depth) : Truth::Unknown;
        Truth result = inParens(items[0], leaf, depth);
        // Operands with an operator between each two make an odd count, 3 for "(a) and (b)". An
        // even one lacks an operand or an operator.
        if (items.size() % 2 == 0)
            return Truth::Unknown;
        const bool conjunction = items.size() > 1 && isIdent(items[1], "and"_L1);
        // The first operator binds the whole list, so mixing "and" with "or" needs inner
        // parentheses. The loop runs on after the result is settled, so that a wrong operator
        // further along still makes it Unknown.
        for (std::size_t i = 1; i + 1 < items.size(); i += 2) {
            if (!isIdent(items[i], conjunction ? "and"_L1 : "or"_L1))
                return Truth::Unknown;
            const Truth next = inParens(items[i + 1], leaf, depth);
            result = conjunction ? allOf(result, next) : anyOf(result, next);
        }
        return result;
    }

    static Truth inParens(TokenSpan item, const Leaf &leaf, int depth)
    {
        const Token &open = item[0];
        if (!open.is(TokenType::OpenParen) && !open.is(TokenType::Function))
            return Truth::Unknown;
        const TokenSpan inside = TrimmedTokens(item.subspan(1, item.size() - 2));
        if (open.is(TokenType::OpenParen)) {
            const std::vector<TokenSpan> inner = ComponentValues(inside);
            // A "not" or another parenthesis at the start marks a nested condition: "((color) and
            // (hover))" goes back to evaluate(). "(width > 1px)" starts with a name and goes to
            // the leaf.
            if (!inner.empty() && (isIdent(inner[0], "not"_L1) ||
                                   (inner[0][0].is(TokenType::OpenParen) && inner.size() != 1) ||
                                   (inner.size() == 1 && inner[0][0].is(TokenType::OpenParen))))
                return evaluate(inner, leaf, depth + 1);
        }
        return leaf(open, inside);
    }
};

// Takes one query of the list. A form it cannot read gives False; a condition without a media type
// may also give Unknown, which MediaMatches() likewise does not count as a match.
Truth mediaQuery(TokenSpan query)
{
    const std::vector<TokenSpan> items = ComponentValues(query);
    if (items.empty())
        return Truth::False;
    const Condition::Leaf leaf = [](const Token &open, TokenSpan inside) {
        return open.is(TokenType::OpenParen) ? feature(inside) : Truth::Unknown;
    };
    std::size_t at = 0;
    bool negated = false;
    // Finds the media type, at index 0 or behind "not" or "only" at index 1. In "not (hover)" a
    // parenthesis follows, so the "not" belongs to the condition and is left to evaluate().
    if (items[0][0].is(TokenType::Ident) && !isIdent(items[0], "not"_L1) &&
        !isIdent(items[0], "only"_L1)) {
        // A media type first.
    } else if ((isIdent(items[0], "not"_L1) || isIdent(items[0], "only"_L1)) && items.size() > 1 &&
               items[1][0].is(TokenType::Ident)) {
        negated = isIdent(items[0], "not"_L1);
        at = 1;
    } else {
        const Truth condition = Condition::evaluate(items, leaf, 0);
        return condition;
    }
    const Token &type = items[at][0];
    // These words cannot name a media type. Returning before the negation at the end keeps "not
    // only" from matching.
    if (type.isKeyword("and"_L1) || type.isKeyword("or"_L1) || type.isKeyword("not"_L1) ||
        type.isKeyword("only"_L1) || type.isKeyword("layer"_L1))
        return Truth::False;
    // Other types, known or not, are False, so "not print" matches.
    Truth result = truth(type.isKeyword("all"_L1) || type.isKeyword("screen"_L1));
    if (at + 1 < items.size()) {
        if (!isIdent(items[at + 1], "and"_L1) || at + 2 >= items.size())
            return Truth::False;
        const std::vector<TokenSpan> rest(items.begin() + std::ptrdiff_t(at + 2), items.end());
        if (isIdent(rest[0], "not"_L1) && rest.size() > 2)
            return Truth::False;
        const Truth condition = Condition::evaluate(rest, leaf, 0);
        // Must come before the negation. Otherwise "not print and (foo)" would match: False and
        // Unknown make False, which is then turned into True.
        if (condition == Truth::Unknown)
            return Truth::False;
        result = allOf(result, condition);
    }
    // The "not" in front covers type and condition together: "not screen and (monochrome)" is the
    // opposite of True and False, hence True.
    return negated ? !result : result;
}
} // namespace

bool MediaMatches(TokenSpan queries)
{
    queries = TrimmedTokens(queries);
    // Settled here because mediaQuery() gives False for an empty query.
    if (queries.empty())
        return true;
    const std::vector<TokenSpan> list = CommaSeparated(queries);
    return std::any_of(list.begin(), list.end(),
                       [](TokenSpan query) { return mediaQuery(query) == Truth::True; });
}

bool SupportsMatches(TokenSpan condition,
                     const std::function<bool(const Token &property, TokenSpan value)> &declaration,
                     const std::function<bool(TokenSpan selector)> &selector)
{
    // Holds the caller's functions by reference, which is enough as the leaf is not kept beyond
    // this call.
    const Condition::Leaf leaf = [&](const Token &open, TokenSpan inside) {
        // An unknown function is False, not Unknown, so "not foo(x)" holds. The selector callback
        // is asked only for selector().
        if (open.is(TokenType::Function))
            return truth(open.isKeyword("selector"_L1) && selector(inside));
        // A declaration is a name, a colon and a value. Other contents are False, and the callback
        // is not asked about them.
        if (inside.empty() || !inside[0].is(TokenType::Ident))
            return Truth::False;
        const TokenSpan rest = TrimmedTokens(inside.subspan(1));
        if (rest.empty() || !rest[0].is(TokenType::Colon))
            return Truth::False;
        return truth(declaration(inside[0], TrimmedTokens(rest.subspan(1))));
    };
    return Condition::evaluate(ComponentValues(condition), leaf, 0) == Truth::True;
}
