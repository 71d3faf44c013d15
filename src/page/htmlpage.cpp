#include "htmlpage.h"

#include "conditions.h"
#include "conversions.h"
#include "csscolor.h"
#include "csscolornames.h"

#include <QHash>

#include <cstddef>
#include <gumbo.h>
#include <vector>

using namespace Qt::StringLiterals;

namespace {
bool isAsciiWhitespace(char32_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\f' || c == u'\r';
}

QString fromUtf8(const char *text)
{
    return text ? QString::fromUtf8(text) : QString();
}

QString attributeOf(const GumboElement &element, const char *name)
{
    const GumboAttribute *attribute = gumbo_get_attribute(&element.attributes, name);
    return attribute ? fromUtf8(attribute->value) : QString();
}

bool hasAttribute(const GumboElement &element, const char *name)
{
    return gumbo_get_attribute(&element.attributes, name) != nullptr;
}

// A class, rel or content attribute's words, split at ASCII whitespace.
QStringList words(QString text)
{
    for (QChar &c : text)
        if (isAsciiWhitespace(c.unicode()))
            c = u' ';
    return text.split(u' ', Qt::SkipEmptyParts);
}

QString tagName(const GumboElement &element)
{
    // Each known name is made once and shared by every element of that name.
    static QHash<int, QString> known;
    if (element.tag != GUMBO_TAG_UNKNOWN) {
        QString &name = known[int(element.tag)];
        if (name.isNull())
            name = QString::fromLatin1(gumbo_normalized_tagname(element.tag));
        return name;
    }
    GumboStringPiece original = element.original_tag;
    gumbo_tag_from_original_text(&original);
    return QString::fromUtf8(original.data, qsizetype(original.length)).toLower();
}

class Reader
{
public:
    PageSource page;

    void document(const GumboNode *root, bool quirks)
    {
        page.tree = PageTree();
        page.tree.quirks = quirks;
        // In document order, without recursion: a page may nest its elements as deep as it likes.
        std::vector<std::pair<const GumboNode *, Element *>> pending;
        const auto addChildren = [&](const GumboVector &children, Element *parent) {
            for (unsigned i = children.length; i-- > 0;)
                pending.emplace_back(static_cast<const GumboNode *>(children.data[i]), parent);
        };
        addChildren(root->v.document.children, nullptr);
        while (!pending.empty()) {
            const auto [next, parent] = pending.back();
            pending.pop_back();
            if (Element *element = node(next, parent))
                addChildren(next->v.element.children, element);
        }
    }

private:
    // Takes a node into the tree; the element whose children are to be read next, if any.
    Element *node(const GumboNode *node, Element *parent)
    {
        if (node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_WHITESPACE ||
            node->type == GUMBO_NODE_CDATA) {
            if (parent)
                parent->empty = false;
            return nullptr;
        }
        // A template's content is no part of the page.
        if (node->type != GUMBO_NODE_ELEMENT)
            return nullptr;
        const GumboElement &e = node->v.element;
        Element &element = page.tree.add(parent, tagName(e));
        for (unsigned i = 0; i < e.attributes.length; ++i) {
            const auto *attribute = static_cast<const GumboAttribute *>(e.attributes.data[i]);
            element.attributes.emplace_back(fromUtf8(attribute->name).toLower(),
                                            fromUtf8(attribute->value));
        }
        element.id = attributeOf(e, "id");
        element.classes = words(attributeOf(e, "class"));
        if (!parent)
            page.tree.root = &element;
        if (e.tag == GUMBO_TAG_BODY && parent == page.tree.root && !page.tree.body)
            body(e, element);
        if (e.tag == GUMBO_TAG_HTML && !parent)
            page.rootStyle = attributeOf(e, "style");
        if (e.tag == GUMBO_TAG_STYLE)
            style(e, parent);
        if (e.tag == GUMBO_TAG_LINK && isStyleSheetLink(e))
            ++page.linkedStyleSheets;
        if (e.tag == GUMBO_TAG_META && !m_sawSchemes &&
            attributeOf(e, "name").trimmed().compare(u"color-scheme", Qt::CaseInsensitive) == 0) {
            m_sawSchemes = true;
            const QStringList schemes = words(attributeOf(e, "content").toLower());
            page.darkSchemeOnly = schemes.contains(u"dark"_s) && !schemes.contains(u"light"_s);
        }
        // With scripting on, as in a browser, what <noscript> holds is text.
        return e.tag == GUMBO_TAG_NOSCRIPT ? nullptr : &element;
    }

    void body(const GumboElement &e, Element &element)
    {
        page.tree.body = &element;
        page.bodyStyle = attributeOf(e, "style");
        for (const auto &[name, hint] :
             {std::pair{"bgcolor", &page.bodyBackground}, std::pair{"text", &page.bodyText}}) {
            if (!hasAttribute(e, name))
                continue;
            const QString value = attributeOf(e, name);
            if (const std::optional<RGBComponents> color = LegacyColor(value))
                *hint = PresentationalHint{
                    *color, u"<body %1=\"%2\">"_s.arg(QLatin1StringView(name), QuotedInput(value))};
        }
    }

    static bool isStyleSheetLink(const GumboElement &e)
    {
        const QStringList rel = words(attributeOf(e, "rel").toLower());
        return rel.contains(u"stylesheet"_s);
    }

    void style(const GumboElement &e, const Element *parent)
    {
        const QString type = attributeOf(e, "type").trimmed();
        if (!type.isEmpty() && type.compare(u"text/css", Qt::CaseInsensitive) != 0)
            return;
        if (hasAttribute(e, "media")) {
            const QString text = attributeOf(e, "media");
            const Tokens media = Tokenize(text);
            if (!MediaMatches(media.list))
                return;
        }
        QString text;
        for (unsigned i = 0; i < e.children.length; ++i) {
            const auto *child = static_cast<const GumboNode *>(e.children.data[i]);
            if (child->type == GUMBO_NODE_TEXT || child->type == GUMBO_NODE_WHITESPACE ||
                child->type == GUMBO_NODE_CDATA)
                text += fromUtf8(child->v.text.text);
        }
        AddStyleSheet(page, text, parent);
    }

    bool m_sawSchemes = false;
};

// Gumbo allocates every node, attribute and piece of text on its own. From one arena that grows
// in large blocks and is freed at once, parsing costs a fraction of what the system allocator
// costs.
class Arena
{
public:
    Arena() = default;
    Arena(const Arena &) = delete;
    Arena &operator=(const Arena &) = delete;
    ~Arena()
    {
        for (const auto &[block, size] : m_blocks)
            LargeMemory::deallocate(block, size);
    }

    void *allocate(std::size_t size)
    {
        size = (size + alignof(std::max_align_t) - 1) & ~(alignof(std::max_align_t) - 1);
        if (size > m_left) {
            const std::size_t block = std::max(size, blockSize);
            m_next = static_cast<char *>(LargeMemory::allocate(block));
            m_blocks.emplace_back(m_next, block);
            m_left = block;
        }
        void *memory = m_next;
        m_next += size;
        m_left -= size;
        return memory;
    }

private:
    static constexpr std::size_t blockSize = 4 * 1024 * 1024;
    std::vector<std::pair<void *, std::size_t>> m_blocks;
    char *m_next = nullptr;
    std::size_t m_left = 0;
};

bool startsTag(QStringView text, qsizetype at, QLatin1StringView name)
{
    if (text.size() < at + 1 + name.size() ||
        text.sliced(at + 1, name.size()).compare(name, Qt::CaseInsensitive) != 0)
        return false;
    const qsizetype after = at + 1 + name.size();
    return after == text.size() || isAsciiWhitespace(text[after].unicode()) ||
           text[after] == u'>' || text[after] == u'/';
}
} // namespace

bool IsHtmlDocument(QStringView text)
{
    if (!text.startsWith(u'<'))
        return false;
    for (qsizetype at = text.indexOf(u'<'); at >= 0; at = text.indexOf(u'<', at + 1))
        for (const auto name : {"!doctype"_L1, "html"_L1, "head"_L1, "body"_L1, "style"_L1})
            if (startsTag(text, at, name))
                return true;
    return false;
}

PageSource ReadHtmlPage(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    Arena arena;
    GumboOptions options = kGumboDefaultOptions;
    options.max_errors = 0;
    options.userdata = &arena;
    options.allocator = [](void *userdata, std::size_t size) {
        return static_cast<Arena *>(userdata)->allocate(size);
    };
    options.deallocator = [](void *, void *) {};
    // The arena frees the whole tree at once.
    const GumboOutput *output =
        gumbo_parse_with_options(&options, utf8.constData(), std::size_t(utf8.size()));
    if (!output)
        throw Exception(u"The page could not be read as HTML."_s);
    Reader reader;
    reader.document(output->document,
                    output->document->v.document.doc_type_quirks_mode == GUMBO_DOCTYPE_QUIRKS);
    return std::move(reader.page);
}

std::optional<RGBComponents> LegacyColor(QStringView value)
{
    QList<uint> input = value.toString().toUcs4();
    while (!input.isEmpty() && isAsciiWhitespace(input.front()))
        input.removeFirst();
    while (!input.isEmpty() && isAsciiWhitespace(input.back()))
        input.removeLast();
    if (input.isEmpty())
        return std::nullopt;
    const QString trimmed =
        QString::fromUcs4(reinterpret_cast<const char32_t *>(input.constData()), input.size());
    if (trimmed.compare(u"transparent", Qt::CaseInsensitive) == 0)
        return std::nullopt;
    if (const std::optional<RGBComponents> named = NamedCssColor(trimmed.toLower()))
        return named;
    if (input.size() == 4 && input[0] == u'#' && HexDigitValue(QChar(input[1])) >= 0 &&
        HexDigitValue(QChar(input[2])) >= 0 && HexDigitValue(QChar(input[3])) >= 0)
        return RGBComponents{HexDigitValue(QChar(input[1])) * 17,
                             HexDigitValue(QChar(input[2])) * 17,
                             HexDigitValue(QChar(input[3])) * 17};
    QString digits;
    for (const uint c : input) {
        if (c > 0xFFFF)
            digits += u"00";
        else
            digits += QChar(char16_t(c));
    }
    digits.truncate(128);
    if (digits.startsWith(u'#'))
        digits.remove(0, 1);
    for (QChar &c : digits)
        if (HexDigitValue(c) < 0)
            c = u'0';
    while (digits.isEmpty() || digits.size() % 3 != 0)
        digits += u'0';
    qsizetype length = digits.size() / 3;
    QStringList parts{digits.first(length), digits.sliced(length, length),
                      digits.sliced(2 * length)};
    if (length > 8) {
        for (QString &part : parts)
            part = part.right(8);
        length = 8;
    }
    while (length > 2 && parts[0][0] == u'0' && parts[1][0] == u'0' && parts[2][0] == u'0') {
        for (QString &part : parts)
            part.remove(0, 1);
        --length;
    }
    RGBComponents color{};
    for (int i = 0; i < 3; ++i)
        color[i] = parts[i].first(std::min<qsizetype>(length, 2)).toInt(nullptr, 16);
    return color;
}
