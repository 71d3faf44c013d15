#include "cssstylesheet.h"

#include "conversions.h"
#include "csscolor.h"
#include "csstokens.h"

#include <QHash>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {
// Style sheets nest rules, and variables use each other, a few levels deep; a text nested deeper
// than this is no style sheet, and would only wear the stack down.
constexpr int deepest = 32;
// The tokens that putting variables in may make, whatever the text: far more than any style
// sheet needs, far fewer than would keep the window waiting.
constexpr qsizetype workBudget = 1'000'000;

// A declaration that sets a page color, and the rule it is in.
struct Declaration
{
    std::size_t rule;
    QStringView name;
    TokenSpan value;
    QStringView written;
};

bool setsAPageColor(QStringView property)
{
    return IsKeyword(property, "color"_L1) || IsKeyword(property, "background"_L1) ||
           IsKeyword(property, "background-color"_L1);
}

struct CustomProperty
{
    TokenSpan value;
    QStringView written;
    enum { Unresolved, Resolving, Resolved } state = Unresolved;
    std::vector<Token> resolved;
};

// A value without the blanks around it and without "!important".
TokenSpan withoutImportant(TokenSpan value)
{
    value = TrimmedTokens(value);
    if (value.empty() || !value.back().is(TokenType::Ident) ||
        !value.back().isKeyword("important"_L1))
        return value;
    const TokenSpan before = TrimmedTokens(value.first(value.size() - 1));
    if (before.empty() || !before.back().isDelim(u'!'))
        return value;
    return TrimmedTokens(before.first(before.size() - 1));
}

// The at-rules whose blocks hold rules of the page; the others (@font-face, @keyframes, @page,
// ...) set no page color, and neither do those without a block (@charset, @import, ...).
bool holdsRules(const Token &atKeyword)
{
    for (const auto name : {"media"_L1, "supports"_L1, "layer"_L1, "container"_L1, "scope"_L1,
                            "document"_L1, "starting-style"_L1})
        if (atKeyword.isKeyword(name))
            return true;
    return false;
}

bool isCustomPropertyName(QStringView name)
{
    return name.size() >= 2 && name[0] == u'-' && name[1] == u'-';
}

// The declarations of a style sheet that set page colors, and its custom properties. Rules are
// numbered as they begin: 0 holds the declarations outside any rule; rules inside at-rules and
// nested rules are rules too.
class StyleSheet
{
public:
    explicit StyleSheet(QStringView text) : m_text(text) {}

    std::vector<Declaration> declarations;
    QHash<QStringView, CustomProperty> custom;
    // Their names in the order they are first defined.
    std::vector<QStringView> customNames;

    void read(TokenSpan block, std::size_t rule, int depth)
    {
        if (depth > deepest)
            NotAColor(m_text);
        for (std::size_t i = 0; i < block.size();) {
            const Token &first = block[i];
            if (first.is(TokenType::Whitespace) || first.is(TokenType::Semicolon) ||
                first.is(TokenType::Cdo) || first.is(TokenType::Cdc)) {
                ++i;
                continue;
            }
            // An item ends at a ";", or with a block, which a custom property's value may hold.
            const bool customProperty = first.is(TokenType::Ident) &&
                                        isCustomPropertyName(first.value) &&
                                        startsDeclaration(block.subspan(i));
            std::size_t end = i;
            while (end < block.size() && !block[end].is(TokenType::Semicolon) &&
                   !(block[end].is(TokenType::OpenCurly) && !customProperty))
                end += block[end].span;
            end = std::min(end, block.size());
            if (end == block.size() || block[end].is(TokenType::Semicolon)) {
                if (!first.is(TokenType::AtKeyword))
                    declaration(block.subspan(i, end - i), rule);
                i = end + 1;
                continue;
            }
            const TokenSpan inside = block.subspan(end + 1, block[end].span - 2);
            if (!first.is(TokenType::AtKeyword)) {
                read(inside, ++m_rules, depth + 1);
            } else if (holdsRules(first)) {
                // The rules in it are the page's rules; declarations in it belong to the rule
                // around it.
                read(inside, rule, depth + 1);
            }
            i = end + block[end].span;
        }
    }

private:
    static bool startsDeclaration(TokenSpan item)
    {
        const TokenSpan rest = TrimmedTokens(item.subspan(1));
        return !rest.empty() && rest.front().is(TokenType::Colon);
    }

    void declaration(TokenSpan item, std::size_t rule)
    {
        if (!item.front().is(TokenType::Ident) || !startsDeclaration(item))
            NotAColor(m_text);
        const TokenSpan afterName = TrimmedTokens(item.subspan(1));
        const TokenSpan value = withoutImportant(afterName.subspan(1));
        const Declaration found{rule, item.front().value, value, SourceOf(value)};
        if (setsAPageColor(found.name))
            declarations.push_back(found);
        if (!isCustomPropertyName(found.name))
            return;
        if (!custom.contains(found.name))
            customNames.push_back(found.name);
        custom[found.name] =
            CustomProperty{found.value, found.written, CustomProperty::Unresolved, {}};
    }

    QStringView m_text;
    std::size_t m_rules = 0;
};

// Puts the custom properties in for var(): each one once, remembered, and all together within
// the budget of work.
class Variables
{
public:
    explicit Variables(QHash<QStringView, CustomProperty> &custom) : m_custom(custom) {}

    // The value with its variables put in, kept in the storage given where it has any.
    TokenSpan resolve(TokenSpan value, QStringView written, std::vector<Token> &storage)
    {
        if (std::none_of(value.begin(), value.end(), isVar))
            return value;
        m_quoted = written;
        storage.clear();
        substitute(value, written, 0, storage);
        PairBlocks(storage);
        return storage;
    }

    std::vector<Token> resolveProperty(QStringView name)
    {
        CustomProperty &custom = m_custom[name];
        m_quoted = custom.written;
        std::vector<Token> resolved = property(custom, 0);
        PairBlocks(resolved);
        return resolved;
    }

private:
    static bool isVar(const Token &token)
    {
        return token.is(TokenType::Function) && token.isKeyword("var"_L1);
    }

    void spend(qsizetype work)
    {
        m_work += work;
        if (m_work > workBudget)
            throw Exception(
                u"'%1' makes more than a million tokens once its variables are put in."_s.arg(
                    QuotedInput(m_quoted)));
    }

    const std::vector<Token> &property(CustomProperty &custom, int depth)
    {
        if (custom.state == CustomProperty::Unresolved) {
            custom.state = CustomProperty::Resolving;
            substitute(custom.value, custom.written, depth, custom.resolved);
            custom.state = CustomProperty::Resolved;
        }
        return custom.resolved;
    }

    void substitute(TokenSpan value, QStringView written, int depth, std::vector<Token> &into)
    {
        if (depth > deepest)
            throw Exception(u"'%1' nests its variables too deeply."_s.arg(QuotedInput(m_quoted)));
        for (std::size_t i = 0; i < value.size();) {
            const Token &token = value[i];
            spend(1);
            if (!isVar(token)) {
                into.push_back(token);
                ++i;
                continue;
            }
            // var(--name) or var(--name, fallback)
            const TokenSpan arguments = TrimmedTokens(value.subspan(i + 1, token.span - 2));
            if (arguments.empty() || !arguments.front().is(TokenType::Ident) ||
                !isCustomPropertyName(arguments.front().value))
                NotAColor(written);
            const QStringView name = arguments.front().value;
            const TokenSpan rest = TrimmedTokens(arguments.subspan(1));
            if (!rest.empty() && !rest.front().is(TokenType::Comma))
                NotAColor(written);
            if (const auto found = m_custom.find(name); found != m_custom.end()) {
                if (found->state == CustomProperty::Resolving)
                    throw Exception(
                        u"'%1' uses %2, which refers to itself."_s.arg(QuotedInput(written), name));
                const std::vector<Token> &tokens = property(*found, depth + 1);
                spend(qsizetype(tokens.size()));
                into.insert(into.end(), tokens.begin(), tokens.end());
            } else if (!rest.empty()) {
                substitute(TrimmedTokens(rest.subspan(1)), written, depth + 1, into);
            } else {
                throw Exception(u"'%1' uses %2, which the text does not define."_s.arg(
                    QuotedInput(written), name));
            }
            i += token.span;
        }
    }

    QHash<QStringView, CustomProperty> &m_custom;
    qsizetype m_work = 0;
    // The value whose variables are being put in.
    QStringView m_quoted;
};

// The color that the background shorthand sets: the one among the values of its last layer, which
// may also hold an image, its position, size, repetition and the like. A background without a
// color is transparent.
RGBComponents backgroundColor(TokenSpan value, QStringView written)
{
    std::vector<TokenSpan> lastLayer;
    bool oneLayer = true;
    for (const TokenSpan item : ComponentValues(value)) {
        if (item.front().is(TokenType::Comma)) {
            lastLayer.clear();
            oneLayer = false;
        } else {
            lastLayer.push_back(item);
        }
    }
    if (oneLayer && lastLayer.size() == 1)
        return OpaqueColor(lastLayer.front(), written);
    for (const TokenSpan item : lastLayer)
        if (IsColorOnAPage(item))
            return OpaqueColor(item, written);
    Translucent(written);
}

PageColors readStyleSheet(TokenSpan tokens, QStringView text)
{
    StyleSheet sheet(text);
    sheet.read(tokens, 0, 0);
    Variables variables(sheet.custom);
    // In the order the rules begin, each rule's in the order written; a nested rule can come
    // between two of the rule around it.
    const auto byRule = [](const Declaration &a, const Declaration &b) { return a.rule < b.rule; };
    if (!std::is_sorted(sheet.declarations.begin(), sheet.declarations.end(), byRule))
        std::stable_sort(sheet.declarations.begin(), sheet.declarations.end(), byRule);
    std::optional<PageColors> found;
    std::vector<Token> storage;
    for (auto rule = sheet.declarations.begin(); rule != sheet.declarations.end();) {
        PageColors colors;
        auto declaration = rule;
        for (; declaration != sheet.declarations.end() && declaration->rule == rule->rule;
             ++declaration) {
            const TokenSpan value =
                variables.resolve(declaration->value, declaration->written, storage);
            if (IsKeyword(declaration->name, "color"_L1))
                colors.text = OpaqueColor(value, declaration->written);
            else if (IsKeyword(declaration->name, "background"_L1))
                colors.background = backgroundColor(value, declaration->written);
            else
                colors.background = OpaqueColor(value, declaration->written);
        }
        rule = declaration;
        if (found)
            throw Exception(
                u"'%1' has more than one rule that sets a page color: paste one rule."_s.arg(
                    QuotedInput(text)));
        found = colors;
    }
    if (found)
        return *found;

    // Colors defined only as custom properties, as design tokens and Tailwind's palette hold them.
    std::optional<RGBComponents> only;
    for (const QStringView name : sheet.customNames) {
        const QStringView written = sheet.custom[name].written;
        const std::vector<Token> value = variables.resolveProperty(name);
        if (!ColorOfTokens(value, written))
            continue;
        if (only)
            throw Exception(u"'%1' names more than one color: paste one."_s.arg(QuotedInput(text)));
        only = OpaqueColor(value, written);
    }
    if (!only)
        NotAColor(text);
    PageColors colors;
    colors.chosen = only;
    return colors;
}

// Both ends of a pasted text: blanks, control characters and any other space a page may carry.
QStringView trimPasted(QStringView text)
{
    const auto outer = [](QChar c) {
        return c.unicode() <= 32 || c.category() == QChar::Other_Control || c.isSpace();
    };
    while (!text.isEmpty() && outer(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && outer(text.back()))
        text.chop(1);
    return text;
}

// A style sheet says so at its top level, with a declaration's colon, a rule's block or an
// at-rule; anything else is one value.
bool isStyleSheet(TokenSpan tokens)
{
    for (std::size_t i = 0; i < tokens.size(); i += tokens[i].span)
        if (tokens[i].is(TokenType::Colon) || tokens[i].is(TokenType::OpenCurly) ||
            tokens[i].is(TokenType::AtKeyword))
            return true;
    return false;
}
} // namespace

PageColors ReadPageColors(const QString &text)
{
    QStringView trimmed = trimPasted(text);
    // A color copied from JSON or code comes in one pair of quotes.
    if (trimmed.size() >= 2 && (trimmed.front() == u'"' || trimmed.front() == u'\'') &&
        trimmed.back() == trimmed.front())
        trimmed = trimPasted(trimmed.sliced(1, trimmed.size() - 2));
    const Tokens tokens = Tokenize(trimmed);
    if (!tokens.balanced)
        NotAColor(trimmed);
    const TokenSpan all = TrimmedTokens(tokens.list);
    if (isStyleSheet(all))
        return readStyleSheet(all, trimmed);
    TokenSpan value = all;
    if (!value.empty() && value.back().is(TokenType::Semicolon))
        value = value.first(value.size() - 1);
    PageColors colors;
    colors.chosen = OpaqueColor(withoutImportant(value), trimmed);
    return colors;
}
