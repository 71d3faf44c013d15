#pragma once

// CSS text as tokens, read as CSS Syntax Level 3 reads it: comments, strings, url(), escapes,
// numbers with exponents and units, and the blocks that (), [] and {} open, each paired with the
// token that closes it. A ";" or "}" inside a string, a url() or a block ends nothing.

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>
#include <span>
#include <utility>
#include <vector>

enum class TokenType : quint8 {
    Ident,
    Function, // a name and "(": opens a block
    AtKeyword,
    Hash,
    String,
    BadString,
    Url,
    BadUrl,
    Delim,
    Number,
    Percentage,
    Dimension,
    Whitespace,
    Cdo,
    Cdc,
    Colon,
    Semicolon,
    Comma,
    OpenSquare,
    CloseSquare,
    OpenParen,
    CloseParen,
    OpenCurly,
    CloseCurly,
};

// A text makes up to a token a character, so a token is kept small: 40 bytes. Texts are at most a
// few megabytes, so their counts fit in 32 bits and a number's length in 24.
struct Token
{
    // The token as written.
    QStringView source;
    // With escapes worked out: the name of an ident, function, at-keyword or hash, the text of a
    // string or url(), a delim's character, a dimension's unit.
    QStringView value;
    // How many tokens, this one included, up to and with the token that closes the block it
    // opens; 1 for a token that opens none.
    qint32 span = 1;
    // Of a number, percentage or dimension: how much of the source is the number.
    quint32 numberLength : 24 = 0;
    TokenType type : 8 = TokenType::Delim;

    bool is(TokenType t) const { return type == t; }
    bool isDelim(char16_t c) const { return type == TokenType::Delim && value == QChar(c); }
    // Whether the value is the given lower-case ASCII word, in any case, as CSS keywords are.
    bool isKeyword(QLatin1StringView lowerCase) const;
    QStringView number() const { return source.first(numberLength); }
};

static_assert(sizeof(Token) == 40);

using TokenSpan = std::span<const Token>;

// Memory for what a long text makes, tens of megabytes of tokens or of parsed HTML: large blocks
// are of huge pages where the system offers them.
struct LargeMemory
{
    static void *allocate(std::size_t bytes);
    static void deallocate(void *memory, std::size_t bytes);
};

template <typename T>
struct TokenAllocator
{
    using value_type = T;
    TokenAllocator() = default;
    template <typename U>
    TokenAllocator(const TokenAllocator<U> &)
    {}
    T *allocate(std::size_t n) { return static_cast<T *>(LargeMemory::allocate(n * sizeof(T))); }
    void deallocate(T *p, std::size_t n) { LargeMemory::deallocate(p, n * sizeof(T)); }
    friend bool operator==(const TokenAllocator &, const TokenAllocator &) = default;
};

struct Tokens
{
    std::vector<Token, TokenAllocator<Token>> list;
    // Every block closed by its own bracket, no bracket closing none, no comment left open.
    bool balanced = true;
    // The values that escapes made, which the tokens' views point into.
    QList<QString> unescaped;
};

// The text as CSS reads it: a CR LF pair, a lone CR and a form feed each one newline, U+0000 the
// replacement character. Nothing where the text is so already.
std::optional<QString> PreprocessedCss(QStringView text);

// The tokens of a text, which must outlive them.
Tokens Tokenize(QStringView text);

// Works out every token's span afresh, after tokens were put together from several places;
// whether every block is closed by its own bracket.
bool PairBlocks(std::vector<Token> &tokens);

// Whether a lower-case ASCII word is the text in any case; no other letter folds to one of them.
bool IsKeyword(QStringView text, QLatin1StringView lowerCase);

// Without the whitespace at either end.
TokenSpan TrimmedTokens(TokenSpan tokens);

// The component values of a span, blocks whole, whitespace left out.
std::vector<TokenSpan> ComponentValues(TokenSpan tokens);

// What the tokens of a span were written as, from the first to the last.
QStringView SourceOf(TokenSpan tokens);

// The parts of a list between its commas outside any block, each without the blanks around it.
std::vector<TokenSpan> CommaSeparated(TokenSpan list);

// A value without the blanks around it and without "!important", and whether it had it.
std::pair<TokenSpan, bool> WithoutImportant(TokenSpan value);

// Whether a property is a custom property: "--" and a name.
bool IsCustomPropertyName(QStringView name);

// One item of a block of rules or of declarations: its tokens up to its ";" or its block, the
// blanks around them left out, and the block's contents where it has one.
struct BlockItem
{
    TokenSpan prelude;
    std::optional<TokenSpan> block;
};

// The items of a block, in order; blanks, ";" and "<!--" or "-->" between them passed over. An
// item ends with a block, and, among declarations or for an at-rule, at a ";"; a custom
// property's value may hold blocks. Elsewhere, at the top of a style sheet, a ";" ends nothing.
std::vector<BlockItem> ItemsOf(TokenSpan block, bool declarations);
