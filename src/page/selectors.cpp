/*
 * Parses CSS selectors from tokens, works out their specificity and matches them against a page's
 * elements. Selector::parse runs a Parser over the tokens, which builds a SelectorList of complex
 * selectors, each a row of compounds joined by combinators, and keeps the parent selector for
 * nesting. Selector::match gives the list to a SelectorMatcher, which starts at the rightmost
 * compound and works left through ancestors and earlier siblings. Specificities are fixed during
 * parsing, so that matching just picks the highest one that applies. The caller's budget is taken
 * by reference and shared by all steps of a match; a step that finds it spent counts as no match.
 */
#include "selectors.h"

#include <algorithm>

using namespace Qt::StringLiterals;

// Appends an element as the last child of its parent, or as a root when the parent is null.
// Children must be added in document order, since the sibling combinators and :nth-child() go by
// index.
Element &PageTree::add(Element *parent, const QString &name)
{
    // Elements point at their parents and children, so the container has to keep them in place as
    // it grows.
    Element &element = elements.emplace_back();
    element.name = name;
    element.parent = parent;
    if (parent) {
        // Read before the push, when the number of children is the index that the new one will
        // get.
        element.index = parent->children.size();
        parent->children.push_back(&element);
        parent->empty = false;
    }
    return element;
}

// The smallest page on which rules can be tried when there is no document: a root with a head and
// a body, and one paragraph. In quirks mode, ids and classes match in any case.
PageTree PlainPage()
{
    PageTree tree;
    tree.quirks = true;
    tree.root = &tree.add(nullptr, u"html"_s);
    tree.add(tree.root, u"head"_s);
    tree.body = &tree.add(tree.root, u"body"_s);
    // The tree holds no text nodes, so the flag is cleared by hand to make the paragraph count as
    // one with text in it.
    tree.add(tree.body, u"p"_s).empty = false;
    return tree;
}

// One condition on an element. The kind says which of the other fields mean something; the rest
// keep their defaults.
struct SimpleSelector
{
    enum Kind { Type, Universal, Id, Class, Attribute, PseudoClass, PseudoElement, Nesting };
    Kind kind = Universal;
    // Lower case for types, attributes and pseudo-classes.
    QString name;
    // The text of an id, a class or an attribute's value, or the argument of :lang() and :dir(),
    // with its case kept.
    QString value;
    // An attribute's operator: 0 for its presence, else '=', '~', '|', '^', '$' or '*'.
    char16_t op = 0;
    // Set by the "i" flag in an attribute selector, as in [type=a i].
    bool anyCase = false;
    // The list inside :is(), :where(), :not(), :has() and their kin, or after "of" in
    // :nth-child(). Null for the others, so it has to be tested wherever it is optional.
    std::shared_ptr<const SelectorList> argument;
    // An+B, of :nth-child() and its kin.
    int a = 0;
    int b = 0;
};

// There is one combinator fewer than compounds, and combinators[k - 1] stands between compounds k
// - 1 and k. "ul > li a" has the compounds ul, li and a, and the combinators '>' and ' '.
struct ComplexSelector
{
    std::vector<std::vector<SimpleSelector>> compounds;
    // Between each compound and the next: ' ', '>', '+' or '~'.
    std::vector<char16_t> combinators;
    // In :has(), how the first compound stands to the element that has it.
    char16_t leading = 0;
    Specificity specificity;
};

struct SelectorList
{
    std::vector<ComplexSelector> complexes;
    // What the list counts for as an argument, no matter which of its selectors matches: :is(#a,
    // p) counts as an id even on a paragraph. An empty list counts for nothing.
    Specificity highest() const
    {
        Specificity most;
        for (const ComplexSelector &complex : complexes)
            most = std::max(most, complex.specificity);
        return most;
    }
};

namespace {
// Folds A to Z alone, as CSS does. QString::toLower() would also fold other letters, such as the
// Kelvin sign into "k", and so make different names equal.
QString lower(QStringView text)
{
    QString result = text.toString();
    for (QChar &c : result)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
    return result;
}

bool sameText(QStringView a, QStringView b, bool anyCase)
{
    return a.compare(b, anyCase ? Qt::CaseInsensitive : Qt::CaseSensitive) == 0;
}

// Pseudo-classes that never match the root, the head, the body or a paragraph of a page shown
// without a pointer over it, focus, form or fullscreen.
constexpr std::array neverMatching{"link"_L1,
                                   "visited"_L1,
                                   "any-link"_L1,
                                   "-webkit-any-link"_L1,
                                   "hover"_L1,
                                   "active"_L1,
                                   "focus"_L1,
                                   "focus-visible"_L1,
                                   "focus-within"_L1,
                                   "target"_L1,
                                   "checked"_L1,
                                   "disabled"_L1,
                                   "enabled"_L1,
                                   "indeterminate"_L1,
                                   "default"_L1,
                                   "valid"_L1,
                                   "invalid"_L1,
                                   "in-range"_L1,
                                   "out-of-range"_L1,
                                   "required"_L1,
                                   "optional"_L1,
                                   "read-write"_L1,
                                   "placeholder-shown"_L1,
                                   "autofill"_L1,
                                   "-webkit-autofill"_L1,
                                   "fullscreen"_L1,
                                   "-webkit-full-screen"_L1,
                                   "modal"_L1,
                                   "popover-open"_L1,
                                   "open"_L1,
                                   "playing"_L1,
                                   "paused"_L1,
                                   "picture-in-picture"_L1,
                                   "user-invalid"_L1,
                                   "user-valid"_L1,
                                   "host"_L1,
                                   "target-current"_L1,
                                   "xr-overlay"_L1,
                                   "-webkit-full-screen-ancestor"_L1,
                                   "-webkit-full-screen-document"_L1,
                                   "muted"_L1,
                                   "seeking"_L1,
                                   "stalled"_L1,
                                   "buffering"_L1,
                                   "volume-locked"_L1,
                                   "-internal-autofill"_L1};
// Elements count as defined and as not editable throughout.
constexpr std::array alwaysMatching{"defined"_L1, "read-only"_L1};
// These are answered from the tree, by place among siblings or by identity.
constexpr std::array structural{"root"_L1,          "scope"_L1,        "empty"_L1,
                                "first-child"_L1,   "last-child"_L1,   "only-child"_L1,
                                "first-of-type"_L1, "last-of-type"_L1, "only-of-type"_L1};
// Known names keep a selector list valid, though simple() matches none of them: a pseudo-element
// is not an element of the tree. An unknown name makes its selector invalid.
constexpr std::array pseudoElements{"before"_L1,
                                    "after"_L1,
                                    "first-line"_L1,
                                    "first-letter"_L1,
                                    "selection"_L1,
                                    "placeholder"_L1,
                                    "marker"_L1,
                                    "backdrop"_L1,
                                    "file-selector-button"_L1,
                                    "cue"_L1,
                                    "target-text"_L1,
                                    "spelling-error"_L1,
                                    "grammar-error"_L1,
                                    "search-text"_L1,
                                    "details-content"_L1,
                                    "view-transition"_L1,
                                    "scroll-marker"_L1,
                                    "scroll-marker-group"_L1,
                                    "column"_L1,
                                    "checkmark"_L1,
                                    "picker-icon"_L1};
// These may also be written with a single colon, as in "p:before".
constexpr std::array legacyPseudoElements{"before"_L1, "after"_L1, "first-line"_L1,
                                          "first-letter"_L1};

template <std::size_t N>
bool oneOf(const std::array<QLatin1StringView, N> &names, QStringView name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

} // namespace

// Matches selectors right to left, the way up the tree; :has() looks down, within the budget.
struct SelectorMatcher
{
    const PageTree &tree;
    // The selector being matched, whose m_parent gives "&" its meaning.
    const Selector *nestingContext;
    // A reference, so that matchers made for a parent selector draw on the same count.
    qsizetype &budget;
    const Element *scope;

    // Adds up one compound. For "li.x:not(#y)", li adds a type, .x a class and :not() the id of
    // its argument but nothing for itself, which makes one of each.
    static Specificity specificityOf(const std::vector<SimpleSelector> &compound,
                                     const Selector *parent)
    {
        Specificity total;
        for (const SimpleSelector &simple : compound) {
            switch (simple.kind) {
            case SimpleSelector::Id:
                ++total.ids;
                break;
            case SimpleSelector::Class:
            case SimpleSelector::Attribute:
                ++total.classes;
                break;
            case SimpleSelector::Type:
            case SimpleSelector::PseudoElement:
                ++total.types;
                break;
            case SimpleSelector::Universal:
                break;
            case SimpleSelector::Nesting:
                // "&" counts as the most specific selector of the rule around it, and as nothing
                // where there is no such rule.
                if (parent)
                    total = total + parent->m_list->highest();
                break;
            case SimpleSelector::PseudoClass:
                // :where() adds nothing, whatever its argument.
                if (simple.name == u"where")
                    break;
                if (simple.name == u"is" || simple.name == u"-webkit-any" ||
                    simple.name == u"not" || simple.name == u"has") {
                    total = total + simple.argument->highest();
                    break;
                }
                // Of the pseudo-classes left, :nth-child() may have a list, which counts on top:
                // ":nth-child(2n of .x)" makes two classes.
                ++total.classes;
                if (simple.argument)
                    total = total + simple.argument->highest();
                break;
            }
        }
        return total;
    }

    // Needs the lists inside the selectors to have their specificities already. Parsing sees to
    // that, since an argument's list is finished before the list around it.
    static void setSpecificities(SelectorList &list, const Selector *parent)
    {
        for (ComplexSelector &complex : list.complexes) {
            complex.specificity = {};
            for (const auto &compound : complex.compounds)
                complex.specificity = complex.specificity + specificityOf(compound, parent);
        }
    }

    // Takes one step from the budget. A budget of 1 allows one step and is then 0; the next call
    // makes it negative, where it stays, so the caller can tell that it ran out.
    bool spend() { return --budget >= 0; }

    // The element's place, from 1, among its siblings, or those of its type or that match a list.
    std::size_t indexAmong(const Element &element, bool ofType, bool fromEnd,
                           const SelectorList *of)
    {
        // The root has no siblings and is first and last at once.
        if (!element.parent)
            return 1;
        const auto &siblings = element.parent->children;
        // The stored index answers without a walk: the second of five siblings is place 2 from the
        // start and 5 - 1 = 4 from the end.
        if (!ofType && !of)
            return fromEnd ? siblings.size() - element.index : element.index + 1;
        std::size_t index = 0;
        const auto count = [&](const Element *sibling) {
            if (!spend() || (ofType && sibling->name != element.name))
                return;
            if (of && !anyOf(*of, *sibling))
                return;
            ++index;
        };
        // Counts up to the element and includes it, so it must itself be one of those counted. For
        // a type that holds by itself; for a list, pseudoClass() checks it first.
        if (!fromEnd) {
            for (const Element *sibling : siblings) {
                count(sibling);
                if (sibling == &element)
                    break;
            }
        } else {
            for (auto it = siblings.rbegin(); it != siblings.rend(); ++it) {
                count(*it);
                if (*it == &element)
                    break;
            }
        }
        return index;
    }

    static bool nthMatches(int a, int b, std::size_t place)
    {
        // Signed, because the differences below may be negative.
        const auto index = qsizetype(place);
        // Without a step just one place fits, and the division below would be by zero.
        if (a == 0)
            return index == b;
        // The place must be a * n + b for a whole n of at least 0. For "-n+3", place 2 gives -1 /
        // -1 = 1 and matches, while place 4 gives 1 / -1 = -1 and does not.
        return (index - b) % a == 0 && (index - b) / a >= 0;
    }

    // An empty list matches nothing, which is what :is() means when all its selectors were dropped
    // as invalid.
    bool anyOf(const SelectorList &list, const Element &element)
    {
        return std::any_of(list.complexes.begin(), list.complexes.end(),
                           [&](const ComplexSelector &c) { return complex(c, element); });
    }

    // Tries each element of the page as the rightmost compound of the argument and lets from()
    // lead back to the anchor. That can cost as many steps as the page has elements for one
    // :has(), hence the budget.
    bool has(const SelectorList &list, const Element &anchor)
    {
        for (const ComplexSelector &relative : list.complexes)
            for (const Element &candidate : tree.elements) {
                if (!spend())
                    return false;
                if (from(relative, relative.compounds.size() - 1, candidate, &anchor))
                    return true;
            }
        return false;
    }

    bool simple(const SimpleSelector &s, const Element &e)
    {
        const bool quirks = tree.quirks;
        switch (s.kind) {
        case SimpleSelector::Universal:
            return true;
        case SimpleSelector::Type:
            return e.name == s.name;
        case SimpleSelector::Id:
            // Ids and classes ignore case in quirks mode only. An element without an id has an
            // empty one, which must not match.
            return !e.id.isEmpty() && sameText(e.id, s.value, quirks);
        case SimpleSelector::Class:
            return std::any_of(e.classes.begin(), e.classes.end(),
                               [&](const QString &c) { return sameText(c, s.value, quirks); });
        case SimpleSelector::PseudoElement:
            return false;
        case SimpleSelector::Nesting:
            // Outside nesting, "&" stands for the scope element.
            if (!nestingContext || !nestingContext->m_parent)
                return &e == scope;
            // A new matcher with the parent as its context, so that a "&" in the parent's own
            // selectors means the grandparent. Rules nested three deep are resolved one level at a
            // time.
            return SelectorMatcher{tree, nestingContext->m_parent.get(), budget, scope}.anyOf(
                *nestingContext->m_parent->m_list, e);
        case SimpleSelector::Attribute:
            return attribute(s, e);
        case SimpleSelector::PseudoClass:
            return pseudoClass(s, e);
        }
        return false;
    }

    bool attribute(const SimpleSelector &s, const Element &e)
    {
        for (const auto &[name, value] : e.attributes) {
            if (name != s.name)
                continue;
            const Qt::CaseSensitivity cs = s.anyCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
            switch (s.op) {
            // No operator: it is enough that the attribute is there.
            case 0:
                return true;
            case u'=':
                return value.compare(s.value, cs) == 0;
            // Matches one whole word of the value. An empty text or one with a space can be no
            // single word, so it matches nothing.
            case u'~':
                return !s.value.isEmpty() && !s.value.contains(u' ') &&
                       value.split(u' ', Qt::SkipEmptyParts).contains(s.value, cs);
            // The whole value, or its start up to a hyphen: "en" matches "en" and "en-US", but not
            // "english".
            case u'|':
                return value.compare(s.value, cs) == 0 || value.startsWith(s.value + u'-', cs);
            // An empty text would be found at the start, at the end and inside any value; for
            // these three operators it matches nothing instead.
            case u'^':
                return !s.value.isEmpty() && value.startsWith(s.value, cs);
            case u'$':
                return !s.value.isEmpty() && value.endsWith(s.value, cs);
            case u'*':
                return !s.value.isEmpty() && value.contains(s.value, cs);
            }
        }
        return false;
    }

    // Names that the parser accepts but that have no branch here, such as :hover or :host(), fall
    // through to the end and do not match.
    bool pseudoClass(const SimpleSelector &s, const Element &e)
    {
        const QString &name = s.name;
        if (name == u"is" || name == u"where" || name == u"-webkit-any")
            return anyOf(*s.argument, e);
        if (name == u"not")
            return !anyOf(*s.argument, e);
        if (name == u"has")
            return has(*s.argument, e);
        if (name == u"root")
            return &e == tree.root;
        if (name == u"scope")
            return &e == scope;
        if (name == u"empty")
            return e.empty;
        if (oneOf(alwaysMatching, name))
            return true;
        // Every element is taken to run from left to right, so :dir(rtl) matches none.
        if (name == u"dir")
            return s.value.compare(u"ltr", Qt::CaseInsensitive) == 0;
        if (name == u"lang") {
            // The nearest lang attribute decides, on the element or above it. The search ends
            // there even when it does not match: under lang="fr", :lang(en) fails although the
            // root may say "en".
            for (const Element *at = &e; at; at = at->parent)
                for (const auto &[attribute, value] : at->attributes)
                    if (attribute == u"lang")
                        return value.compare(s.value, Qt::CaseInsensitive) == 0 ||
                               value.startsWith(s.value + u'-', Qt::CaseInsensitive);
            return false;
        }
        const bool ofType = name.endsWith(u"of-type");
        if (name.startsWith(u"nth-")) {
            const bool fromEnd = name.startsWith(u"nth-last");
            // The element must match the list itself before its place is counted, or it would take
            // the place of the last match before it.
            if (s.argument && !anyOf(*s.argument, e))
                return false;
            return nthMatches(s.a, s.b, indexAmong(e, ofType, fromEnd, s.argument.get()));
        }
        if (name.startsWith(u"first-"))
            return indexAmong(e, ofType, false, nullptr) == 1;
        if (name.startsWith(u"last-"))
            return indexAmong(e, ofType, true, nullptr) == 1;
        // Being both first and last leaves no room for another one.
        if (name.startsWith(u"only-"))
            return indexAmong(e, ofType, false, nullptr) == 1 &&
                   indexAmong(e, ofType, true, nullptr) == 1;
        return false;
    }

    bool compound(const std::vector<SimpleSelector> &simples, const Element &e)
    {
        return std::all_of(simples.begin(), simples.end(),
                           [&](const SimpleSelector &s) { return simple(s, e); });
    }

    // Whether compound k matches the element and everything to its left matches around it; in
    // :has(), the first compound must stand to the anchor as the leading combinator says.
    bool from(const ComplexSelector &c, std::size_t k, const Element &e, const Element *anchor)
    {
        // The element is tested before its surroundings, so most elements are turned down without
        // any walk through the tree.
        if (!spend() || !compound(c.compounds[k], e))
            return false;
        // All compounds have matched. Outside :has() there is no anchor and nothing more to check.
        if (k == 0)
            return !anchor || related(c.leading, *anchor, e);
        const char16_t combinator = c.combinators[k - 1];
        if (combinator == u'>')
            return e.parent && from(c, k - 1, *e.parent, anchor);
        // Each ancestor is tried, not just the nearest that fits: in "div > p a", the closest p
        // may have another parent than a div while one further up has the right one.
        if (combinator == u' ') {
            for (const Element *up = e.parent; up; up = up->parent)
                if (from(c, k - 1, *up, anchor))
                    return true;
            return false;
        }
        // The root has no siblings, so '+' and '~' cannot match on it.
        if (!e.parent)
            return false;
        const auto &siblings = e.parent->children;
        // Starts at the element and goes backwards through its earlier siblings: all of them for
        // '~', and for '+' the one directly before it.
        const auto self = siblings.begin() + std::ptrdiff_t(e.index);
        for (auto before = self; before != siblings.begin();) {
            --before;
            if (from(c, k - 1, **before, anchor))
                return true;
            if (combinator == u'+')
                break;
        }
        return false;
    }

    // How an element found in :has() stands to the element that has it.
    bool related(char16_t combinator, const Element &anchor, const Element &e)
    {
        if (combinator == u'>')
            return e.parent == &anchor;
        if (combinator == u' ') {
            // Starts at the parent, as an element is not its own descendant.
            for (const Element *up = e.parent; up && spend(); up = up->parent)
                if (up == &anchor)
                    return true;
            return false;
        }
        // Siblings share a parent. The root has none, and is ruled out first so that two null
        // parents do not pass as equal.
        if (!e.parent || e.parent != anchor.parent)
            return false;
        // '+' wants the very next sibling, so the anchor at index 2 fits an element at 3; '~'
        // takes any later one.
        return combinator == u'+' ? anchor.index + 1 == e.index : anchor.index < e.index;
    }

    bool complex(const ComplexSelector &c, const Element &e)
    {
        return from(c, c.compounds.size() - 1, e, nullptr);
    }
};

namespace {
// Reads selectors from tokens; any token it does not expect makes the whole list invalid.
class Parser
{
public:
    // The parent is held as a plain pointer and must outlive the parser. Its presence makes this a
    // nested rule, in which a selector may start with a combinator.
    Parser(TokenSpan tokens, const Selector *parent)
        : m_tokens(tokens), m_nested(parent != nullptr), m_parent(parent)
    {}

    // A comma-separated list; with forgiving, the invalid selectors are dropped instead.
    std::optional<SelectorList> list(bool relative, bool forgiving, int depth)
    {
        SelectorList result;
        // Each part gets a parser of its own, so an error in one cannot shift where the next one
        // begins.
        for (const TokenSpan selector : CommaSeparated(m_tokens)) {
            Parser part(selector, m_parent);
            std::optional<ComplexSelector> complex = part.complex(relative, depth);
            if (complex)
                result.complexes.push_back(std::move(*complex));
            else if (!forgiving)
                return std::nullopt;
        }
        // Done last, when the selectors are complete, including any "&" that was put in front of
        // them.
        SelectorMatcher::setSpecificities(result, m_parent);
        return result;
    }

private:
    const Token *peek() const { return m_at < m_tokens.size() ? &m_tokens[m_at] : nullptr; }
    bool whitespace() const { return peek() && peek()->is(TokenType::Whitespace); }

    std::optional<ComplexSelector> complex(bool relative, int depth)
    {
        // An empty part, as between the commas of "a,,b", is invalid. The depth limits the
        // recursion that :is(:is(...)) and the like would otherwise drive as deep as the input
        // goes.
        if (m_tokens.empty() || depth > 32)
            return std::nullopt;
        ComplexSelector result;
        // A blank here would be taken for a combinator, so the tokens must come without blanks at
        // either end.
        std::optional<char16_t> pending = combinator();
        if (pending) {
            // Just the argument of :has() and the selectors of nested rules may begin with a
            // combinator.
            if (!relative && !m_nested)
                return std::nullopt;
            result.leading = *pending;
        }
        bool hasNesting = false;
        while (true) {
            std::optional<std::vector<SimpleSelector>> compound = this->compound(depth, hasNesting);
            if (!compound)
                return std::nullopt;
            result.compounds.push_back(std::move(*compound));
            if (!peek())
                break;
            const std::optional<char16_t> next = combinator();
            // A combinator must stand between two compounds and be followed by something, so "a >"
            // is invalid.
            if (!next || !peek())
                return std::nullopt;
            result.combinators.push_back(*next);
        }
        // A nested selector without "&" is relative to the rule around it.
        if (m_nested && !relative && !hasNesting) {
            // Inside a rule, ".a" becomes "& .a" and "> .a" becomes "& > .a".
            SimpleSelector nesting;
            nesting.kind = SimpleSelector::Nesting;
            result.compounds.insert(result.compounds.begin(), {nesting});
            // The leading combinator moves in behind the "&", which keeps one combinator fewer
            // than compounds, and is then cleared because it no longer leads.
            result.combinators.insert(result.combinators.begin(),
                                      result.leading ? result.leading : u' ');
            result.leading = 0;
        } else if (relative && !result.leading) {
            // :has(.x) without a combinator looks at descendants.
            result.leading = u' ';
        } else if (!relative && result.leading && !hasNesting) {
            return std::nullopt;
        }
        return result;
    }

    // Steps over a combinator together with the blanks around it. A blank is one itself just where
    // no symbol follows: "a > b" gives '>' and "a b" gives ' '. Gives nothing, and moves nowhere,
    // when the compound goes on.
    std::optional<char16_t> combinator()
    {
        bool blank = false;
        while (whitespace()) {
            blank = true;
            ++m_at;
        }
        const Token *token = peek();
        if (token && token->is(TokenType::Delim) &&
            (token->isDelim(u'>') || token->isDelim(u'+') || token->isDelim(u'~'))) {
            const char16_t c = token->value.front().unicode();
            ++m_at;
            while (whitespace())
                ++m_at;
            return c;
        }
        if (blank)
            return u' ';
        return std::nullopt;
    }

    std::optional<std::vector<SimpleSelector>> compound(int depth, bool &hasNesting)
    {
        std::vector<SimpleSelector> simples;
        bool afterPseudoElement = false;
        // Stops in front of a blank, a comma or a combinator without taking it, so that complex()
        // can read it next.
        while (const Token *token = peek()) {
            SimpleSelector simple;
            if (token->is(TokenType::Whitespace) || token->is(TokenType::Comma) ||
                (token->is(TokenType::Delim) &&
                 (token->isDelim(u'>') || token->isDelim(u'+') || token->isDelim(u'~'))))
                break;
            if (token->is(TokenType::Ident) || token->isDelim(u'*') || token->isDelim(u'|')) {
                // A type or "*" can stand just at the start of a compound: "p.x" is valid, ".x*"
                // is not.
                if (!simples.empty() || !typeSelector(simple))
                    return std::nullopt;
            } else if (token->isDelim(u'&')) {
                simple.kind = SimpleSelector::Nesting;
                hasNesting = true;
                ++m_at;
            } else if (token->is(TokenType::Hash)) {
                // The tokenizer makes a hash of "#1a" too, but an id selector has to be an
                // identifier, which starts neither with a digit nor with a hyphen and a digit.
                if (token->value.isEmpty() || token->value.front().isDigit() ||
                    (token->value.size() > 1 && token->value[0] == u'-' &&
                     token->value[1].isDigit()))
                    return std::nullopt;
                simple.kind = SimpleSelector::Id;
                simple.value = token->value.toString();
                ++m_at;
            } else if (token->isDelim(u'.')) {
                ++m_at;
                // The name has to follow directly; with a blank in between, as in ". x", the
                // selector is invalid.
                if (!peek() || !peek()->is(TokenType::Ident))
                    return std::nullopt;
                simple.kind = SimpleSelector::Class;
                simple.value = peek()->value.toString();
                ++m_at;
            } else if (token->is(TokenType::OpenSquare)) {
                if (!attribute(*token, simple))
                    return std::nullopt;
            } else if (token->is(TokenType::Colon)) {
                if (!pseudo(simple, depth, hasNesting))
                    return std::nullopt;
            } else {
                return std::nullopt;
            }
            // After a pseudo-element come just pseudo-classes or further pseudo-elements:
            // "p::before:hover" is valid, "p::before.x" is not.
            if (afterPseudoElement && simple.kind != SimpleSelector::PseudoClass &&
                simple.kind != SimpleSelector::PseudoElement)
                return std::nullopt;
            afterPseudoElement = afterPseudoElement || simple.kind == SimpleSelector::PseudoElement;
            simples.push_back(std::move(simple));
        }
        // Nothing was read, as between the two symbols of "a > > b".
        if (simples.empty())
            return std::nullopt;
        return simples;
    }

    // "name", "*", and either with a namespace: "*|" or none ("|") are all the same on a page
    // without namespaces of its own.
    bool typeSelector(SimpleSelector &simple)
    {
        const auto name = [&]() -> bool {
            const Token *token = peek();
            if (!token)
                return false;
            if (token->isDelim(u'*')) {
                simple.kind = SimpleSelector::Universal;
            } else if (token->is(TokenType::Ident)) {
                simple.kind = SimpleSelector::Type;
                simple.name = lower(token->value);
            } else {
                return false;
            }
            ++m_at;
            return true;
        };
        // The caller has seen a token here, so peek() is not null.
        if (peek()->isDelim(u'|')) {
            ++m_at;
            return name();
        }
        if (!name())
            return false;
        // A "|" counts as a namespace separator just when a name or "*" follows it. The second
        // call to name() then overwrites the kind that the first one set for the prefix.
        if (peek() && peek()->isDelim(u'|') && m_at + 1 < m_tokens.size() &&
            (m_tokens[m_at + 1].is(TokenType::Ident) || m_tokens[m_at + 1].isDelim(u'*'))) {
            // Only the namespace of any: another names none that a page declares.
            if (simple.kind != SimpleSelector::Universal)
                return false;
            ++m_at;
            return name();
        }
        return true;
    }

    bool attribute(const Token &open, SimpleSelector &simple)
    {
        // A bracket's span counts its tokens from the opening to the closing one, so leaving out
        // two gives what is inside.
        const TokenSpan inside = TrimmedTokens(m_tokens.subspan(m_at + 1, open.span - 2));
        m_at += open.span;
        simple.kind = SimpleSelector::Attribute;
        std::size_t i = 0;
        const auto skipBlanks = [&] {
            while (i < inside.size() && inside[i].is(TokenType::Whitespace))
                ++i;
        };
        if (i + 1 < inside.size() && (inside[i].isDelim(u'*') || inside[i].isDelim(u'|')) &&
            inside[i + 1].isDelim(u'|'))
            i += 2;
        else if (i < inside.size() && inside[i].isDelim(u'|'))
            ++i;
        if (i >= inside.size() || !inside[i].is(TokenType::Ident))
            return false;
        simple.name = lower(inside[i++].value);
        skipBlanks();
        // A name alone asks for the attribute's presence and leaves op at 0.
        if (i == inside.size())
            return true;
        if (inside[i].isDelim(u'=')) {
            simple.op = u'=';
            // The two-character operators arrive as two tokens, which must stand side by side:
            // "~=" is read, "~ =" is not.
            ++i;
        } else if (i + 1 < inside.size() && inside[i].is(TokenType::Delim) &&
                   inside[i + 1].isDelim(u'=') && u"~|^$*"_s.contains(inside[i].value)) {
            simple.op = inside[i].value.front().unicode();
            i += 2;
        } else {
            return false;
        }
        skipBlanks();
        if (i >= inside.size() ||
            !(inside[i].is(TokenType::Ident) || inside[i].is(TokenType::String)))
            return false;
        simple.value = inside[i++].value.toString();
        skipBlanks();
        // An "s" is accepted as well and states the default, that case matters.
        if (i < inside.size() && inside[i].is(TokenType::Ident) &&
            (inside[i].isKeyword("i"_L1) || inside[i].isKeyword("s"_L1))) {
            simple.anyCase = inside[i].isKeyword("i"_L1);
            ++i;
            skipBlanks();
        }
        // Anything left over makes the selector invalid.
        return i == inside.size();
    }

    bool pseudo(SimpleSelector &simple, int depth, bool &hasNesting)
    {
        // Steps over the first colon. A second one makes it a pseudo-element, and the name must
        // follow without a blank.
        ++m_at;
        bool element = false;
        if (peek() && peek()->is(TokenType::Colon)) {
            element = true;
            ++m_at;
        }
        const Token *token = peek();
        if (!token || !(token->is(TokenType::Ident) || token->is(TokenType::Function)))
            return false;
        const QString name = lower(token->value);
        const bool function = token->is(TokenType::Function);
        const TokenSpan inside =
            function ? TrimmedTokens(m_tokens.subspan(m_at + 1, token->span - 2)) : TokenSpan();
        m_at += token->span;
        if (element || (!function && oneOf(legacyPseudoElements, name))) {
            simple.kind = SimpleSelector::PseudoElement;
            // The arguments of these are not looked at: as pseudo-elements match nothing here, it
            // matters just that the rule's other selectors stay valid.
            if (function)
                return name == u"part" || name == u"slotted" || name == u"highlight" ||
                       name == u"view-transition-group" || name == u"view-transition-old" ||
                       name == u"view-transition-new" || name == u"view-transition-image-pair" ||
                       name == u"picker" || name == u"scroll-button";
            // Blink keeps rules with pseudo-elements of its own prefix, known or not.
            return oneOf(pseudoElements, name) || name.startsWith(u"-webkit-");
        }
        simple.kind = SimpleSelector::PseudoClass;
        simple.name = name;
        // A name that needs an argument, such as ":not" without its parentheses, is in none of
        // these lists and so is invalid too.
        if (!function)
            return oneOf(neverMatching, name) || oneOf(alwaysMatching, name) ||
                   oneOf(structural, name);
        if (name == u"is" || name == u"where" || name == u"-webkit-any" || name == u"not" ||
            name == u"has") {
            // :is() and :where() drop the selectors they cannot read; in the others a single bad
            // one makes the whole selector invalid.
            const bool forgiving = name == u"is" || name == u"where";
            Parser argument(inside, m_parent);
            std::optional<SelectorList> list = argument.list(name == u"has", forgiving, depth + 1);
            // ":is()" is valid and matches nothing, whereas ":not()" is an error.
            if (!list || (list->complexes.empty() && !forgiving))
                return false;
            for (const ComplexSelector &complex : list->complexes)
                for (const auto &compound : complex.compounds)
                    for (const SimpleSelector &inner : compound) {
                        // :has() inside :has(), and pseudo-elements inside any of these, are
                        // never valid.
                        if (inner.kind == SimpleSelector::PseudoElement)
                            return false;
                        if (name == u"has" && inner.kind == SimpleSelector::PseudoClass &&
                            inner.name == u"has")
                            return false;
                        // A "&" inside the argument counts for the selector around it: ".x:not(&)"
                        // already names the parent, so complex() puts no other "&" in front.
                        hasNesting = hasNesting || inner.kind == SimpleSelector::Nesting;
                    }
            simple.argument = std::make_shared<SelectorList>(std::move(*list));
            return true;
        }
        if (name == u"nth-child" || name == u"nth-last-child" || name == u"nth-of-type" ||
            name == u"nth-last-of-type")
            return nth(inside, simple, name.endsWith(u"child"), depth);
        if (name == u"lang" || name == u"dir") {
            if (inside.size() != 1 ||
                !(inside[0].is(TokenType::Ident) || inside[0].is(TokenType::String)))
                return false;
            // Exactly one word or string was given. :lang() takes any, :dir() just its two
            // directions.
            simple.value = inside[0].value.toString();
            return name == u"lang" || inside[0].isKeyword("ltr"_L1) ||
                   inside[0].isKeyword("rtl"_L1);
        }
        // Accepted but matched nowhere, so that a list with one of these keeps its other
        // selectors.
        return name == u"host" || name == u"host-context" || name == u"state";
    }

    bool nth(TokenSpan inside, SimpleSelector &simple, bool child, int depth)
    {
        // Finds the "of" that separates An+B from a selector list. It cannot come first, since a
        // formula has to stand before it.
        std::size_t end = 0;
        while (end < inside.size() &&
               !(inside[end].is(TokenType::Ident) && inside[end].isKeyword("of"_L1) && end > 0))
            ++end;
        // The tokenizer cuts An+B in different ways, so the formula is put together again from its
        // source without blanks: "2n + 1" and "2n+1" both read "2n+1".
        QString text;
        for (const Token &token : inside.first(end))
            if (!token.is(TokenType::Whitespace))
                text += lower(token.source);
        if (end < inside.size()) {
            // The "of" list belongs to :nth-child() and :nth-last-child(); the of-type forms do
            // not take one.
            if (!child)
                return false;
            Parser of(TrimmedTokens(inside.subspan(end + 1)), m_parent);
            std::optional<SelectorList> list = of.list(false, false, depth + 1);
            if (!list)
                return false;
            simple.argument = std::make_shared<SelectorList>(std::move(*list));
        }
        // The two words are handled before the search for an "n", as "even" has one and would be
        // read as a broken formula.
        if (text == u"odd") {
            simple.a = 2;
            simple.b = 1;
            return true;
        }
        if (text == u"even") {
            simple.a = 2;
            simple.b = 0;
            return true;
        }
        bool ok = true;
        const qsizetype n = text.indexOf(u'n');
        // A number alone is a fixed place: "3" leaves a at 0 and sets b to 3.
        if (n < 0) {
            simple.b = text.toInt(&ok);
            return ok && !text.isEmpty();
        }
        const QString a = text.first(n), b = text.sliced(n + 1);
        // A missing number counts as 1, with its sign if there is one: "-n+3" gives a = -1 and b =
        // 3, which is the first three places.
        simple.a = a.isEmpty() || a == u"+" ? 1 : a == u"-" ? -1 : a.toInt(&ok);
        if (!ok)
            return false;
        simple.b = b.isEmpty() ? 0 : b.toInt(&ok);
        // What follows the "n" has to carry a sign, so "2n1" is refused although its parts are
        // numbers.
        return ok && (b.isEmpty() || b.front() == u'+' || b.front() == u'-');
    }

    TokenSpan m_tokens;
    bool m_nested;
    const Selector *m_parent;
    std::size_t m_at = 0;
};

} // namespace

// Gives null when any selector of the list is invalid, as one bad selector drops a whole rule in
// CSS.
std::shared_ptr<const Selector> Selector::parse(TokenSpan prelude,
                                                std::shared_ptr<const Selector> parent)
{
    Parser parser(TrimmedTokens(prelude), parent.get());
    std::optional<SelectorList> list = parser.list(false, false, 0);
    if (!list || list->complexes.empty())
        return nullptr;
    auto selector = std::make_shared<Selector>();
    // The child keeps its parent alive, because "&" is resolved against the parent's list at each
    // match and not replaced while parsing.
    selector->m_parent = std::move(parent);
    selector->m_list = std::make_shared<SelectorList>(std::move(*list));
    return selector;
}

// Gives the highest specificity among the selectors that match, or nothing. All are tried, since a
// later one may count for more: on a paragraph with id x, "p, #x" counts as an id.
std::optional<Specificity> Selector::match(const Element &element, const PageTree &tree,
                                           qsizetype &budget, const Element *scope) const
{
    // Without a scope, :scope and a "&" outside nesting mean the root.
    SelectorMatcher matcher{tree, this, budget, scope ? scope : tree.root};
    std::optional<Specificity> best;
    for (const ComplexSelector &complex : m_list->complexes)
        if (matcher.complex(complex, element))
            best = std::max(best.value_or(complex.specificity), complex.specificity);
    return best;
}

Selector::~Selector() = default;
