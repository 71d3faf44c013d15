/*
 * Turns HTML text into the element tree and style sources that the cascade works on. ReadHtmlPage
 * first has TagScan estimate what parsing would cost and throws if that is too much. Gumbo then
 * parses the UTF-8 text into memory that an Arena owns, and Reader walks the result and copies
 * what is needed into a PageSource. Gumbo's nodes point into both the arena and the UTF-8 text, so
 * the two must outlive the walk. LegacyColor serves the body's color attributes on the way, while
 * IsHtmlDocument is a separate, cheap test of the raw text.
 */
#include "htmlpage.h"

#include "conditions.h"
#include "conversions.h"
#include "csscolor.h"
#include "csscolornames.h"

#include <QHash>

#include <cstddef>
#include <gumbo.h>
#include <string>
#include <unordered_map>
#include <vector>

using namespace Qt::StringLiterals;

namespace {
// HTML's own set of blanks. A no-break space or a vertical tab is not among them, so
// QChar::isSpace() would split and trim more than HTML does.
bool isAsciiWhitespace(char32_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\f' || c == u'\r';
}

QString fromUtf8(const char *text)
{
    return text ? QString::fromUtf8(text) : QString();
}

// A missing attribute and an empty one both give a string for which isEmpty() holds; where the
// difference matters, hasAttribute has to be asked as well.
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
    // The text is the function's own copy, so it can be changed in place. With every blank turned
    // into a space, one separator is enough: "a\n b" becomes "a  b" and splits into "a" and "b".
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
        // The lookup inserts a null string for a tag not met before, which is how the next test
        // knows that the name has still to be made.
        QString &name = known[int(element.tag)];
        if (name.isNull())
            name = QString::fromLatin1(gumbo_normalized_tagname(element.tag));
        return name;
    }
    // Gumbo has no name for an unknown tag, but it keeps the tag as written. The piece is copied
    // because the next call narrows it in place, from the whole "<My-Tag a=1>" to "My-Tag".
    GumboStringPiece original = element.original_tag;
    gumbo_tag_from_original_text(&original);
    return QString::fromUtf8(original.data, qsizetype(original.length)).toLower();
}

class Reader
{
public:
    PageSource page;

    // Resets the tree but not the rest of the page nor m_sawSchemes, so a Reader is good for one
    // document.
    void document(const GumboNode *root, bool quirks)
    {
        page.tree = PageTree();
        page.tree.quirks = quirks;
        // In document order, without recursion: a page may nest its elements as deep as it likes.
        std::vector<std::pair<const GumboNode *, Element *>> pending;
        const auto addChildren = [&](const GumboVector &children, Element *parent) {
            // Pushed last to first, because the stack gives back the latest entry first: children
            // a, b, c go in as c, b, a and come out as a, b, c. Sibling indexes and the order of
            // style sheets depend on this.
            for (unsigned i = children.length; i-- > 0;)
                pending.emplace_back(static_cast<const GumboNode *>(children.data[i]), parent);
        };
        addChildren(root->v.document.children, nullptr);
        while (!pending.empty()) {
            // A copy and not a reference, since the entry is removed at once and adding the
            // children may move the whole vector.
            const auto [next, parent] = pending.back();
            pending.pop_back();
            // Reading v.element is allowed here because node() returns an element just for nodes
            // of the element type; for others the union holds something else.
            if (Element *element = node(next, parent))
                addChildren(next->v.element.children, element);
        }
    }

private:
    // Takes a node into the tree; the element whose children are to be read next, if any.
    Element *node(const GumboNode *node, Element *parent)
    {
        // Text is not stored. It merely makes its parent fail :empty, and blanks count too: "<p>
        // </p>" is not empty, while a comment, which goes on to the next test, leaves the parent
        // as it was.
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
        // add() also links the element to its parent and gives it its sibling index, so elements
        // have to arrive in document order.
        Element &element = page.tree.add(parent, tagName(e));
        for (unsigned i = 0; i < e.attributes.length; ++i) {
            // Selectors look for attributes by lower-case name, whereas the parser restores mixed
            // case for some SVG ones, such as viewBox. Values keep their case.
            const auto *attribute = static_cast<const GumboAttribute *>(e.attributes.data[i]);
            element.attributes.emplace_back(fromUtf8(attribute->name).toLower(),
                                            fromUtf8(attribute->value));
        }
        element.id = attributeOf(e, "id");
        element.classes = words(attributeOf(e, "class"));
        if (!parent)
            page.tree.root = &element;
        // Just the first body directly under the root counts; its colors and style must not be
        // replaced by an element of that name elsewhere.
        if (e.tag == GUMBO_TAG_BODY && parent == page.tree.root && !page.tree.body)
            body(e, element);
        if (e.tag == GUMBO_TAG_HTML && !parent)
            page.rootStyle = attributeOf(e, "style");
        if (e.tag == GUMBO_TAG_STYLE)
            style(e, parent);
        // Linked sheets are counted but not read, whatever their media or address.
        if (e.tag == GUMBO_TAG_LINK && isStyleSheetLink(e))
            ++page.linkedStyleSheets;
        // The first meta of this name decides, even where its content names no scheme, and later
        // ones are passed over. Content of "dark" gives a dark-only page; "light dark" does not.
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
        // Each attribute name is paired with the field it fills, so that both go through the same
        // steps. A field stays unset when its attribute is missing or LegacyColor finds no color
        // in it.
        for (const auto &[name, hint] :
             {std::pair{"bgcolor", &page.bodyBackground}, std::pair{"text", &page.bodyText}}) {
            if (!hasAttribute(e, name))
                continue;
            const QString value = attributeOf(e, name);
            // The hint keeps the attribute as it was written beside the color, so that a message
            // can name where the color came from.
            if (const std::optional<RGBComponents> color = LegacyColor(value))
                *hint = PresentationalHint{
                    *color, u"<body %1=\"%2\">"_s.arg(QLatin1StringView(name), QuotedInput(value))};
        }
    }

    static bool isStyleSheetLink(const GumboElement &e)
    {
        // One word among several is enough: "preload stylesheet" counts, "stylesheets" does not.
        const QStringList rel = words(attributeOf(e, "rel").toLower());
        return rel.contains(u"stylesheet"_s);
    }

    void style(const GumboElement &e, const Element *parent)
    {
        // A missing or blank type means CSS. Any other type than text/css, in whatever case, makes
        // the element's text something else than a style sheet.
        const QString type = attributeOf(e, "type").trimmed();
        if (!type.isEmpty() && type.compare(u"text/css", Qt::CaseInsensitive) != 0)
            return;
        // The media query is evaluated just where the attribute is present, so an element without
        // one applies everywhere.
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

    // Kept apart from darkSchemeOnly, which is false both before any such meta and after one that
    // also allows light.
    bool m_sawSchemes = false;
};

// Gumbo allocates every node, attribute and piece of text on its own. From one arena that grows
// in large blocks and is freed at once, parsing costs a fraction of what the system allocator
// costs.
class Arena
{
public:
    Arena() = default;
    // A copy would hold the same blocks and free them a second time.
    Arena(const Arena &) = delete;
    Arena &operator=(const Arena &) = delete;
    ~Arena()
    {
        for (const auto &[block, size] : m_blocks)
            LargeMemory::deallocate(block, size);
    }

    // The memory stays valid until the arena is destroyed; there is no way to give back a single
    // piece.
    void *allocate(std::size_t size)
    {
        // Rounds up to a multiple of the strictest alignment, so that the next piece starts
        // aligned too. With an alignment of 16, 1 becomes 16, 16 stays 16 and 17 becomes 32. The
        // mask works because an alignment is a power of two.
        size = (size + alignof(std::max_align_t) - 1) & ~(alignof(std::max_align_t) - 1);
        // What is left of the current block is given up when a piece does not fit. A piece larger
        // than blockSize gets a block of exactly its own size.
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

// Gumbo does more than the text's length in two places: for each start tag it looks down the
// elements left open, and for each attribute it looks through the tag's attributes before it. A
// quick reading of the tags, which closes the elements that close themselves, counts both before
// Gumbo starts, so that a page made to wear it down is refused rather than read for minutes.
class TagScan
{
public:
    explicit TagScan(QStringView text) : m_text(text)
    {
        // Kinds are bits that add up over the lists below: "td" ends as TablePart, EndedByTheNext
        // and Container at once.
        const auto kind = [this](std::initializer_list<const char16_t *> names, Kind k) {
            for (const char16_t *name : names)
                m_kinds[idOf(name)] |= k;
        };
        kind({u"script", u"style", u"textarea", u"title", u"xmp", u"iframe", u"noembed",
              u"noframes", u"noscript"},
             RawText);
        // Besides the elements without content, html, head and body are here: a repeated tag of
        // these opens no further element.
        kind({u"area", u"base", u"br", u"col", u"embed", u"hr", u"img", u"input", u"link", u"meta",
              u"source", u"track", u"wbr", u"param", u"html", u"head", u"body"},
             Empty);
        kind({u"caption", u"colgroup", u"tbody", u"thead", u"tfoot", u"tr", u"td", u"th"},
             TablePart);
        kind({u"p", u"li", u"dd", u"dt", u"option", u"optgroup", u"tr", u"td", u"th", u"rb", u"rt",
              u"rp", u"rtc", u"a", u"nobr", u"button"},
             EndedByTheNext);
        kind({u"ul", u"ol", u"dl", u"table", u"caption", u"td", u"th", u"button", u"object",
              u"marquee", u"applet", u"template", u"select", u"svg", u"math"},
             Container);
        kind({u"address",  u"article",    u"aside",   u"blockquote", u"center", u"details",
              u"dialog",   u"dir",        u"div",     u"dl",         u"dd",     u"dt",
              u"fieldset", u"figcaption", u"figure",  u"footer",     u"form",   u"h1",
              u"h2",       u"h3",         u"h4",      u"h5",         u"h6",     u"header",
              u"hgroup",   u"li",         u"main",    u"menu",       u"nav",    u"ol",
              u"p",        u"pre",        u"section", u"summary",    u"table",  u"ul"},
             Block);
        m_paragraph = idOf(u"p");
        m_table = idOf(u"table");
        m_plaintext = idOf(u"plaintext");
    }

    // Steps down the open elements, and between attributes, that the page takes.
    qsizetype openElementSteps = 0;
    qsizetype attributeSteps = 0;

    // Each turn starts at the next "<" and leaves m_at behind what it has read. A "<" before
    // anything but a letter, "/", "!" or "?" is plain text, as in "a < b".
    void run()
    {
        while ((m_at = m_text.indexOf(u'<', m_at)) >= 0) {
            ++m_at;
            if (m_text.sliced(m_at).startsWith(u"!--")) {
                skipPast(u"-->");
            } else if (at(0) == u'!' || at(0) == u'?') {
                skipPast(u">");
            } else if (at(0) == u'/' && isAsciiAlpha(at(1))) {
                ++m_at;
                endTag(name());
                skipPast(u">");
            } else if (isAsciiAlpha(at(0))) {
                startTag();
            }
        }
    }

private:
    enum Kind {
        RawText = 1,
        Empty = 2,
        TablePart = 4,
        EndedByTheNext = 8,
        Container = 16,
        Block = 32
    };

    // Past the end this gives the null character, which is neither blank, letter, quote nor ">",
    // so loops that test at(0) for one of these stop there.
    QChar at(qsizetype offset) const
    {
        return m_at + offset < m_text.size() ? m_text[m_at + offset] : QChar();
    }
    static bool isAsciiAlpha(QChar c)
    {
        return (c.unicode() | 0x20) >= u'a' && (c.unicode() | 0x20) <= u'z';
    }
    bool endsName(QChar c) const
    {
        return isAsciiWhitespace(c.unicode()) || c == u'/' || c == u'>';
    }

    void skipPast(QStringView end, Qt::CaseSensitivity cs = Qt::CaseSensitive)
    {
        // Where the end is not found, the rest of the text is taken, as for a comment that is left
        // open.
        const qsizetype found = m_text.indexOf(end, m_at, cs);
        m_at = found < 0 ? m_text.size() : found + end.size();
    }

    // Each tag name, in lower case, as a number of its own.
    int idOf(std::u16string_view name)
    {
        // The size is read before the insertion, so ids run 0, 1, 2 and so on. The three vectors
        // grow in step with the map, which makes an id a valid index into each.
        const auto [entry, added] = m_ids.try_emplace(std::u16string(name), int(m_ids.size()));
        if (added) {
            m_names.push_back(entry->first);
            m_kinds.push_back(0);
            m_openCount.push_back(0);
        }
        return entry->second;
    }

    int name()
    {
        m_name.clear();
        for (; m_at < m_text.size() && !endsName(at(0)); ++m_at)
            m_name +=
                char16_t(at(0).unicode() < 0x80 ? at(0).toLower().unicode() : at(0).unicode());
        // Looks up the reused buffer first, since idOf would build a new string even for a name
        // that is known.
        const auto found = m_ids.find(m_name);
        return found != m_ids.end() ? found->second : idOf(m_name);
    }

    // The attributes of a tag up to its end, and how many there are.
    qsizetype attributes()
    {
        qsizetype count = 0;
        // In "a b=c d='>'>" this counts three attributes: the quoted ">" is skipped with its value
        // and does not end the tag.
        while (m_at < m_text.size() && at(0) != u'>') {
            if (isAsciiWhitespace(at(0).unicode()) || at(0) == u'/') {
                ++m_at;
                continue;
            }
            ++count;
            // A name may start with "=".
            ++m_at;
            while (m_at < m_text.size() && !endsName(at(0)) && at(0) != u'=')
                ++m_at;
            while (isAsciiWhitespace(at(0).unicode()))
                ++m_at;
            if (at(0) != u'=')
                continue;
            ++m_at;
            while (isAsciiWhitespace(at(0).unicode()))
                ++m_at;
            if (at(0) == u'"' || at(0) == u'\'') {
                const QChar quote = at(0);
                ++m_at;
                skipPast(QStringView(&quote, 1));
            } else {
                while (m_at < m_text.size() && !isAsciiWhitespace(at(0).unicode()) && at(0) != u'>')
                    ++m_at;
            }
        }
        ++m_at;
        return count;
    }

    void startTag()
    {
        const int tag = name();
        const qsizetype count = attributes();
        // Each attribute is compared with those before it: 0 + 1 + ... + (n - 1) steps, so 4
        // attributes cost 6. One tag passes the limit of 16 million at 5658 attributes.
        attributeSteps += count * (count - 1) / 2;
        // Counted before anything is closed below, and for tags that open nothing too, since the
        // parser may look down the stack for each of them.
        openElementSteps += qsizetype(m_open.size());
        const int kind = m_kinds[tag];
        // Tags inside such an element are text, so reading goes on behind its end tag's name. It
        // is not put on the stack, and that end tag needs no matching.
        if (kind & RawText) {
            skipPast(QString(u"</"_s + QString::fromStdU16String(m_names[tag])),
                     Qt::CaseInsensitive);
            return;
        }
        if (tag == m_plaintext)
            m_at = m_text.size();
        // An HTML parser drops a cell or row outside a table, so counting one as open would make
        // the page look deeper than it is.
        if ((kind & Empty) || ((kind & TablePart) && m_openCount[m_table] == 0))
            return;
        // A paragraph, a list item, a cell and their kin end where the next one starts, and a
        // paragraph where a block starts: looked for near the top only, as a guess.
        if (kind & EndedByTheNext)
            closeNear(tag);
        if (kind & Block)
            closeNear(m_paragraph);
        m_open.push_back(tag);
        ++m_openCount[tag];
    }

    void closeNear(int ended)
    {
        // The limit of eight keeps this scan itself from growing with the depth that it is there
        // to measure.
        const qsizetype near = std::min<qsizetype>(8, qsizetype(m_open.size()));
        for (qsizetype i = 1; i <= near; ++i) {
            const int open = m_open[m_open.size() - i];
            // Tested before Container, as "td" is both: a cell ends the cell before it. In
            // "<li><ul><li>" the ul is met first and stops the search, so the outer item stays
            // open.
            if (open == ended) {
                endTag(ended);
                return;
            }
            if (m_kinds[open] & Container)
                return;
        }
    }

    void endTag(int tag)
    {
        // An end tag with nothing to close is ignored without a search. Otherwise the loop is sure
        // to find it, and closes what lies above it: with div, b and i open, "</div>" pops all
        // three.
        if (m_openCount[tag] == 0)
            return;
        while (!m_open.empty()) {
            const int closed = m_open.back();
            m_open.pop_back();
            --m_openCount[closed];
            if (closed == tag)
                return;
        }
    }

    QStringView m_text;
    qsizetype m_at = 0;
    std::unordered_map<std::u16string, int> m_ids;
    std::vector<std::u16string> m_names;
    std::vector<int> m_kinds;
    std::vector<qsizetype> m_openCount;
    std::vector<int> m_open;
    std::u16string m_name;
    int m_paragraph = 0, m_table = 0, m_plaintext = 0;
};

bool startsTag(QStringView text, qsizetype at, QLatin1StringView name)
{
    if (text.size() < at + 1 + name.size() ||
        text.sliced(at + 1, name.size()).compare(name, Qt::CaseInsensitive) != 0)
        return false;
    // The name has to end here, or "<header>" would pass for "<head>".
    const qsizetype after = at + 1 + name.size();
    return after == text.size() || isAsciiWhitespace(text[after].unicode()) ||
           text[after] == u'>' || text[after] == u'/';
}
} // namespace

bool IsHtmlDocument(QStringView text)
{
    if (!text.startsWith(u'<'))
        return false;
    // Every "<" is tried, so a comment or another element may come first, as in "<!-- note
    // --><html>".
    for (qsizetype at = text.indexOf(u'<'); at >= 0; at = text.indexOf(u'<', at + 1))
        for (const auto name : {"!doctype"_L1, "html"_L1, "head"_L1, "body"_L1, "style"_L1})
            if (startsTag(text, at, name))
                return true;
    return false;
}

PageSource ReadHtmlPage(const QString &text)
{
    // Far more than a page needs: a few hundred thousand elements a few dozen deep, or a few
    // thousand attributes on one element.
    constexpr qsizetype mostSteps = 16'000'000;
    TagScan scan(text);
    scan.run();
    if (scan.openElementSteps > mostSteps)
        throw Exception(u"The page nests its elements too deeply to be read."_s);
    if (scan.attributeSteps > mostSteps)
        throw Exception(u"The page gives its elements too many attributes to be read."_s);
    // Has to live as long as Gumbo's output, which points into it for tags as they were written.
    const QByteArray utf8 = text.toUtf8();
    Arena arena;
    GumboOptions options = kGumboDefaultOptions;
    // Gumbo then records no parse errors, which would cost memory and are not used here.
    options.max_errors = 0;
    options.userdata = &arena;
    // Gumbo takes a plain function pointer, so the lambda can capture nothing and gets the arena
    // through userdata.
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
    // The page is a member, so without the move it would be copied. Its strings are copies of
    // Gumbo's text and outlive the arena.
    return std::move(reader.page);
}

std::optional<RGBComponents> LegacyColor(QStringView value)
{
    // As code points, so that a character beyond the 16-bit range counts once in the length test
    // and can be replaced as a whole.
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
    // A digit d stands for dd, which is d * 17: in "#abc", a is 10 and gives 170, or 0xAA.
    if (input.size() == 4 && input[0] == u'#' && HexDigitValue(QChar(input[1])) >= 0 &&
        HexDigitValue(QChar(input[2])) >= 0 && HexDigitValue(QChar(input[3])) >= 0)
        return RGBComponents{HexDigitValue(QChar(input[1])) * 17,
                             HexDigitValue(QChar(input[2])) * 17,
                             HexDigitValue(QChar(input[3])) * 17};
    // From here on any text gives a color. "chucknorris" becomes "c00c0000000", is padded to
    // "c00c00000000", splits into "c00c", "0000" and "0000", and their first two digits give 192,
    // 0, 0.
    QString digits;
    for (const uint c : input) {
        if (c > 0xFFFF)
            digits += u"00";
        else
            digits += QChar(char16_t(c));
    }
    // The cut comes before the "#" is removed, so the "#" counts as one of the 128.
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
    // A leading zero goes just where all three parts have one, which keeps their proportions:
    // "000012", "000034" and "000056" become "12", "34" and "56". Two digits are left at least.
    while (length > 2 && parts[0][0] == u'0' && parts[1][0] == u'0' && parts[2][0] == u'0') {
        for (QString &part : parts)
            part.remove(0, 1);
        --length;
    }
    RGBComponents color{};
    // A part may have a single digit, as when "12" is padded to "120" and gives 1, 2, 0.
    for (int i = 0; i < 3; ++i)
        color[i] = parts[i].first(std::min<qsizetype>(length, 2)).toInt(nullptr, 16);
    return color;
}
