#include "cssstylesheet.h"

#include "cascade.h"
#include "conversions.h"
#include "csscolor.h"
#include "csstokens.h"
#include "htmlpage.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

using namespace Qt::StringLiterals;

namespace {
// Style sheets nest rules, and variables use each other, a few levels deep; a text nested deeper
// than this is no style sheet, and would only wear the stack down.
constexpr int deepest = 32;
// The tokens that putting variables in may make, whatever the text: far more than any style
// sheet needs, far fewer than would keep the window waiting.
constexpr qsizetype workBudget = 1'000'000;

// Where a rule's declarations apply: its selector (none outside any rule), and the condition of
// an at-rule around it that a plain page in the light scheme does not meet.
struct Place
{
    std::size_t rule = 0;
    TokenSpan selector;
    QStringView condition;
};

// A declaration that sets a page color or defines a custom property, and where it stands.
struct Declaration
{
    Place place;
    QStringView name;
    TokenSpan value;
    QStringView written;
};

// Text as a key of the standard library's tables: Qt 6.4 hashes a view of text several times
// more slowly, which a paste of many names or selectors would feel.
std::u16string_view keyOf(QStringView text)
{
    return {text.utf16(), std::size_t(text.size())};
}

bool setsAPageColor(QStringView property)
{
    return IsKeyword(property, "color"_L1) || IsKeyword(property, "background"_L1) ||
           IsKeyword(property, "background-color"_L1);
}

struct CustomProperty;

// The conditional definitions that a value takes, in the order they first come, each once,
// however many values pass them on.
class NoteList
{
public:
    void add(const CustomProperty *conditional)
    {
        // Most values take no conditional definition: a set only for those that do.
        if (!m_seen)
            m_seen = std::make_unique<std::unordered_set<const CustomProperty *>>();
        if (m_seen->insert(conditional).second)
            m_list.push_back(conditional);
    }
    void add(const NoteList &notes)
    {
        for (const CustomProperty *conditional : notes.m_list)
            add(conditional);
    }
    std::size_t size() const { return m_list.size(); }
    // What the verdict says of each.
    QStringList list() const;

private:
    std::vector<const CustomProperty *> m_list;
    std::unique_ptr<std::unordered_set<const CustomProperty *>> m_seen;
};

struct CustomProperty
{
    // Its last definition, among all of them.
    std::size_t last = 0;
    // The definition taken, and whether it is a conditional one.
    const Declaration *taken = nullptr;
    bool conditional = false;
    enum { Unresolved, Resolving, Resolved } state = Unresolved;
    std::vector<Token> resolved;
    // The notes of the conditional definitions that its value takes, its own included.
    NoteList notes;
};
// A definition of a custom property, and the one before it of the same property, if any.
struct Definition
{
    Declaration declaration;
    std::optional<std::size_t> previous;
};

// The custom properties of a text, in the order they are first defined, each found by its name.
struct CustomProperties
{
    std::vector<CustomProperty> list;
    std::vector<Definition> definitions;
    std::unordered_map<std::u16string_view, std::size_t> byName;

    CustomProperty *find(QStringView name)
    {
        const auto found = byName.find(keyOf(name));
        return found == byName.end() ? nullptr : &list[found->second];
    }

    void define(const Declaration &definition)
    {
        const auto [entry, added] = byName.try_emplace(keyOf(definition.name), list.size());
        if (added)
            list.emplace_back();
        CustomProperty &property = list[entry->second];
        definitions.push_back({definition, added ? std::nullopt : std::optional(property.last)});
        property.last = definitions.size() - 1;
    }
};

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

// @media (prefers-color-scheme: dark), which a page in the light scheme does not meet.
bool darkSchemeOnly(const Token &atKeyword, TokenSpan prelude)
{
    if (!atKeyword.isKeyword("media"_L1))
        return false;
    const auto ident = [&](QLatin1StringView name) {
        return std::any_of(prelude.begin(), prelude.end(), [name](const Token &token) {
            return token.is(TokenType::Ident) && token.isKeyword(name);
        });
    };
    return ident("prefers-color-scheme"_L1) && ident("dark"_L1);
}

// The selectors of a list, each as written, without the blanks around it.
std::vector<QStringView> selectorsOf(TokenSpan selector)
{
    std::vector<QStringView> parts;
    for (const TokenSpan part : CommaSeparated(selector))
        parts.push_back(SourceOf(part));
    return parts;
}

// Whether a definition applies to a plain page in the light scheme, as seen from the rule that
// sets a page color: outside any rule, for the whole document, or for a selector of that rule.
// Each rule's selectors are looked at once, however many definitions the rule holds.
class PlainPage
{
public:
    explicit PlainPage(TokenSpan colorRule) : m_colorRuleSelector(colorRule) {}

    bool applies(const Place &place)
    {
        if (!place.condition.isEmpty())
            return false;
        if (place.selector.empty())
            return true;
        if (const auto known = m_rules.constFind(place.rule); known != m_rules.cend())
            return *known;
        const std::vector<QStringView> selectors = selectorsOf(place.selector);
        const bool applies =
            std::any_of(selectors.begin(), selectors.end(), [this](QStringView selector) {
                for (const auto root : {":root"_L1, "html"_L1, "body"_L1, "*"_L1})
                    if (IsKeyword(selector, root))
                        return true;
                return colorRule().contains(keyOf(selector));
            });
        m_rules.insert(place.rule, applies);
        return applies;
    }

private:
    // The color rule's selectors, looked up by the first definition under a selector: a rule of
    // many selectors and no custom property needs none of them.
    const std::unordered_set<std::u16string_view> &colorRule()
    {
        if (!m_colorRule) {
            m_colorRule.emplace();
            for (const QStringView selector : selectorsOf(m_colorRuleSelector))
                m_colorRule->insert(keyOf(selector));
        }
        return *m_colorRule;
    }

    TokenSpan m_colorRuleSelector;
    std::optional<std::unordered_set<std::u16string_view>> m_colorRule;
    QHash<std::size_t, bool> m_rules;
};

// The declarations of a style sheet that set page colors, and its custom properties. Rules are
// numbered as they begin: 0 holds the declarations outside any rule; rules inside at-rules and
// nested rules are rules too.
class StyleSheet
{
public:
    explicit StyleSheet(QStringView text) : m_text(text) {}

    std::vector<Declaration> declarations;
    CustomProperties custom;

    void read(TokenSpan block, const Place &place, int depth)
    {
        if (depth > deepest)
            NotAColor(m_text);
        for (const BlockItem &item : ItemsOf(block, true)) {
            const Token &first = item.prelude.front();
            if (!item.block) {
                if (!first.is(TokenType::AtKeyword))
                    declaration(item.prelude, place);
            } else if (!first.is(TokenType::AtKeyword)) {
                read(*item.block, {++m_rules, item.prelude, place.condition}, depth + 1);
            } else if (holdsRules(first)) {
                // The rules in it are the page's rules; declarations in it belong to the rule
                // around it.
                Place within = place;
                if (darkSchemeOnly(first, item.prelude))
                    within.condition = SourceOf(item.prelude);
                read(*item.block, within, depth + 1);
            }
        }
    }

private:
    static bool startsDeclaration(TokenSpan item)
    {
        const TokenSpan rest = TrimmedTokens(item.subspan(1));
        return !rest.empty() && rest.front().is(TokenType::Colon);
    }

    void declaration(TokenSpan item, const Place &place)
    {
        if (!item.front().is(TokenType::Ident) || !startsDeclaration(item))
            NotAColor(m_text);
        const TokenSpan afterName = TrimmedTokens(item.subspan(1));
        const TokenSpan value = WithoutImportant(afterName.subspan(1)).first;
        const Declaration found{place, item.front().value, value, SourceOf(value)};
        if (setsAPageColor(found.name))
            declarations.push_back(found);
        if (!IsCustomPropertyName(found.name))
            return;
        custom.define(found);
    }

    QStringView m_text;
    std::size_t m_rules = 0;
};

QStringList NoteList::list() const
{
    QStringList notes;
    for (const CustomProperty *conditional : m_list) {
        const Place &place = conditional->taken->place;
        const QStringView where =
            place.condition.isEmpty() ? SourceOf(place.selector) : place.condition;
        notes << u"%1 is defined only under %2, which a plain page does not match; it is "
                 "taken from there."_s.arg(conditional->taken->name, QuotedInput(where));
    }
    return notes;
}

// Takes for each custom property its last definition that applies to a plain page, else its last
// definition, with a note that names where that one applies.
void takeDefinitions(CustomProperties &custom, PlainPage &plainPage)
{
    for (CustomProperty &property : custom.list) {
        property.taken = &custom.definitions[property.last].declaration;
        property.conditional = true;
        for (std::optional<std::size_t> at = property.last; at;
             at = custom.definitions[*at].previous)
            if (plainPage.applies(custom.definitions[*at].declaration.place)) {
                property.taken = &custom.definitions[*at].declaration;
                property.conditional = false;
                break;
            }
    }
}

// Puts the custom properties in for var(): each one once, remembered, and all together within
// the budget of work.
class Variables
{
public:
    explicit Variables(CustomProperties &custom) : m_custom(custom) {}

    // The value with its variables put in, kept in the storage given where it has any, and the
    // notes of the conditional definitions it takes.
    TokenSpan resolve(TokenSpan value, QStringView written, std::vector<Token> &storage,
                      NoteList &notes)
    {
        if (std::none_of(value.begin(), value.end(), isVar))
            return value;
        m_quoted = written;
        storage.clear();
        substitute(value, written, 0, storage, notes);
        PairBlocks(storage);
        return storage;
    }

    std::vector<Token> resolveProperty(CustomProperty &custom, NoteList &notes)
    {
        m_quoted = custom.taken->written;
        std::vector<Token> resolved = property(custom, 0);
        notes.add(custom.notes);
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
            if (custom.conditional)
                custom.notes.add(&custom);
            substitute(custom.taken->value, custom.taken->written, depth, custom.resolved,
                       custom.notes);
            custom.state = CustomProperty::Resolved;
        }
        return custom.resolved;
    }

    void substitute(TokenSpan value, QStringView written, int depth, std::vector<Token> &into,
                    NoteList &notes)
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
                !IsCustomPropertyName(arguments.front().value))
                NotAColor(written);
            const QStringView name = arguments.front().value;
            const TokenSpan rest = TrimmedTokens(arguments.subspan(1));
            if (!rest.empty() && !rest.front().is(TokenType::Comma))
                NotAColor(written);
            if (CustomProperty *found = m_custom.find(name)) {
                if (found->state == CustomProperty::Resolving)
                    throw Exception(
                        u"'%1' uses %2, which refers to itself."_s.arg(QuotedInput(written), name));
                const std::vector<Token> &tokens = property(*found, depth + 1);
                spend(qsizetype(tokens.size() + found->notes.size()));
                into.insert(into.end(), tokens.begin(), tokens.end());
                notes.add(found->notes);
            } else if (!rest.empty()) {
                substitute(TrimmedTokens(rest.subspan(1)), written, depth + 1, into, notes);
            } else {
                throw Exception(u"'%1' uses %2, which the text does not define."_s.arg(
                    QuotedInput(written), name));
            }
            i += token.span;
        }
    }

    CustomProperties &m_custom;
    qsizetype m_work = 0;
    // The value whose variables are being put in.
    QStringView m_quoted;
};

// The color that the background shorthand sets: the one among the values of its last layer, which
// may also hold an image, its position, size, repetition and the like. A background without a
// color is transparent, unless it is all images, which have no single color.
ScreenColor backgroundColor(TokenSpan value, QStringView written)
{
    const std::vector<TokenSpan> items = ComponentValues(value);
    std::vector<TokenSpan> lastLayer;
    for (const TokenSpan item : items) {
        if (item.front().is(TokenType::Comma))
            lastLayer.clear();
        else
            lastLayer.push_back(item);
    }
    if (items.size() == 1 && !IsImage(items.front()) &&
        !(items.front().front().is(TokenType::Ident) && items.front().front().isKeyword("none"_L1)))
        return PageColorOf(items.front(), written);
    for (const TokenSpan item : lastLayer)
        if (IsColorOnAPage(item))
            return PageColorOf(item, written);
    // Images alone: the first is refused, with the reason an image gives.
    for (const TokenSpan item : items)
        if (IsImage(item))
            PageColorOf(item, written);
    return ScreenColor{{0, 0, 0}, 0, false};
}

PastedColor pasted(const ScreenColor &color, QStringView written, const QStringList &notes)
{
    return PastedColor{color, written.toString(), notes};
}

PageColors readStyleSheet(TokenSpan tokens, QStringView text)
{
    StyleSheet sheet(text);
    sheet.read(tokens, {}, 0);
    // In the order the rules begin, each rule's in the order written; a nested rule can come
    // between two of the rule around it.
    const auto byRule = [](const Declaration &a, const Declaration &b) {
        return a.place.rule < b.place.rule;
    };
    if (!std::is_sorted(sheet.declarations.begin(), sheet.declarations.end(), byRule))
        std::stable_sort(sheet.declarations.begin(), sheet.declarations.end(), byRule);
    for (const Declaration &declaration : sheet.declarations)
        if (declaration.place.rule != sheet.declarations.front().place.rule)
            throw Exception(
                u"'%1' has more than one rule that sets a page color: paste one rule."_s.arg(
                    QuotedInput(text)));
    PlainPage plainPage(sheet.declarations.empty() ? TokenSpan()
                                                   : sheet.declarations.front().place.selector);
    takeDefinitions(sheet.custom, plainPage);
    Variables variables(sheet.custom);
    std::vector<Token> storage;
    if (!sheet.declarations.empty()) {
        // Every declaration is read, so that any one that is no color refuses the paste; the last
        // of each property is the one taken. A value written again is read once.
        std::vector<ScreenColor> read;
        QHash<std::pair<QStringView, bool>, std::size_t> readAt;
        std::optional<std::size_t> textColor, background;
        NoteList textNotes, backgroundNotes;
        for (const Declaration &declaration : sheet.declarations) {
            NoteList notes;
            const TokenSpan value =
                variables.resolve(declaration.value, declaration.written, storage, notes);
            const bool shorthand = IsKeyword(declaration.name, "background"_L1);
            // Only a value without variables is the text it was written as.
            const bool plain = value.data() == declaration.value.data();
            const std::pair key{declaration.written, shorthand};
            std::size_t at = plain ? readAt.value(key, read.size()) : read.size();
            if (at == read.size()) {
                read.push_back(shorthand ? backgroundColor(value, declaration.written)
                                         : PageColorOf(value, declaration.written));
                if (plain)
                    readAt.insert(key, at);
            }
            if (IsKeyword(declaration.name, "color"_L1)) {
                textColor = at;
                textNotes = std::move(notes);
            } else {
                background = at;
                backgroundNotes = std::move(notes);
            }
        }
        const auto lastOf = [&](const std::optional<std::size_t> &at, bool isText,
                                const NoteList &notes) -> std::optional<PastedColor> {
            if (!at)
                return std::nullopt;
            // The last declaration of the property is the one whose value was read last.
            const auto last = std::find_if(
                sheet.declarations.rbegin(), sheet.declarations.rend(),
                [&](const Declaration &d) { return IsKeyword(d.name, "color"_L1) == isText; });
            return pasted(read[*at], last->written, notes.list());
        };
        PageColors colors;
        colors.text = lastOf(textColor, true, textNotes);
        colors.background = lastOf(background, false, backgroundNotes);
        return colors;
    }

    // Colors defined only as custom properties, as design tokens and Tailwind's palette hold them.
    std::optional<PastedColor> only;
    for (CustomProperty &property : sheet.custom.list) {
        const QStringView written = property.taken->written;
        NoteList notes;
        const std::vector<Token> value = variables.resolveProperty(property, notes);
        if (!ColorOfTokens(value, written))
            continue;
        if (only)
            throw Exception(u"'%1' names more than one color: paste one."_s.arg(QuotedInput(text)));
        only = pasted(PageColorOf(value, written), written, notes.list());
    }
    if (!only)
        NotAColor(text);
    PageColors colors;
    colors.chosen = only;
    return colors;
}

qsizetype utf8Size(QStringView text)
{
    qsizetype bytes = 0;
    for (const QChar c : text)
        bytes += c.unicode() < 0x80 ? 1 : c.unicode() < 0x800 ? 2 : c.isSurrogate() ? 2 : 3;
    return bytes;
}

// Blanks, control characters and any other space a page may carry, the no-break space among them.
bool isBlank(QChar c)
{
    return c.unicode() <= 32 || c.category() == QChar::Other_Control || c.isSpace();
}

QStringView trimPasted(QStringView text)
{
    while (!text.isEmpty() && isBlank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && isBlank(text.back()))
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

// Whether a style sheet has more than one rule outside any other rule: then it is a page.
bool isPage(TokenSpan tokens, int depth = 0)
{
    int rules = 0;
    // Where the rule or statement that the scan is in began: after the last semicolon or block.
    std::size_t start = 0;
    for (std::size_t i = 0; i < tokens.size() && depth <= deepest; i += tokens[i].span) {
        if (tokens[i].is(TokenType::Semicolon))
            start = i + 1;
        if (!tokens[i].is(TokenType::OpenCurly))
            continue;
        while (start < i && tokens[start].is(TokenType::Whitespace))
            ++start;
        const TokenSpan inside = tokens.subspan(i + 1, tokens[i].span - 2);
        if (!tokens[start].is(TokenType::AtKeyword))
            ++rules;
        else if (holdsRules(tokens[start]) && isPage(inside, depth + 1))
            return true;
        else if (holdsRules(tokens[start]))
            rules += isStyleSheet(inside) ? 1 : 0;
        if (rules > 1)
            return true;
        start = i + tokens[i].span;
    }
    return false;
}
} // namespace

PageColors ReadPageColors(const QString &input)
{
    if (const qsizetype bytes = utf8Size(input); bytes > LargestText) {
        const auto megabytes = [](qsizetype size) {
            // Up to the next tenth, so that a text just over the limit never reads as the limit.
            return QString::number(std::ceil(double(size) * 10 / (1024 * 1024)) / 10);
        };
        throw Exception(u"The text is %1 MB: Tintor reads colors from texts of up to %2 MB."_s.arg(
            megabytes(bytes), megabytes(LargestText)));
    }
    // Blanks and control characters come off the ends before U+0000 becomes a character.
    QStringView trimmed = trimPasted(input);
    // The text that the tokens point into: the one given, or the one that preprocessing or a
    // no-break space made.
    QString owner = input;
    if (std::optional<QString> preprocessed = PreprocessedCss(trimmed)) {
        owner = *preprocessed;
        trimmed = owner;
    }
    if (IsHtmlDocument(trimmed))
        return ReadPage(ReadHtmlPage(trimmed.toString()));
    // A color copied from JSON or code comes in one pair of quotes.
    if (trimmed.size() >= 2 && (trimmed.front() == u'"' || trimmed.front() == u'\'') &&
        trimmed.back() == trimmed.front())
        trimmed = trimPasted(trimmed.sliced(1, trimmed.size() - 2));
    // A no-break space, as copied from a web page, is a blank like any other.
    if (trimmed.contains(u'\u00A0')) {
        QString blanked = trimmed.toString();
        blanked.replace(u'\u00A0', u' ');
        owner = blanked;
        trimmed = owner;
    }
    Tokens tokens = Tokenize(trimmed);
    if (!tokens.balanced)
        NotAColor(trimmed);
    const TokenSpan all = TrimmedTokens(tokens.list);
    if (isStyleSheet(all) && isPage(all)) {
        PageSource page;
        page.styleSheets.push_back({owner, std::move(tokens)});
        return ReadPage(page);
    }
    if (isStyleSheet(all))
        return readStyleSheet(all, trimmed);
    TokenSpan value = all;
    if (!value.empty() && value.back().is(TokenType::Semicolon))
        value = value.first(value.size() - 1);
    value = WithoutImportant(value).first;
    PageColors colors;
    colors.chosen = pasted(PageColorOf(value, trimmed), SourceOf(value), {});
    return colors;
}
