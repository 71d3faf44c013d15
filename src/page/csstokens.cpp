/*
 * Cuts CSS text into tokens in one pass and then lets spans of those tokens be split into items,
 * values and list parts without copying them. The tokenizer moves one position forward through the
 * text, and each token it makes goes straight to the block pairing, which keeps a stack of open
 * brackets and writes into an opener how many tokens its block takes. The splitting functions lean
 * on that count: they step over a whole block at once, so a comma or semicolon inside brackets is
 * never seen. Tokens hold views, not text, so the text given and the token list's own store of
 * unescaped values must both outlive them. Newlines should be normalized before tokenizing, as a
 * CR LF pair is otherwise two characters here.
 */
#include "csstokens.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <optional>
#include <string_view>
#include <sys/mman.h>

using namespace Qt::StringLiterals;

namespace {
// Serves as threshold, alignment and rounding unit; allocation and release must compare against
// the same value.
constexpr std::size_t hugePage = 2 * 1024 * 1024;
} // namespace

void *LargeMemory::allocate(std::size_t bytes)
{
    if (bytes < hugePage)
        return ::operator new(bytes);
    // The aligned allocation wants a size that is a multiple of its alignment: 3 MB becomes 4 MB,
    // while exactly 2 MB stays as it is.
    const std::size_t rounded = (bytes + hugePage - 1) / hugePage * hugePage;
    void *memory = std::aligned_alloc(hugePage, rounded);
    // The C function reports failure as null, but a container's allocator has to throw. The advice
    // that follows is only a hint, so its result is not looked at: the block is usable either way.
    if (!memory)
        throw std::bad_alloc();
    // Where the system offers huge pages on request, a block of them is ready at its first touch,
    // rather than a page fault for every 4 KB.
    madvise(memory, rounded, MADV_HUGEPAGE);
    return memory;
}

// The byte count must be the one given to allocate, since it alone tells which of the two
// allocators the block came from. A vector passes back the capacity it asked for, so this holds.
void LargeMemory::deallocate(void *memory, std::size_t bytes)
{
    if (bytes < hugePage)
        ::operator delete(memory);
    else
        std::free(memory);
}

namespace {
bool isNewline(QChar c)
{
    return c == u'\n' || c == u'\r' || c == u'\f';
}

bool isWhitespace(QChar c)
{
    return c == u' ' || c == u'\t' || isNewline(c);
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isHexDigit(QChar c)
{
    return isDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// Takes hex digits only. Setting bit 0x20 turns an upper-case letter into its lower-case one: "F"
// is 0x46, becomes 0x66, and less 0x61 plus 10 gives 15.
char32_t hexValue(QChar c)
{
    return isDigit(c) ? c.unicode() - u'0' : (c.unicode() | 0x20) - u'a' + 10;
}

// Everything from U+0080 on counts, surrogates included, so a character of two UTF-16 units stays
// whole inside a name.
bool isIdentStart(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || c.unicode() >= 0x80;
}

bool isIdentCharacter(QChar c)
{
    return isIdentStart(c) || isDigit(c) || c == u'-';
}

// Tab, newline, form feed and carriage return are left out, as they are blanks. U+0000 is in, and
// that is also what reading past the end gives, so the end of the text has to be tested first.
bool isNonPrintable(QChar c)
{
    return c.unicode() <= 8 || c == u'\x0B' || (c.unicode() >= 0x0E && c.unicode() <= 0x1F) ||
           c.unicode() == 0x7F;
}

// Pairs tokens, as they come, with the blocks they close.
class BlockPairs
{
public:
    // The token at the index has just come.
    void add(std::span<Token> tokens, qsizetype index)
    {
        Token &token = tokens[index];
        // Tokens that were paired before in another place may carry an old span.
        token.span = 1;
        if (const std::optional<TokenType> closer = closerOf(token.type)) {
            m_open.push_back({index, *closer});
        } else if (token.is(TokenType::CloseParen) || token.is(TokenType::CloseSquare) ||
                   token.is(TokenType::CloseCurly)) {
            // A closer that does not fit the innermost opener is passed by and the stack kept, so
            // in "( ] )" the last bracket still closes the first and gives it a span of 5, blanks
            // counted, while the whole counts as unbalanced.
            if (m_open.empty() || m_open.back().second != token.type) {
                m_balanced = false;
                return;
            }
            // Both brackets count: for "(a)" the opener is at 0 and the closer at 2, so the span
            // is 3.
            tokens[m_open.back().first].span = qint32(index - m_open.back().first + 1);
            m_open.pop_back();
        }
    }

    // Blocks left open run to the end. Whether every block was closed by its own bracket.
    bool finish(std::span<Token> tokens)
    {
        for (const auto &[left, closer] : m_open)
            tokens[left].span = qint32(qsizetype(tokens.size()) - left);
        return m_balanced && m_open.empty();
    }

private:
    static std::optional<TokenType> closerOf(TokenType opener)
    {
        switch (opener) {
        case TokenType::Function:
        case TokenType::OpenParen:
            return TokenType::CloseParen;
        case TokenType::OpenSquare:
            return TokenType::CloseSquare;
        case TokenType::OpenCurly:
            return TokenType::CloseCurly;
        default:
            return std::nullopt;
        }
    }

    // The openers still waiting, innermost last, each as its index and the closer it needs.
    // Indexes stay right even if the token list moves.
    std::vector<std::pair<qsizetype, TokenType>> m_open;
    bool m_balanced = true;
};

class Tokenizer
{
public:
    Tokenizer(QStringView text, Tokens &tokens) : m_text(text), m_tokens(tokens) {}

    void run()
    {
        // Every token takes a character at least: room enough, and only what is used is touched.
        m_tokens.list.reserve(m_text.size());
        while (m_at < m_text.size()) {
            if (at(0) == u'/' && at(1) == u'*') {
                const qsizetype close = m_text.indexOf(u"*/", m_at + 2);
                if (close < 0) {
                    // An open comment swallows the rest of the text. The loop is left rather than
                    // the function, so that the blocks still open get their spans below.
                    m_tokens.balanced = false;
                    break;
                }
                m_at = close + 2;
                continue;
            }
            const qsizetype start = m_at;
            Token token = next();
            // The functions under next() only move the position, so the source is cut here, once,
            // from where the token began to where it ended.
            token.source = m_text.sliced(start, m_at - start);
            m_tokens.list.push_back(token);
            m_pairs.add(m_tokens.list, qsizetype(m_tokens.list.size()) - 1);
        }
        if (!m_pairs.finish(m_tokens.list))
            m_tokens.balanced = false;
    }

private:
    // Past the end this gives U+0000, which is no blank, digit or name character, so the scanning
    // loops stop there without a test of their own. Offsets only look ahead.
    QChar at(qsizetype offset) const
    {
        return m_at + offset < m_text.size() ? m_text[m_at + offset] : QChar();
    }

    // A backslash that is the last character, or stands before a newline, starts no escape.
    bool validEscape(qsizetype offset) const
    {
        return at(offset) == u'\\' && m_at + offset + 1 < m_text.size() &&
               !isNewline(at(offset + 1));
    }

    // A hyphen alone is not enough: "-a", "--" and a hyphen before an escape start a name, "-1"
    // does not.
    bool startsIdent(qsizetype offset) const
    {
        if (at(offset) == u'-')
            return isIdentStart(at(offset + 1)) || at(offset + 1) == u'-' ||
                   validEscape(offset + 1);
        return isIdentStart(at(offset)) || validEscape(offset);
    }

    bool startsNumber() const
    {
        // The sign is optional and a dot needs a digit behind it: "+.5" and "-1" are numbers, "+."
        // is not.
        qsizetype i = at(0) == u'+' || at(0) == u'-' ? 1 : 0;
        if (isDigit(at(i)))
            return true;
        return at(i) == u'.' && isDigit(at(i + 1));
    }

    static Token simple(TokenType type)
    {
        Token token;
        token.type = type;
        return token;
    }

    // A hash or an at-keyword: its mark, then a name.
    Token named(TokenType type)
    {
        ++m_at;
        Token token = simple(type);
        token.value = name();
        return token;
    }

    // Takes one UTF-16 unit, which is enough: characters from U+0080 on start a name and do not
    // come here.
    Token delim()
    {
        Token token = simple(TokenType::Delim);
        token.value = m_text.sliced(m_at++, 1);
        return token;
    }

    // Expects a character to be left, and consumes at least one, which is what lets the loop in
    // run() end.
    Token next()
    {
        const QChar c = at(0);
        if (isWhitespace(c)) {
            while (isWhitespace(at(0)))
                ++m_at;
            return simple(TokenType::Whitespace);
        }
        if (c == u'"' || c == u'\'')
            return string(c);
        // Any name character will do after the mark, a digit too, so "#123" is a hash with the
        // value "123" and not a delim and a number.
        if (c == u'#')
            return isIdentCharacter(at(1)) || validEscape(1) ? named(TokenType::Hash) : delim();
        if (c == u'+' || c == u'.')
            return startsNumber() ? numeric() : delim();
        if (c == u'-') {
            if (startsNumber())
                return numeric();
            // Tested after numbers and before names, because "--" also starts a name: "-1px" is a
            // dimension, "-->" a token of its own, "--x" an ident.
            if (at(1) == u'-' && at(2) == u'>') {
                m_at += 3;
                return simple(TokenType::Cdc);
            }
            return startsIdent(0) ? identLike() : delim();
        }
        if (c == u'<' && m_text.sliced(m_at).startsWith(u"<!--")) {
            m_at += 4;
            return simple(TokenType::Cdo);
        }
        if (c == u'@')
            return startsIdent(1) ? named(TokenType::AtKeyword) : delim();
        if (isDigit(c))
            return numeric();
        if (startsIdent(0))
            return identLike();
        const std::optional<TokenType> type = punctuation(c);
        if (!type)
            return delim();
        ++m_at;
        return simple(*type);
    }

    static std::optional<TokenType> punctuation(QChar c)
    {
        // The two lists run in parallel: a character's place in the first is its type's place in
        // the second.
        constexpr std::u16string_view characters = u"()[]{},:;";
        constexpr TokenType types[] = {
            TokenType::OpenParen,   TokenType::CloseParen, TokenType::OpenSquare,
            TokenType::CloseSquare, TokenType::OpenCurly,  TokenType::CloseCurly,
            TokenType::Comma,       TokenType::Colon,      TokenType::Semicolon};
        const std::size_t found = characters.find(c.unicode());
        if (found == std::u16string_view::npos)
            return std::nullopt;
        return types[found];
    }

    // An escape after its backslash: up to six hex digits and one blank, or any other character.
    void escape(QString &into)
    {
        if (!isHexDigit(at(0))) {
            into += at(0);
            ++m_at;
            return;
        }
        char32_t code = 0;
        // Six digits at most keep the code within 0xFFFFFF, so it cannot overflow.
        for (int i = 0; i < 6 && isHexDigit(at(0)); ++i, ++m_at)
            code = code * 16 + hexValue(at(0));
        // The blank marks the end of the digits and is no part of the value: "\41 B" reads as
        // "AB".
        if (isWhitespace(at(0)))
            ++m_at;
        // Zero, surrogates and codes above the last Unicode character, such as "\110000", become
        // the replacement character.
        if (code == 0 || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
            code = 0xFFFD;
        into += QString::fromUcs4(&code, 1);
    }

    // A value read from a start on: a view of the text while it holds no escape, a copy from the
    // first escape on.
    struct Value
    {
        explicit Value(qsizetype from) : start(from) {}
        qsizetype start;
        QString unescaped;
        bool escaped = false;
    };

    // Without an escape so far nothing is copied, as the view cut at the end covers the character.
    void keep(Value &value)
    {
        if (value.escaped)
            value.unescaped += at(0);
        ++m_at;
    }

    // The escape whose backslash is here; in a string, a backslash before a newline is nothing.
    void keepEscape(Value &value)
    {
        if (!value.escaped) {
            // The first escape starts the copy with what came before it: for "a\62 c" it begins as
            // "a", then gains "b" from the escape and "c" from keep().
            value.unescaped = m_text.sliced(value.start, m_at - value.start).toString();
            value.escaped = true;
        }
        // Only a string can get here with its backslash as the last character; the backslash is
        // then dropped.
        if (++m_at >= m_text.size())
            return;
        if (isNewline(at(0)))
            ++m_at;
        else
            escape(value.unescaped);
    }

    // The end is passed in, as a url() has already moved over the blanks behind its value.
    QStringView finished(const Value &value, qsizetype end)
    {
        if (!value.escaped)
            return m_text.sliced(value.start, end - value.start);
        // The view points at the string's characters on the heap, which stay put when the list
        // grows and moves its strings. Changing a stored string later would leave the token's view
        // dangling.
        m_tokens.unescaped.append(value.unescaped);
        return m_tokens.unescaped.back();
    }

    QStringView name()
    {
        Value value{m_at};
        for (;;) {
            if (isIdentCharacter(at(0)))
                keep(value);
            else if (validEscape(0))
                keepEscape(value);
            else
                return finished(value, m_at);
        }
    }

    Token numeric()
    {
        const qsizetype start = m_at;
        if (at(0) == u'+' || at(0) == u'-')
            ++m_at;
        while (isDigit(at(0)))
            ++m_at;
        // A dot without a digit after it is left for the next token, so "1." is the number 1 and a
        // delim.
        if (at(0) == u'.' && isDigit(at(1))) {
            m_at += 2;
            while (isDigit(at(0)))
                ++m_at;
        }
        // An "e" is an exponent only where digits follow, with or without a sign: "1e3" is a
        // number, "1em" a dimension with the unit "em", and "1e3px" has a number of three
        // characters and the unit "px".
        if ((at(0) == u'e' || at(0) == u'E') &&
            (isDigit(at(1)) || ((at(1) == u'+' || at(1) == u'-') && isDigit(at(2))))) {
            m_at += 2;
            while (isDigit(at(0)))
                ++m_at;
        }
        Token token = simple(TokenType::Number);
        token.numberLength = quint32(m_at - start) & 0xFFFFFF;
        if (startsIdent(0)) {
            token.type = TokenType::Dimension;
            token.value = name();
        } else if (at(0) == u'%') {
            token.type = TokenType::Percentage;
            token.value = m_text.sliced(m_at++, 1);
        }
        return token;
    }

    Token identLike()
    {
        Token token = simple(TokenType::Ident);
        token.value = name();
        if (at(0) != u'(')
            return token;
        ++m_at;
        token.type = TokenType::Function;
        // An unquoted url() is a single token that takes its own closing bracket and so opens no
        // block. A quoted one stays a function with a string inside.
        if (!IsKeyword(token.value, QLatin1StringView("url")))
            return token;
        // The blanks are only counted at first: before a quote they must remain to become a
        // whitespace token.
        qsizetype blanks = 0;
        while (isWhitespace(at(blanks)))
            ++blanks;
        if (at(blanks) == u'"' || at(blanks) == u'\'')
            return token;
        m_at += blanks;
        return url();
    }

    Token string(QChar quote)
    {
        Value value{++m_at};
        Token token = simple(TokenType::String);
        for (;;) {
            // The end of the text closes a string as its quote does, and the value is then all
            // that was left.
            if (m_at >= m_text.size() || at(0) == quote) {
                token.value = finished(value, m_at);
                if (m_at < m_text.size())
                    ++m_at;
                return token;
            }
            // The newline is not consumed, so it starts the next token, and the broken string
            // keeps an empty value.
            if (isNewline(at(0))) {
                token.type = TokenType::BadString;
                return token;
            }
            if (at(0) == u'\\')
                keepEscape(value);
            else
                keep(value);
        }
    }

    Token url()
    {
        Value value{m_at};
        Token token = simple(TokenType::Url);
        for (;;) {
            // Remembers where the value ends should only blanks and the bracket follow: "url(a )"
            // gives "a". If anything else comes after blanks, the position has left this mark and
            // the url is a bad one, as in "url(a b)".
            const qsizetype end = m_at;
            while (isWhitespace(at(0)))
                ++m_at;
            if (m_at >= m_text.size() || at(0) == u')') {
                token.value = finished(value, end);
                if (m_at < m_text.size())
                    ++m_at;
                return token;
            }
            const QChar c = at(0);
            if (m_at != end || c == u'"' || c == u'\'' || c == u'(' || isNonPrintable(c) ||
                (c == u'\\' && !validEscape(0)))
                return badUrl();
            if (c == u'\\')
                keepEscape(value);
            else
                keep(value);
        }
    }

    // The rest of a url() that cannot be one, up to its closing bracket.
    Token badUrl()
    {
        while (m_at < m_text.size() && at(0) != u')') {
            // An escaped bracket does not end the bad url, so the backslash and the character
            // after it are both passed.
            if (validEscape(0))
                ++m_at;
            ++m_at;
        }
        if (m_at < m_text.size())
            ++m_at;
        return simple(TokenType::BadUrl);
    }

    // The tokens' views point into this text, not into the tokenizer, which is gone once
    // Tokenize() returns.
    QStringView m_text;
    Tokens &m_tokens;
    qsizetype m_at = 0;
    BlockPairs m_pairs;
};

} // namespace

bool Token::isKeyword(QLatin1StringView lowerCase) const
{
    return IsKeyword(value, lowerCase);
}

// Folds the text alone, so the word must be given in lower case. Only A to Z fold: the Kelvin sign
// does not match "k", as it would under Unicode case folding.
bool IsKeyword(QStringView text, QLatin1StringView lowerCase)
{
    if (text.size() != lowerCase.size())
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char16_t c = text[i].unicode();
        if (c >= u'A' && c <= u'Z')
            c += u'a' - u'A';
        if (c != char16_t(lowerCase[i].unicode()))
            return false;
    }
    return true;
}

std::optional<QString> PreprocessedCss(QStringView text)
{
    // Looks first, so that text which needs no change is not copied; the caller then goes on with
    // its own. A string that is returned must be kept as long as the tokens made from it.
    if (std::none_of(text.begin(), text.end(),
                     [](QChar c) { return c == u'\r' || c == u'\f' || c == u'\0'; }))
        return std::nullopt;
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r') {
            result += u'\n';
            // The line feed of a pair is skipped, as its newline is already written. The result is
            // thus never longer than the text.
            if (i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else if (c == u'\f') {
            result += u'\n';
        } else if (c == u'\0') {
            result += QChar(0xFFFD);
        } else {
            result += c;
        }
    }
    return result;
}

Tokens Tokenize(QStringView text)
{
    Tokens tokens;
    Tokenizer(text, tokens).run();
    return tokens;
}

bool PairBlocks(std::vector<Token> &tokens)
{
    BlockPairs pairs;
    for (qsizetype i = 0; i < qsizetype(tokens.size()); ++i)
        pairs.add(tokens, i);
    return pairs.finish(tokens);
}

TokenSpan TrimmedTokens(TokenSpan tokens)
{
    while (!tokens.empty() && tokens.front().is(TokenType::Whitespace))
        tokens = tokens.subspan(1);
    while (!tokens.empty() && tokens.back().is(TokenType::Whitespace))
        tokens = tokens.first(tokens.size() - 1);
    return tokens;
}

std::vector<TokenSpan> ComponentValues(TokenSpan tokens)
{
    std::vector<TokenSpan> values;
    for (std::size_t i = 0; i < tokens.size();) {
        // An opener's span counts tokens of the list it was paired in, and may reach past the end
        // of a part cut from it.
        const std::size_t span = std::min<std::size_t>(tokens[i].span, tokens.size() - i);
        if (!tokens[i].is(TokenType::Whitespace))
            values.push_back(tokens.subspan(i, span));
        i += span;
    }
    return values;
}

QStringView SourceOf(TokenSpan tokens)
{
    if (tokens.empty())
        return {};
    // Both ends must come from one text, the last token not before the first. What lies between is
    // included, comments too, though they have no tokens.
    const QChar *first = tokens.front().source.data();
    const QStringView last = tokens.back().source;
    return QStringView(first, last.data() + last.size());
}

std::vector<TokenSpan> CommaSeparated(TokenSpan list)
{
    std::vector<TokenSpan> parts;
    std::size_t start = 0;
    // Runs one step past the last token, so that the end closes a part as a comma does. An empty
    // list gives one empty part, and "a,,b" gives three, the middle one empty. Blocks must end
    // within the list for the index to land on that step.
    for (std::size_t i = 0; i <= list.size(); i += i < list.size() ? list[i].span : 1) {
        if (i < list.size() && !list[i].is(TokenType::Comma))
            continue;
        parts.push_back(TrimmedTokens(list.subspan(start, i - start)));
        start = i + 1;
    }
    return parts;
}

// Works from the back, and blanks may stand between the two tokens: "red ! important" gives "red"
// and true. A lone "important" is left in the value, and "!important" alone gives an empty value
// and true.
std::pair<TokenSpan, bool> WithoutImportant(TokenSpan value)
{
    value = TrimmedTokens(value);
    if (value.empty() || !value.back().is(TokenType::Ident) ||
        !value.back().isKeyword("important"_L1))
        return {value, false};
    const TokenSpan before = TrimmedTokens(value.first(value.size() - 1));
    if (before.empty() || !before.back().isDelim(u'!'))
        return {value, false};
    return {TrimmedTokens(before.first(before.size() - 1)), true};
}

bool IsCustomPropertyName(QStringView name)
{
    return name.size() >= 2 && name[0] == u'-' && name[1] == u'-';
}

std::vector<BlockItem> ItemsOf(TokenSpan block, bool declarations)
{
    std::vector<BlockItem> items;
    for (std::size_t i = 0; i < block.size();) {
        const Token &first = block[i];
        if (first.is(TokenType::Whitespace) || first.is(TokenType::Semicolon) ||
            first.is(TokenType::Cdo) || first.is(TokenType::Cdc)) {
            ++i;
            continue;
        }
        const bool atRule = first.is(TokenType::AtKeyword);
        // Only the blanks after the name are looked at, not all that follow in the block.
        std::size_t afterName = i + 1;
        while (afterName < block.size() && block[afterName].is(TokenType::Whitespace))
            ++afterName;
        // The colon decides: "--x: {a}" keeps its braces as part of the value, while "--x {" is
        // read as a prelude with a block.
        const bool customProperty = declarations && first.is(TokenType::Ident) &&
                                    IsCustomPropertyName(first.value) && afterName < block.size() &&
                                    block[afterName].is(TokenType::Colon);
        std::size_t end = i;
        // Steps by spans, so a semicolon inside brackets is not met. For "color:red;a{b:c}" among
        // declarations, the first item ends at the semicolon, token 3, and the second at the
        // brace, token 5.
        while (end < block.size() &&
               !(block[end].is(TokenType::Semicolon) && (declarations || atRule)) &&
               !(block[end].is(TokenType::OpenCurly) && !customProperty))
            end += block[end].span;
        end = std::min(end, block.size());
        // The prelude is empty where an item starts with its brace.
        BlockItem item{TrimmedTokens(block.subspan(i, end - i)), std::nullopt};
        if (end < block.size() && block[end].is(TokenType::OpenCurly)) {
            // The span of a closed block counts both braces, so the contents are two fewer: in
            // that example the span is 5 and the contents are the three tokens from 6 on.
            item.block = block.subspan(end + 1, block[end].span - 2);
            i = end + block[end].span;
        } else {
            // Passes the semicolon, or goes beyond the end, which ends the loop.
            i = end + 1;
        }
        items.push_back(item);
    }
    return items;
}
