/*
 * Works out which text and background colors a browser would give the root and the body of a page,
 * following the CSS cascade. Style sheets, style attributes and the body's color hints are first
 * read into one list of declarations per element, each tagged with tier, layer, specificity and
 * order. Then the layers are ranked, the color schemes settled, and the colors computed, the
 * root's before the body's, which may inherit them. The later steps keep pointers into those
 * lists, so nothing may be added to them once reading has ended. Limits on depth and work stop
 * runaway pages.
 */
#include "cascade.h"

#include "conditions.h"
#include "conversions.h"
#include "csscolor.h"

#include <QHash>

#include <algorithm>
#include <deque>
#include <map>
#include <string_view>
#include <unordered_map>
#include <utility>

using namespace Qt::StringLiterals;

namespace {
// Limits three recursions alike: nested rules, nested variables and nested light-dark(). The test
// is depth > deepest, so level 32 still passes and level 33 does not; the first two throw there,
// while light-dark() only makes its value invalid.
constexpr int deepest = 32;
// Tokens that putting variables in may make, and steps that :has() may take, whatever the page.
constexpr qsizetype workBudget = 1'000'000;
// One budget for the whole page: each selector match draws on what the earlier ones left.
constexpr qsizetype matchBudget = 10'000'000;

// The values index the two-element arrays of matches, declarations, variables and schemes, so they
// must stay 0 and 1.
enum Target { Root = 0, Body = 1 };
// Canvas in the dark color scheme, as Chromium paints it.
constexpr RGBComponents darkCanvas{18, 18, 18};
// Custom has two uses: a declaration stored with it is a custom property, but propertyOf() also
// returns it for a property that is not read here.
enum class Property { Color, Background, Scheme, Custom };
// From weakest to strongest, before layers, specificity and order.
enum Tier { Hint, Author, StyleAttribute, ImportantAuthor, ImportantStyleAttribute };

// One declaration as it applies to one element. A rule that matches both the root and the body is
// stored twice, each copy with the specificity of its own match. The spans and views point into
// tokens and text held by the page source or by the cascade, so a Declared must not outlive them.
struct Declared
{
    Property property;
    // The name with its leading dashes; empty unless property is Custom.
    QStringView custom;
    TokenSpan value;
    // background's value, of which the color is taken; all's, which sets both colors.
    bool shorthand = false;
    bool all = false;
    Tier tier = Author;
    // An index into m_layers; 0, the unnamed outermost layer, holds whatever is in no @layer.
    int layer = 0;
    Specificity specificity;
    // Counts up over the sheets and then the style attributes, so that the later declaration wins
    // where all else is equal.
    qsizetype order = 0;
    // For the verdict: the rule's selector and the declaration, as written.
    QString where;
    QStringView written;
};

// A node in the tree of cascade layers. Nodes refer to each other by index into m_layers, because
// that vector grows while sheets are read and growth may move its elements.
struct Layer
{
    int parent = -1;
    // Holds the named sublayers only; children has the anonymous ones too, in order of first
    // appearance, which is the order rankLayers() needs.
    std::map<QString, int> named;
    std::vector<int> children;
    // Has no meaning until rankLayers() has run. A higher rank wins among normal declarations and
    // loses among important ones.
    int rank = 0;
};

// True where the value is exactly one identifier and that is the keyword asked for or, with none
// given, one of the five below. An empty value is therefore no keyword, which compute() relies on
// when it passes one to mean unset.
bool isCssWideKeyword(TokenSpan value, QLatin1StringView which = {})
{
    if (value.size() != 1 || !value[0].is(TokenType::Ident))
        return false;
    if (!which.isEmpty())
        return value[0].isKeyword(which);
    for (const auto keyword :
         {"inherit"_L1, "initial"_L1, "unset"_L1, "revert"_L1, "revert-layer"_L1})
        if (value[0].isKeyword(keyword))
            return true;
    return false;
}

// Looks at the flat list of tokens, so a var() nested in another function is found as well, as in
// rgb(var(--r), 0, 0).
bool hasVar(TokenSpan value)
{
    return std::any_of(value.begin(), value.end(), [](const Token &t) {
        return t.is(TokenType::Function) && t.isKeyword("var"_L1);
    });
}

// A color a computed value has: what a screen shows of it and the tokens it was written as, with
// variables put in, for currentColor inside another color.
struct Computed
{
    ScreenColor screen;
    std::vector<Token> tokens;
    // Where it came from, for the verdict; empty for a browser's default.
    QString from;
    // Set only for the body, and only where the root's value came from a declaration, so that the
    // note can name that source.
    bool inherited = false;
};

// Serves for one reading: read() fills lists, ranks and caches that are not reset, so a second
// call on the same object would mix both runs. It keeps a reference to the source, which has to
// outlive it.
class Cascade
{
public:
    // Layer 0 must exist before anything is read, since a Context starts in it and strength()
    // looks up its rank.
    explicit Cascade(const PageSource &source) : m_source(source) { m_layers.emplace_back(); }

    PageColors read()
    {
        for (const StyleSheetText &sheet : m_source.styleSheets) {
            Context top;
            top.owner = sheet.owner;
            // A sheet without an owner takes the root's first child instead, so a @scope that
            // names no start is rooted there.
            if (!top.owner && m_source.tree.root && !m_source.tree.root->children.empty())
                top.owner = m_source.tree.root->children.front();
            read(sheet.tokens.list, top, 0);
        }
        readStyleAttribute(m_source.rootStyle, Root);
        readStyleAttribute(m_source.bodyStyle, Body);
        for (const auto &[hint, property] :
             {std::pair{&m_source.bodyBackground, Property::Background},
              std::pair{&m_source.bodyText, Property::Color}}) {
            if (!*hint)
                continue;
            // A hint enters as an ordinary declaration in the weakest tier, so a valid declaration
            // of the same property in a sheet beats it at any specificity. Its color is turned
            // into hex text to give it tokens like the others.
            Declared d;
            d.property = property;
            d.value =
                tokensOf(RGBToHexText((*hint)->color[0], (*hint)->color[1], (*hint)->color[2]));
            d.tier = Hint;
            d.where = (*hint)->written;
            m_declared[Body].push_back(d);
        }
        // Ranks can be given only now, with the sheets all read, because a later sheet may still
        // add a sublayer to an earlier layer. They must be given before schemeOf(), the first step
        // that sorts by them.
        rankLayers(0, 0);

        // The color schemes that the page asks for: the root's decides the canvas.
        const Scheme rootScheme = schemeOf(Root).value_or(Scheme::Normal);
        // A body that declares no scheme inherits the root's.
        const Scheme bodyScheme = schemeOf(Body).value_or(rootScheme);
        // Without a stated preference, darkSchemeOnly decides; an element that asks for light is
        // not dark even then.
        const auto dark = [this](Scheme scheme) {
            return scheme == Scheme::Dark || (scheme == Scheme::Normal && m_source.darkSchemeOnly);
        };
        m_darkScheme = {dark(rootScheme), dark(bodyScheme)};

        // The root's color comes first because currentColor in its background needs it, and both
        // come before the body's colors, which may inherit them. The root has no parent, so the
        // initial value is passed as the inherited one.
        const Computed rootColor =
            compute(Root, Property::Color, m_darkScheme[Root] ? m_white : m_black, nullptr);
        const Computed rootBackground =
            compute(Root, Property::Background, m_transparent, &rootColor);
        const Computed bodyColor = compute(Body, Property::Color, rootColor, nullptr);
        const Computed bodyBackground =
            compute(Body, Property::Background, rootBackground, &bodyColor);

        PageColors colors;
        colors.page = true;
        colors.text = pasted(bodyColor, textNote(bodyColor));
        colors.background = pasted(
            bodyBackground, backgroundNote(rootBackground, bodyBackground, m_darkScheme[Root]));
        colors.rootBackground = pasted(rootBackground, {});
        if (m_darkScheme[Root])
            colors.canvas = darkCanvas;
        // Sheets that were not read could change the result, so the notes say that there are some.
        if (m_source.linkedStyleSheets > 0 || m_imports > 0)
            colors.notes << u"The page links style sheets that were not read."_s;
        return colors;
    }

private:
    // What a block hands down to the blocks inside it. It is passed by const reference and copied
    // before a change, so a selector, layer or scope ends with its block and does not reach the
    // blocks beside it.
    struct Context
    {
        // Null outside style rules, which is how read() knows to drop loose declarations. It is
        // also the parent against which nested selectors are parsed.
        std::shared_ptr<const Selector> rule;
        // Indexed by Target; empty where the selector does not match that element, and then
        // declaration() stores nothing for it.
        std::array<std::optional<Specificity>, 2> matches;
        QString where;
        int layer = 0;
        Tier tier = Author;
        // Inside @scope: the elements that are its roots, and those that end it.
        bool scoped = false;
        // Where this is null, scopedMatch() takes the sheet's owner as the only root.
        std::shared_ptr<const Selector> scopeStart;
        std::shared_ptr<const Selector> scopeEnd;
        const Element *owner = nullptr;
    };

    static PastedColor pasted(const Computed &computed, const QString &note)
    {
        PastedColor color{computed.screen, SourceOf(computed.tokens).toString(), {}};
        if (!note.isEmpty())
            color.notes << note;
        return color;
    }

    static QString textNote(const Computed &text)
    {
        if (text.from.isEmpty())
            return u"No rule sets a text color: the browser's default, black."_s;
        if (text.inherited)
            return u"The text color comes from %1, which the body inherits."_s.arg(text.from);
        return u"The text color comes from %1."_s.arg(text.from);
    }

    static QString backgroundNote(const Computed &root, const Computed &body, bool dark)
    {
        // A fully transparent background counts as not set, since what lies beneath it shows. With
        // html { background: navy } and body { background: transparent }, the note names the html
        // rule alone.
        const bool rootSet = !root.from.isEmpty() && root.screen.alpha != Rational(0);
        const bool bodySet = !body.from.isEmpty() && body.screen.alpha != Rational(0);
        if (rootSet && bodySet)
            return u"The background comes from %1, over %2."_s.arg(body.from, root.from);
        if (rootSet || bodySet)
            return u"The background comes from %1."_s.arg(bodySet ? body.from : root.from);
        if (dark)
            return u"No rule sets a background: the canvas, %1 in the dark color scheme that the "
                   "page asks for."_s.arg(
                       RGBToHexText(darkCanvas[0], darkCanvas[1], darkCanvas[2]));
        return u"No rule sets a background: the canvas, white."_s;
    }

    // Tokens of a text of our own, kept as long as the cascade.
    TokenSpan tokensOf(const QString &text)
    {
        // The string is stored first and tokenized where it lies, because tokens view their text.
        // A deque leaves its elements in place when it grows at the end, so spans given out
        // earlier stay valid.
        m_texts.push_back(text);
        m_tokens.push_back(Tokenize(m_texts.back()));
        return TrimmedTokens(m_tokens.back().list);
    }

    // The result's from stays empty, which marks it as a browser's default for the notes.
    Computed defaultColor(const QString &text)
    {
        const TokenSpan tokens = tokensOf(text);
        return {PageColorOf(tokens, text), {tokens.begin(), tokens.end()}, {}};
    }

    void readStyleAttribute(const QString &text, Target target)
    {
        if (text.isEmpty())
            return;
        // Tokenized straight from the source's own string, so only the tokens need keeping here.
        m_tokens.push_back(Tokenize(text));
        Context attribute;
        attribute.tier = StyleAttribute;
        // A style attribute has no selector. It matches its own element with zero specificity, and
        // its tier alone lifts it above the normal rules of the sheets.
        attribute.matches[target] = Specificity{};
        attribute.where =
            target == Root ? u"the root's style attribute"_s : u"the body's style attribute"_s;
        attribute.rule = nullptr;
        readDeclarations(m_tokens.back().list, attribute);
    }

    void readDeclarations(TokenSpan block, const Context &context)
    {
        for (std::size_t i = 0; i < block.size();) {
            // Stepping by span jumps over whole functions and blocks, so a semicolon inside
            // brackets does not end the declaration.
            std::size_t end = i;
            while (end < block.size() && !block[end].is(TokenType::Semicolon))
                end += block[end].span;
            declaration(TrimmedTokens(block.subspan(i, std::min(end, block.size()) - i)), context);
            i = end + 1;
        }
    }

    // A block of rules (at the top, or inside @media and the like) or of declarations and nested
    // rules (inside a style rule).
    void read(TokenSpan block, const Context &context, int depth)
    {
        if (depth > deepest)
            throw Exception(u"The page nests its rules more than %1 deep."_s.arg(deepest));
        // Whether a style rule is around decides how the block is split. @media inside a style
        // rule keeps that rule in its context, so declarations directly in it still apply; outside
        // any style rule they are dropped.
        for (const BlockItem &item : ItemsOf(block, context.rule != nullptr)) {
            const Token &first = item.prelude.front();
            const bool atRule = first.is(TokenType::AtKeyword);
            if (atRule && !item.block)
                statement(first, TrimmedTokens(item.prelude.subspan(1)), context);
            else if (atRule)
                atBlock(first, TrimmedTokens(item.prelude.subspan(1)), *item.block, context, depth);
            else if (item.block)
                styleRule(item.prelude, *item.block, context, depth);
            else if (context.rule)
                declaration(item.prelude, context);
        }
    }

    // The block is read even where neither element matches, since a nested rule may still match
    // one of them and layers named inside must still be made. A selector that does not parse drops
    // the block with everything nested in it.
    void styleRule(TokenSpan prelude, TokenSpan inside, const Context &context, int depth)
    {
        std::shared_ptr<const Selector> selector = Selector::parse(prelude, context.rule);
        if (!selector)
            return;
        Context rule = context;
        rule.rule = selector;
        rule.where = SourceOf(prelude).toString();
        for (const Target target : {Root, Body}) {
            const Element *element = target == Root ? m_source.tree.root : m_source.tree.body;
            rule.matches[target] = !element ? std::nullopt
                                   : context.scoped
                                       ? scopedMatch(*selector, *element, context)
                                       : selector->match(*element, m_source.tree, m_matchBudget);
            // Tested after each element, so that an answer cut short by a spent budget is not
            // used.
            if (m_matchBudget < 0)
                throw Exception(u"The page's selectors take too much work to match."_s);
        }
        read(inside, rule, depth + 1);
    }

    // The most specific match of a rule inside @scope, with each of the element's ancestors (or
    // itself) that is a root of the scope, where no end of the scope lies between.
    std::optional<Specificity> scopedMatch(const Selector &selector, const Element &element,
                                           const Context &context)
    {
        std::optional<Specificity> best;
        // Tries the element itself and then each ancestor as the scope's root. For the body in
        // @scope (html) to (body), the body is no root; html is one, but the walk up to it meets
        // the body, which matches the end, so the rule does not apply.
        for (const Element *root = &element; root; root = root->parent) {
            const bool isRoot =
                context.scopeStart
                    ? context.scopeStart->match(*root, m_source.tree, m_matchBudget).has_value()
                    : root == context.owner;
            if (!isRoot)
                continue;
            bool ended = false;
            // The root itself is left out of the test: the walk stops before it, so an end
            // selector that also matches the root does not close the scope there.
            for (const Element *at = &element; at != root && context.scopeEnd; at = at->parent)
                ended =
                    ended ||
                    context.scopeEnd->match(*at, m_source.tree, m_matchBudget, root).has_value();
            if (ended)
                continue;
            if (const auto found = selector.match(element, m_source.tree, m_matchBudget, root))
                best = std::max(best.value_or(*found), *found);
        }
        return best;
    }

    // @scope (start) to (end): each part a selector list in parentheses, both left out or the end.
    bool scope(TokenSpan prelude, Context &within)
    {
        // The index at moves through the prelude: in (.card) to (.end) the start takes item 0, the
        // word "to" item 1 and the end item 2, which leaves at equal to the size, 3. A selector
        // that does not parse, or anything left over, gives false, and atBlock() then skips the
        // whole block.
        const std::vector<TokenSpan> items = ComponentValues(prelude);
        std::size_t at = 0;
        const auto selectorIn = [&](std::shared_ptr<const Selector> &into) {
            if (at >= items.size() || !items[at][0].is(TokenType::OpenParen))
                return false;
            into = Selector::parse(items[at].subspan(1, items[at].size() - 2), nullptr);
            ++at;
            return into != nullptr;
        };
        if (at < items.size() && items[at][0].is(TokenType::OpenParen) &&
            !selectorIn(within.scopeStart))
            return false;
        if (at < items.size()) {
            if (!(items[at].size() == 1 && items[at][0].isKeyword("to"_L1)))
                return false;
            ++at;
            if (!selectorIn(within.scopeEnd))
                return false;
        }
        within.scoped = true;
        // Selectors in the scope are not relative to a style rule around it. Clearing the rule
        // also means that declarations standing directly in the @scope block are dropped.
        within.rule = nullptr;
        return at == items.size();
    }

    void atBlock(const Token &at, TokenSpan prelude, TokenSpan inside, const Context &context,
                 int depth)
    {
        // A block whose condition fails is not read at all, so layers first named inside it are
        // not made and take no place in the order.
        if (at.isKeyword("media"_L1)) {
            if (MediaMatches(prelude))
                read(inside, context, depth + 1);
        } else if (at.isKeyword("supports"_L1)) {
            if (supports(prelude))
                read(inside, context, depth + 1);
        } else if (at.isKeyword("layer"_L1)) {
            Context within = context;
            // A prelude that is not one dotted name, such as a list with a comma, gives -1, and
            // the block is skipped.
            within.layer = prelude.empty() ? anonymousLayer(context.layer)
                                           : layerNamed(context.layer, prelude);
            if (within.layer >= 0)
                read(inside, within, depth + 1);
        } else if (at.isKeyword("scope"_L1)) {
            Context within = context;
            if (scope(prelude, within))
                read(inside, within, depth + 1);
        }
        // @container, @starting-style, @font-face, @keyframes and the rest apply to no part of a
        // plain page that shows its body's colors.
    }

    void statement(const Token &at, TokenSpan prelude, const Context &context)
    {
        if (at.isKeyword("layer"_L1)) {
            // Naming layers ahead fixes their order: after "@layer reset, theme;" the block for
            // theme may come first in the text and its rules still beat those of reset.
            for (const TokenSpan name : CommaSeparated(prelude))
                layerNamed(context.layer, name);
        } else if (at.isKeyword("import"_L1)) {
            // An imported sheet is not read. It is counted for the note in read(), and a layer
            // named with layer() is made, so that it keeps its place among the others.
            ++m_imports;
            for (std::size_t i = 0; i < prelude.size(); i += prelude[i].span)
                if (prelude[i].is(TokenType::Function) && prelude[i].isKeyword("layer"_L1))
                    layerNamed(context.layer,
                               TrimmedTokens(prelude.subspan(i + 1, prelude[i].span - 2)));
        }
    }

    int anonymousLayer(int parent)
    {
        m_layers.emplace_back().parent = parent;
        const int id = int(m_layers.size()) - 1;
        // The parent is looked up by index only after the new layer is added, since emplace_back()
        // may have moved the vector and left an earlier reference dangling.
        m_layers[parent].children.push_back(id);
        return id;
    }

    // A layer's dotted name, made where it is new; -1 for no name.
    int layerNamed(int parent, TokenSpan name)
    {
        int at = parent;
        // Alternates between wanting a name and wanting a dot. For base.buttons the loop finds or
        // makes base, passes the dot, then does the same for buttons inside base. A trailing dot
        // leaves this true and gives -1, although base has been made by then.
        bool expectName = true;
        for (const Token &token : name) {
            if (expectName && token.is(TokenType::Ident)) {
                const QString part = token.value.toString();
                const auto found = m_layers[at].named.find(part);
                if (found != m_layers[at].named.end()) {
                    at = found->second;
                } else {
                    const int id = anonymousLayer(at);
                    m_layers[at].named.emplace(part, id);
                    at = id;
                }
                expectName = false;
            } else if (!expectName && token.isDelim(u'.')) {
                expectName = true;
            } else {
                return -1;
            }
        }
        return expectName ? -1 : at;
    }

    // Sublayers come before the layer's own rules, each in the order it first appeared.
    int rankLayers(int layer, int next)
    {
        // Numbers the tree from the leaves up. With a layer a that holds a.x, and then a layer b,
        // the ranks are 0 for a.x, 1 for a, 2 for b and 3 for the outermost layer, so normal rules
        // in no layer beat the layered ones.
        for (const int child : m_layers[layer].children)
            next = rankLayers(child, next);
        m_layers[layer].rank = next;
        return next + 1;
    }

    bool supports(TokenSpan condition)
    {
        return SupportsMatches(
            condition,
            [this](const Token &property, TokenSpan value) {
                if (IsCustomPropertyName(property.value))
                    return true;
                const Property kind = propertyOf(property.value);
                if (kind == Property::Custom)
                    // Properties that this reader does not read, as a browser knows them: its own
                    // prefix and none.
                    return !property.value.startsWith(u"-") ||
                           property.value.startsWith(u"-webkit-", Qt::CaseInsensitive);
                Declared d;
                d.property = kind;
                d.shorthand = property.isKeyword("background"_L1);
                d.value = WithoutImportant(value).first;
                // A value with var() can be judged only once it is computed, so it counts as
                // supported, as a CSS-wide keyword does. The null color makes currentColor stand
                // for black, which is enough to test validity.
                return hasVar(d.value) || isCssWideKeyword(d.value) || colorTokens(d, nullptr);
            },
            [](TokenSpan selector) { return Selector::parse(selector, nullptr) != nullptr; });
    }

    // declaration() tests for custom names and for "all" before it calls this, because both would
    // come back as Custom and be thrown away there.
    static Property propertyOf(QStringView name)
    {
        if (IsKeyword(name, "color-scheme"_L1))
            return Property::Scheme;
        if (IsKeyword(name, "color"_L1))
            return Property::Color;
        if (IsKeyword(name, "background"_L1) || IsKeyword(name, "background-color"_L1))
            return Property::Background;
        return Property::Custom;
    }

    void declaration(TokenSpan item, const Context &context)
    {
        // An item that does not start with a name and a colon is dropped without an error, as
        // browsers do. The value after the colon may be empty, which is valid for a custom
        // property.
        if (item.size() < 2 || !item[0].is(TokenType::Ident))
            return;
        const TokenSpan rest = TrimmedTokens(item.subspan(1));
        if (rest.empty() || !rest[0].is(TokenType::Colon))
            return;
        const QStringView name = item[0].value;
        const auto [value, important] = WithoutImportant(rest.subspan(1));
        Declared d;
        d.value = value;
        d.written = SourceOf(item);
        d.where = context.where;
        d.layer = context.layer;
        // Counted before it is known whether the property matters. The gaps this leaves do no
        // harm, as the numbers are only compared with each other.
        d.order = m_order++;
        // ImportantAuthor - Author is 3 - 1 = 2, so the sum takes Author (1) to ImportantAuthor
        // (3) and StyleAttribute (2) to ImportantStyleAttribute (4). This holds only while Tier
        // keeps its order.
        d.tier = Tier(context.tier + (important ? ImportantAuthor - Author : 0));
        if (IsCustomPropertyName(name)) {
            d.property = Property::Custom;
            d.custom = name;
        } else if (IsKeyword(name, "all"_L1)) {
            // Stored as a color here and copied as a background below, so that it competes for
            // both properties. compute() accepts it only with a CSS-wide keyword.
            d.all = true;
            d.property = Property::Color;
        } else {
            d.property = propertyOf(name);
            if (d.property == Property::Custom)
                return;
            d.shorthand = IsKeyword(name, "background"_L1);
        }
        for (const Target target : {Root, Body}) {
            if (!context.matches[target])
                continue;
            d.specificity = *context.matches[target];
            m_declared[target].push_back(d);
            if (d.all) {
                Declared background = d;
                background.property = Property::Background;
                m_declared[target].push_back(background);
            }
        }
    }

    // The tuple is compared from left to right, so specificity counts only within one tier and
    // layer, and order only after that. Negating the rank turns the layers round for important
    // declarations: with layer a at 0, b at 1 and the outermost at 2, a normal declaration wins in
    // the outermost layer, but an important one wins in a, since 0 is greater than -1 and -2.
    auto strength(const Declared &d) const
    {
        const bool important = d.tier >= ImportantAuthor;
        const int rank = d.tier == Hint ? -1 : m_layers[d.layer].rank;
        return std::tuple(int(d.tier), important ? -rank : rank, d.specificity, d.order);
    }

    // The declarations of a property for an element, strongest first.
    std::vector<const Declared *> candidates(Target target, Property property)
    {
        std::vector<const Declared *> found;
        for (const Declared &d : m_declared[target])
            if (d.property == property)
                found.push_back(&d);
        strongestFirst(found);
        return found;
    }

    // The declarations of a custom property for an element, strongest first. The declarations of
    // every custom property are sorted out once, however many are looked up.
    std::vector<const Declared *> customCandidates(Target target, QStringView name)
    {
        CustomIndex &index = m_customIndex[target];
        const std::vector<Declared> &declared = m_declared[target];
        if (!index.built) {
            // Each declaration is linked to the one before it of the same name, with no list
            // of its own: a page may define tens of thousands of names and look up a few.
            index.before.assign(declared.size(), -1);
            for (qsizetype i = 0; i < qsizetype(declared.size()); ++i)
                if (declared[i].property == Property::Custom) {
                    // For a name declared at indexes 2, 5 and 9, last ends at 9, while before
                    // holds 5 at index 9, 2 at index 5 and -1 at index 2, where the chain ends.
                    const auto [last, added] = index.last.try_emplace(keyOf(declared[i].custom), i);
                    if (!added)
                        index.before[i] = std::exchange(last->second, i);
                }
            index.built = true;
        }
        std::vector<const Declared *> candidates;
        if (const auto found = index.last.find(keyOf(name)); found != index.last.end())
            for (qsizetype i = found->second; i >= 0; i = index.before[i])
                candidates.push_back(&declared[i]);
        // The chain runs from the last declaration back to the first. Reversing it restores the
        // order written, as candidates() has it before sorting.
        std::reverse(candidates.begin(), candidates.end());
        strongestFirst(candidates);
        return candidates;
    }

    void strongestFirst(std::vector<const Declared *> &declared) const
    {
        // The greater strength comes first, so callers start at the front and go on to weaker
        // declarations only when they pass one over.
        std::stable_sort(
            declared.begin(), declared.end(),
            [this](const Declared *a, const Declared *b) { return strength(*a) > strength(*b); });
    }

    // A view used as the hash key, not a copy, so the text must live as long as the index. The
    // comparison is exact: --Main and --main are two names, as CSS has it.
    static std::u16string_view keyOf(QStringView text)
    {
        return {text.utf16(), std::size_t(text.size())};
    }

    // The quirk of a page without a doctype: three or six hex digits without "#".
    TokenSpan quirkyHex(TokenSpan item)
    {
        // An empty span says that the quirk does not apply.
        if (!m_source.tree.quirks || item.size() != 1)
            return {};
        const Token &t = item[0];
        // The digits arrive as different tokens: fff is an identifier, 123 a number, and 12ab34 a
        // dimension made of the number 12 and the unit ab34.
        if (!(t.is(TokenType::Ident) || t.is(TokenType::Number) || t.is(TokenType::Dimension)) ||
            (t.source.size() != 3 && t.source.size() != 6) ||
            !std::all_of(t.source.begin(), t.source.end(),
                         [](QChar c) { return HexDigitValue(c) >= 0; }))
            return {};
        return tokensOf(u"#"_s + t.source.toString());
    }

    // Six hex digits without "#" are no color outside quirks mode, whatever the reader of a single
    // value takes.
    bool bareHex(TokenSpan item) const
    {
        return item.size() == 1 && !item[0].is(TokenType::Hash) && item[0].source.size() == 6 &&
               std::all_of(item[0].source.begin(), item[0].source.end(),
                           [](QChar c) { return HexDigitValue(c) >= 0; });
    }

    // The tokens of a color value with currentColor, system colors and light-dark() worked out;
    // current is what currentColor stands for (black where only validity matters).
    bool pageKeywords(TokenSpan value, const Computed *current, std::vector<Token> &out, int depth)
    {
        if (depth > deepest)
            return false;
        // The walk goes token by token into functions, so a keyword nested in color-mix() is
        // replaced too. After a return of false, out may be partly filled and has to be thrown
        // away.
        for (std::size_t i = 0; i < value.size();) {
            const Token &t = value[i];
            if (t.is(TokenType::Ident) && t.isKeyword("currentcolor"_L1)) {
                if (current)
                    out.insert(out.end(), current->tokens.begin(), current->tokens.end());
                else
                    out.push_back(tokensOf(u"black"_s)[0]);
                ++i;
                continue;
            }
            if (t.is(TokenType::Ident)) {
                if (const std::optional<QString> system = systemColor(t, m_dark)) {
                    const TokenSpan tokens = tokensOf(*system);
                    out.insert(out.end(), tokens.begin(), tokens.end());
                    ++i;
                    continue;
                }
            }
            if (t.is(TokenType::Function) && t.isKeyword("light-dark"_L1)) {
                const TokenSpan inside = value.subspan(i + 1, t.span - 2);
                std::size_t comma = 0;
                // Steps over nested functions whole. In light-dark(rgb(0, 0, 0), white) the span
                // of rgb() carries the walk past its inner commas, and the comma found is the one
                // before white.
                while (comma < inside.size() && !inside[comma].is(TokenType::Comma))
                    comma += inside[comma].span;
                if (comma >= inside.size())
                    return false;
                // m_dark belongs to the element being computed, as compute() set it. While sheets
                // are still being read, for @supports, it is false.
                const TokenSpan chosen = m_dark ? inside.subspan(comma + 1) : inside.first(comma);
                if (!pageKeywords(TrimmedTokens(chosen), current, out, depth + 1))
                    return false;
                i += t.span;
                continue;
            }
            out.push_back(t);
            ++i;
        }
        // One keyword may have become several tokens, so the spans copied along with the brackets
        // around it no longer fit. They are worked out again before the color is parsed.
        PairBlocks(out);
        return true;
    }

    // The system colors as Chromium shows them, in the light scheme and in the dark one.
    static std::optional<QString> systemColor(const Token &t, bool dark)
    {
        struct System
        {
            QLatin1StringView name, light, dark;
        };
        // Kept as text because callers tokenize it like a color on the page. An entry can thus use
        // any color syntax, as highlight does with an alpha of 0.8.
        static const System colors[] = {
            {"canvas"_L1, "#FFFFFF"_L1, "#121212"_L1},
            {"canvastext"_L1, "#000000"_L1, "#FFFFFF"_L1},
            {"accentcolor"_L1, "#0075FF"_L1, "#0075FF"_L1},
            {"accentcolortext"_L1, "#FFFFFF"_L1, "#FFFFFF"_L1},
            {"activetext"_L1, "#FF0000"_L1, "#FF0000"_L1},
            {"buttonborder"_L1, "#000000"_L1, "#FFFFFF"_L1},
            {"buttonface"_L1, "#EFEFEF"_L1, "#6B6B6B"_L1},
            {"buttontext"_L1, "#000000"_L1, "#FFFFFF"_L1},
            {"field"_L1, "#FFFFFF"_L1, "#3B3B3B"_L1},
            {"fieldtext"_L1, "#000000"_L1, "#FFFFFF"_L1},
            {"graytext"_L1, "#808080"_L1, "#808080"_L1},
            {"highlight"_L1, "rgba(0, 65, 198, 0.8)"_L1, "rgba(0, 65, 198, 0.8)"_L1},
            {"highlighttext"_L1, "#FFFFFF"_L1, "#FFFFFF"_L1},
            {"linktext"_L1, "#0000EE"_L1, "#9E9EFF"_L1},
            {"mark"_L1, "#FFFF00"_L1, "#FFFF00"_L1},
            {"marktext"_L1, "#000000"_L1, "#000000"_L1},
            {"selecteditem"_L1, "#1967D2"_L1, "#99C8FF"_L1},
            {"selecteditemtext"_L1, "#FFFFFF"_L1, "#3B3B3B"_L1},
            {"visitedtext"_L1, "#551A8B"_L1, "#D0ADF0"_L1},
            {"activeborder"_L1, "#000000"_L1, "#FFFFFF"_L1},
            {"activecaption"_L1, "#FFFFFF"_L1, "#121212"_L1},
            {"appworkspace"_L1, "#FFFFFF"_L1, "#121212"_L1},
            {"background"_L1, "#FFFFFF"_L1, "#121212"_L1},
            {"buttonhighlight"_L1, "#EFEFEF"_L1, "#6B6B6B"_L1},
            {"buttonshadow"_L1, "#EFEFEF"_L1, "#6B6B6B"_L1},
            {"captiontext"_L1, "#000000"_L1, "#FFFFFF"_L1},
            {"inactiveborder"_L1, "#000000"_L1, "#FFFFFF"_L1},
            {"inactivecaption"_L1, "#FFFFFF"_L1, "#121212"_L1},
            {"inactivecaptiontext"_L1, "#808080"_L1, "#808080"_L1},
            {"infobackground"_L1, "#FFFFFF"_L1, "#121212"_L1},
            {"infotext"_L1, "#000000"_L1, "#FFFFFF"_L1},
            {"menu"_L1, "#FFFFFF"_L1, "#121212"_L1},
            {"menutext"_L1, "#000000"_L1, "#FFFFFF"_L1},
            {"scrollbar"_L1, "#FFFFFF"_L1, "#121212"_L1},
            {"threeddarkshadow"_L1, "#000000"_L1, "#FFFFFF"_L1},
            {"threedface"_L1, "#EFEFEF"_L1, "#6B6B6B"_L1},
            {"threedhighlight"_L1, "#000000"_L1, "#FFFFFF"_L1},
            {"threedlightshadow"_L1, "#000000"_L1, "#FFFFFF"_L1},
            {"threedshadow"_L1, "#000000"_L1, "#FFFFFF"_L1},
            {"window"_L1, "#FFFFFF"_L1, "#121212"_L1},
            {"windowframe"_L1, "#000000"_L1, "#FFFFFF"_L1},
            {"windowtext"_L1, "#000000"_L1, "#FFFFFF"_L1},
        };
        for (const System &color : colors)
            if (t.isKeyword(color.name))
                return QString(dark ? color.dark : color.light);
        return std::nullopt;
    }

    enum class Scheme { Normal, Light, Dark };

    // The color-scheme an element declares; nothing where it inherits its parent's. Dark where it
    // lists dark and not light: a page in the light scheme takes light where both are offered.
    std::optional<Scheme> schemeOf(Target target)
    {
        for (const Declared *d : candidates(target, Property::Scheme)) {
            if (isCssWideKeyword(d->value, "initial"_L1))
                return Scheme::Normal;
            if (isCssWideKeyword(d->value, "revert-layer"_L1))
                continue;
            // What is left, inherit, unset and revert, comes to the same here: the parent's
            // scheme.
            if (isCssWideKeyword(d->value))
                return std::nullopt;
            // Unknown identifiers are passed over, so "only dark" gives Dark, "light dark" gives
            // Light and "normal" gives Normal. Anything other than a lone identifier voids the
            // declaration, and the next weaker one is tried.
            bool light = false, dark = false, valid = !d->value.empty();
            for (const TokenSpan item : ComponentValues(d->value)) {
                if (item.size() != 1 || !item[0].is(TokenType::Ident))
                    valid = false;
                else if (item[0].isKeyword("light"_L1))
                    light = true;
                else if (item[0].isKeyword("dark"_L1))
                    dark = true;
            }
            if (!valid)
                continue;
            return dark && !light ? Scheme::Dark : light ? Scheme::Light : Scheme::Normal;
        }
        return std::nullopt;
    }

    // The tokens of the color that a declaration's value (variables already put in) gives: the
    // value itself, or the color among background's values, or transparent where it has none.
    // Nothing where a browser would drop the declaration.
    std::optional<std::vector<Token>> colorTokens(const Declared &d, const Computed *current)
    {
        TokenSpan value = d.value;
        if (d.shorthand) {
            std::optional<TokenSpan> color;
            const std::vector<TokenSpan> items = ComponentValues(value);
            for (std::size_t i = 0; i < items.size(); ++i) {
                const TokenSpan item = items[i];
                if (item[0].is(TokenType::Comma)) {
                    // A color followed by a comma is not in the last layer, the only one that may
                    // have it: "red, url(a.png)" is dropped, while "url(a.png), red" gives red.
                    if (color)
                        return std::nullopt;
                    continue;
                }
                if (backgroundPart(item))
                    continue;
                // A second color, or an item that is neither a color nor another part of a
                // background, voids the whole declaration, not just that item.
                if (color || !isColor(item))
                    return std::nullopt;
                color = item;
            }
            if (items.empty())
                return std::nullopt;
            if (!color)
                value = tokensOf(u"transparent"_s);
            else
                value = *color;
        }
        // The quirk has to be asked first, because bareHex() would refuse the same six digits that
        // quirks mode allows.
        if (const TokenSpan quirk = quirkyHex(value); !quirk.empty())
            value = quirk;
        else if (bareHex(value))
            return std::nullopt;
        std::vector<Token> tokens;
        if (!pageKeywords(value, current, tokens, 0))
            return std::nullopt;
        if (!ColorOfTokens(tokens, d.written))
            return std::nullopt;
        return tokens;
    }

    // The tests and their order match the end of colorTokens(), so that both agree on what a color
    // is. A change to one needs the same change in the other.
    bool isColor(TokenSpan item)
    {
        if (!quirkyHex(item).empty())
            return true;
        if (bareHex(item))
            return false;
        std::vector<Token> tokens;
        return pageKeywords(item, nullptr, tokens, 0) &&
               ColorOfTokens(tokens, SourceOf(item)).has_value();
    }

    // Whatever background's values may be besides its color: images, positions, sizes,
    // repetition, attachment and boxes.
    static bool backgroundPart(TokenSpan item)
    {
        const Token &t = item[0];
        // A plain number is a length only when it is zero, so 0 passes and 5 does not. The slash
        // stands between position and size, as in "center / cover".
        if (IsImage(item) || t.isDelim(u'/') || t.is(TokenType::Percentage) ||
            t.is(TokenType::Dimension) || (t.is(TokenType::Number) && t.number() == u"0"))
            return true;
        if (t.is(TokenType::Function))
            for (const auto name :
                 {"calc"_L1, "min"_L1, "max"_L1, "clamp"_L1, "env"_L1, "-webkit-gradient"_L1,
                  "cross-fade"_L1, "element"_L1, "-webkit-image-set"_L1, "paint"_L1})
                if (t.isKeyword(name))
                    return true;
        if (!t.is(TokenType::Ident))
            return false;
        for (const auto word :
             {"none"_L1,       "left"_L1,        "right"_L1,       "top"_L1,      "bottom"_L1,
              "center"_L1,     "repeat"_L1,      "no-repeat"_L1,   "repeat-x"_L1, "repeat-y"_L1,
              "space"_L1,      "round"_L1,       "scroll"_L1,      "fixed"_L1,    "local"_L1,
              "border-box"_L1, "padding-box"_L1, "content-box"_L1, "text"_L1,     "auto"_L1,
              "cover"_L1,      "contain"_L1,     "x-start"_L1,     "x-end"_L1,    "y-start"_L1,
              "y-end"_L1})
            if (t.isKeyword(word))
                return true;
        return false;
    }

    // Puts variables in as the element computes them; false where one is missing and has no
    // fallback, or refers to itself.
    class Variables
    {
    public:
        // The parent is the root's Variables for the body and null for the root. It is not owned,
        // and lookup() turns to it for a property that is inherited.
        Variables(Cascade &cascade, Target target, Variables *parent)
            : m_cascade(cascade), m_target(target), m_parent(parent)
        {}

        // Appends to out as it goes, so after false out may hold part of a value. The spans in
        // value must be right, since they are used to step over each var(); those in out stay
        // stale until compute() calls PairBlocks().
        bool substitute(TokenSpan value, std::vector<Token> &out, int depth)
        {
            if (depth > deepest)
                throw Exception(u"The page nests its variables more than %1 deep."_s.arg(deepest));
            for (std::size_t i = 0; i < value.size();) {
                const Token &t = value[i];
                m_cascade.spend(1);
                if (!(t.is(TokenType::Function) && t.isKeyword("var"_L1))) {
                    out.push_back(t);
                    ++i;
                    continue;
                }
                const TokenSpan arguments = TrimmedTokens(value.subspan(i + 1, t.span - 2));
                if (arguments.empty() || !arguments[0].is(TokenType::Ident) ||
                    !IsCustomPropertyName(arguments[0].value))
                    return false;
                const TokenSpan rest = TrimmedTokens(arguments.subspan(1));
                if (!rest.empty() && !rest[0].is(TokenType::Comma))
                    return false;
                // The fallback is worked out only when this lookup fails, so an unused one costs
                // nothing and cannot void the value. The rest begins with the comma, hence
                // subspan(1) below; an empty fallback, as in var(--x,), is valid and adds no
                // tokens.
                const std::vector<Token> *found = lookup(arguments[0].value, depth + 1);
                if (found) {
                    m_cascade.spend(qsizetype(found->size()));
                    out.insert(out.end(), found->begin(), found->end());
                } else if (rest.empty() ||
                           !substitute(TrimmedTokens(rest.subspan(1)), out, depth + 1)) {
                    return false;
                }
                i += t.span;
            }
            return true;
        }

        // The computed value of a custom property on the element, or nothing where it is
        // guaranteed-invalid.
        const std::vector<Token> *lookup(QStringView name, int depth)
        {
            // The deciding declaration is looked for once per name and its value resolved once.
            // Later uses on the same element get the remembered entry.
            const auto key = name.toString();
            auto found = m_values.find(key);
            if (found == m_values.end()) {
                Entry entry;
                const std::vector<const Declared *> declared =
                    m_cascade.customCandidates(m_target, name);
                // The starting assumption, which stands for a name not declared on this element
                // and for inherit, unset and revert. The keyword initial makes the property
                // invalid instead, and an ordinary value is kept to be resolved below.
                entry.inherit = true;
                for (const Declared *d : declared) {
                    if (isCssWideKeyword(d->value, "revert-layer"_L1))
                        continue;
                    if (isCssWideKeyword(d->value, "initial"_L1)) {
                        entry.inherit = false;
                        entry.valid = false;
                    } else if (!isCssWideKeyword(d->value)) {
                        entry.inherit = false;
                        entry.declared = d;
                    }
                    break;
                }
                found = m_values.emplace(key, std::move(entry)).first;
            }
            Entry &entry = found->second;
            // The parent resolves the property with its own variables. If the root has --a:
            // var(--b) and the body sets another --b, the --a that the body inherits still holds
            // the root's --b.
            if (entry.inherit)
                return m_parent ? m_parent->lookup(name, depth) : nullptr;
            if (!entry.valid)
                return nullptr;
            // Coming back to an entry that is still being resolved means a cycle. For --a:
            // var(--a, red) the inner lookup marks --a invalid, red is put in and substitute()
            // returns true, yet the mark is kept by the && below and --a stays invalid.
            if (entry.state == Entry::Resolving) {
                entry.valid = false;
                return nullptr;
            }
            if (entry.state == Entry::Unresolved) {
                entry.state = Entry::Resolving;
                std::vector<Token> resolved;
                const bool valid = substitute(entry.declared->value, resolved, depth);
                // A cycle found on the way made it invalid meanwhile.
                entry.valid = entry.valid && valid;
                entry.resolved = std::move(resolved);
                entry.state = Entry::Resolved;
            }
            return entry.valid ? &entry.resolved : nullptr;
        }

    private:
        struct Entry
        {
            enum { Unresolved, Resolving, Resolved } state = Unresolved;
            bool inherit = false;
            bool valid = true;
            const Declared *declared = nullptr;
            std::vector<Token> resolved;
        };
        Cascade &m_cascade;
        Target m_target;
        Variables *m_parent;
        // Entries stay where they are while others are added, as resolving one adds others.
        std::map<QString, Entry> m_values;
    };

    // Counts tokens read and tokens put in, over both elements together. The count matters because
    // short text can grow fast: starting from one token, twenty properties that each use the one
    // before twice would reach 2^20 = 1,048,576 tokens.
    void spend(qsizetype work)
    {
        m_work += work;
        if (m_work > workBudget)
            throw Exception(
                u"The page makes more than a million tokens once its variables are put in."_s);
    }

    Variables &variables(Target target)
    {
        // Made on first use, which comes after reading has ended, because lookups remember what
        // they find in m_declared. Making the body's makes the root's first, and the unique_ptr
        // keeps the address that the body's holds unchanged.
        if (!m_variables[target])
            m_variables[target] = std::make_unique<Variables>(
                *this, target, target == Body ? &variables(Root) : nullptr);
        return *m_variables[target];
    }

    static QString whereOf(const Declared &d)
    {
        // A hint has no selector to quote, only its attribute as written.
        if (d.tier == Hint)
            return d.where;
        // On one line of the verdict, however the style sheet breaks its lines.
        const QString written = QuotedInput(d.written.toString().simplified());
        if (d.where.startsWith(u"the "))
            return u"%1, %2"_s.arg(d.where, written);
        return u"%1 { %2 }"_s.arg(QuotedInput(d.where.simplified()), written);
    }

    // The computed color of a property on an element: inherited is the parent's (for the root,
    // the initial value), current the element's own color, for currentColor in a background.
    Computed compute(Target target, Property property, const Computed &inherited,
                     const Computed *current)
    {
        const bool isColor = property == Property::Color;
        // Has to be set before colorTokens() is called, because the system colors and the side
        // taken of light-dark() depend on it.
        m_dark = m_darkScheme[target];
        const Computed &initial = isColor ? (m_dark ? m_white : m_black) : m_transparent;
        const auto fromParent = [&] {
            Computed result = inherited;
            result.inherited = target == Body && !result.from.isEmpty();
            return result;
        };
        // unset, and revert, which rolls back to a browser's style sheet that sets neither color
        // on the root or the body, inherit the color and reset the background.
        const auto keyword = [&](TokenSpan value) -> Computed {
            if (isCssWideKeyword(value, "inherit"_L1))
                return fromParent();
            if (isCssWideKeyword(value, "initial"_L1))
                return initial;
            return isColor ? fromParent() : initial;
        };
        // In the color property itself, currentColor means the inherited color; the element's own
        // is the very value being worked out.
        const Computed *currentColor = isColor ? &inherited : current;
        std::optional<std::pair<int, int>> reverted;
        for (const Declared *d : candidates(target, property)) {
            // After revert-layer, the other declarations of that tier and layer are passed over.
            // Sorting by tier and then rank keeps them next to each other, so one remembered pair
            // is enough.
            if (reverted && *reverted == std::pair{int(d->tier), d->layer})
                continue;
            if (d->all && !isCssWideKeyword(d->value))
                continue;
            if (isCssWideKeyword(d->value, "revert-layer"_L1)) {
                reverted = std::pair{int(d->tier), d->layer};
                continue;
            }
            if (isCssWideKeyword(d->value))
                return keyword(d->value);
            // Without var() an invalid value is dropped as if it were not there: "color: red;
            // color: nosuch" gives red. With var() it is too late to fall back: "color: red;
            // color: var(--x)" with no --x defined gives the inherited color.
            if (!hasVar(d->value)) {
                std::optional<std::vector<Token>> tokens = colorTokens(*d, currentColor);
                if (!tokens)
                    continue;
                return made(*d, std::move(*tokens));
            }
            // Variables are put in when the value is computed; a value they make invalid is
            // unset.
            std::vector<Token> substituted;
            if (!variables(target).substitute(d->value, substituted, 0))
                return keyword({});
            // Putting tokens in has shifted the distances that the spans hold, and colorTokens()
            // steps by them.
            PairBlocks(substituted);
            // The copy's value points into the local vector substituted. That is sound because
            // colorTokens() returns its tokens by value. made() gets the original declaration, so
            // the verdict quotes var() as it was written.
            Declared resolved = *d;
            resolved.value = TrimmedTokens(substituted);
            if (isCssWideKeyword(resolved.value))
                return keyword({});
            std::optional<std::vector<Token>> tokens = colorTokens(resolved, currentColor);
            if (!tokens)
                return keyword({});
            return made(*d, std::move(*tokens));
        }
        // No declaration was usable: the color is inherited and the background is transparent.
        return keyword({});
    }

    Computed made(const Declared &d, std::vector<Token> tokens)
    {
        Computed result;
        result.screen = PageColorOf(tokens, d.written);
        result.tokens = std::move(tokens);
        result.from = whereOf(d);
        return result;
    }

    const PageSource &m_source;
    std::deque<QString> m_texts;
    std::deque<Tokens> m_tokens;
    std::vector<Layer> m_layers;
    std::array<std::vector<Declared>, 2> m_declared;
    struct CustomIndex
    {
        bool built = false;
        std::unordered_map<std::u16string_view, qsizetype> last;
        std::vector<qsizetype> before;
    };
    std::array<CustomIndex, 2> m_customIndex;
    std::array<std::unique_ptr<Variables>, 2> m_variables;
    qsizetype m_order = 0;
    qsizetype m_work = 0;
    qsizetype m_matchBudget = matchBudget;
    int m_imports = 0;
    // The scheme of the element whose colors are being worked out, and of each.
    bool m_dark = false;
    std::array<bool, 2> m_darkScheme{};
    // These three must stay declared after m_texts and m_tokens. Members are initialized in the
    // order of their declaration, and defaultColor() stores its text and tokens in those two.
    Computed m_black = defaultColor(u"#000000"_s);
    Computed m_white = defaultColor(u"#FFFFFF"_s);
    Computed m_transparent = defaultColor(u"transparent"_s);
};
} // namespace

void AddStyleSheet(PageSource &page, const QString &text, const Element *owner)
{
    // Filled in place: the tokens view sheet.text, so the text is set before it is tokenized and
    // must not change afterwards. The owner is a plain pointer, so the element has to live for as
    // long as the page is read.
    StyleSheetText &sheet = page.styleSheets.emplace_back();
    sheet.owner = owner;
    // Where preprocessing gives nothing, the text is read as it stands.
    sheet.text = PreprocessedCss(text).value_or(text);
    sheet.tokens = Tokenize(sheet.text);
}

PageColors ReadPage(const PageSource &source)
{
    // Each call builds a new Cascade, so no remembered value or spent budget carries over from one
    // page to the next.
    return Cascade(source).read();
}
