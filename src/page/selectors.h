#pragma once

// The elements of a page and the selectors that match them: enough of a document to tell which
// rules apply to its root element and its body.

#include "csstokens.h"

#include <QString>
#include <QStringList>

#include <compare>
#include <deque>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

struct Element
{
    // In lower case.
    QString name;
    QString id;
    QStringList classes;
    // Names in lower case, values as written.
    std::vector<std::pair<QString, QString>> attributes;
    Element *parent = nullptr;
    std::vector<Element *> children;
    // Its place among its parent's children, from 0.
    std::size_t index = 0;
    // Whether it holds no element and no text.
    bool empty = true;
};

// Elements point to each other, so a tree is moved, never copied.
struct PageTree
{
    PageTree() = default;
    PageTree(PageTree &&) = default;
    PageTree &operator=(PageTree &&) = default;
    PageTree(const PageTree &) = delete;
    PageTree &operator=(const PageTree &) = delete;

    std::deque<Element> elements;
    Element *root = nullptr;
    Element *body = nullptr;
    // A document without a doctype: class names and ids match in any case, and color values may
    // leave out their "#".
    bool quirks = false;

    Element &add(Element *parent, const QString &name);
};

// <html><body><p>Text</p></body></html>, with the head that parsing it makes.
PageTree PlainPage();

struct Specificity
{
    int ids = 0;
    int classes = 0;
    int types = 0;
    friend auto operator<=>(const Specificity &, const Specificity &) = default;
    Specificity operator+(const Specificity &other) const
    {
        return {ids + other.ids, classes + other.classes, types + other.types};
    }
};

struct SelectorList;

// A rule's selectors, read once, matched against any element. Nested rules see the selectors of
// the rule around them through "&".
class Selector
{
public:
    // Nothing for a list that a browser drops, and with it the rule.
    static std::shared_ptr<const Selector> parse(TokenSpan prelude,
                                                 std::shared_ptr<const Selector> parent);
    // The specificity of the most specific selector of the list that matches the element; nothing
    // where none does. :scope is the scope given, else the root. Work on :has() counts against the
    // budget given.
    std::optional<Specificity> match(const Element &element, const PageTree &tree,
                                     qsizetype &budget, const Element *scope = nullptr) const;
    ~Selector();

private:
    std::shared_ptr<const SelectorList> m_list;
    std::shared_ptr<const Selector> m_parent;
    friend struct SelectorMatcher;
};
