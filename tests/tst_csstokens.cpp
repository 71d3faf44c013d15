/*
 * Runs a CSS tokenizer over a table of short texts. Each row pairs a text with its expected
 * tokens, spelled as one line of words, and with the expected balanced flag. The token list is
 * turned into the same kind of line before comparing, so a mismatch reads as words. Joining the
 * tokens' source pieces then shows whether part of the text was lost.
 */
#include "csstokens.h"

#include <QTest>

#include <map>

using namespace Qt::StringLiterals;

namespace {
// The tokens of a text in words: a kind, its value or its number where it has one, and for a
// block, in square brackets, how many tokens it spans.
QString described(const Tokens &tokens)
{
    // A type with no entry here, such as a bracket, is written as its own source text, so "("
    // stands for itself.
    const std::map<TokenType, QString> kinds{{TokenType::Ident, u"ident"_s},
                                             {TokenType::Function, u"function"_s},
                                             {TokenType::AtKeyword, u"at"_s},
                                             {TokenType::Hash, u"hash"_s},
                                             {TokenType::String, u"string"_s},
                                             {TokenType::Url, u"url"_s},
                                             {TokenType::Delim, u"delim"_s},
                                             {TokenType::Number, u"number"_s},
                                             {TokenType::Percentage, u"percentage"_s},
                                             {TokenType::Dimension, u"dimension"_s},
                                             {TokenType::Whitespace, u"ws"_s},
                                             {TokenType::BadString, u"bad-string"_s},
                                             {TokenType::BadUrl, u"bad-url"_s},
                                             {TokenType::Cdo, u"cdo"_s},
                                             {TokenType::Cdc, u"cdc"_s}};
    QStringList words;
    for (const Token &token : tokens.list) {
        const auto kind = kinds.find(token.type);
        QString word = kind == kinds.end() ? token.source.toString() : kind->second;
        if (token.is(TokenType::Number) || token.is(TokenType::Percentage))
            word += u':' + token.number().toString();
        else if (token.is(TokenType::Dimension))
            word += u":%1|%2"_s.arg(token.number(), token.value);
        else if (!token.value.isEmpty())
            word += u':' + token.value.toString();
        // A block opener shows its span even when it is 1. Another token shows one above 1, which
        // no row expects, so a stray span fails the comparison.
        if (token.span > 1 || token.is(TokenType::Function) || token.is(TokenType::OpenParen) ||
            token.is(TokenType::OpenSquare) || token.is(TokenType::OpenCurly))
            word += u"[%1]"_s.arg(token.span);
        words << word;
    }
    return words.join(u' ');
}
} // namespace

// The tokenizer against CSS Syntax Level 3's rules, one kind of text at a time.
class CssTokensTest : public QObject
{
    Q_OBJECT

private slots:
    void tokens_data();
    void tokens();
};

void CssTokensTest::tokens_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("tokens");
    QTest::addColumn<bool>("balanced");

    QTest::newRow("names") << u"a f(x) @media #h #1 --x -a"_s
                           << u"ident:a ws function:f[3] ident:x ) ws at:media ws hash:h ws "
                              "hash:1 ws ident:--x ws ident:-a"_s
                           << true;
    // An e with no digits after it is not an exponent: 1e is the number 1 with the unit e.
    QTest::newRow("numbers with exponents, signs and units")
        << u"1e3px 1e .5% +2 -3 1.5E-2"_s
        << u"dimension:1e3|px ws dimension:1|e ws percentage:.5 ws number:+2 ws number:-3 ws "
           "number:1.5E-2"_s
        << true;
    QTest::newRow("tokens written together") << u"10%20%30% 2+3"_s
                                             << u"percentage:10 percentage:20 percentage:30 ws "
                                                "number:2 number:+3"_s
                                             << true;
    QTest::newRow("delims") << u"- . + ! / #"_s
                            << u"delim:- ws delim:. ws delim:+ ws delim:! ws delim:/ ws delim:#"_s
                            << true;
    // The blank after a hexadecimal escape ends it and is swallowed: 72 is r, so the first name
    // reads red. Code 0 becomes U+FFFD.
    QTest::newRow("escapes") << u"\\72 ed \\0 x \\;"_s << u"ident:red ws ident:\uFFFDx ws ident:;"_s
                             << true;
    // An escaped newline vanishes from the value, and a string still open at the end of the text
    // counts as a string and as balanced.
    QTest::newRow("strings hold what would end anything else")
        << u"\"a;b}\" 'c\\\nd' \"e"_s << u"string:a;b} ws string:cd ws string:e"_s << true;
    QTest::newRow("a newline ends a string badly")
        << u"'a\nb"_s << u"bad-string ws ident:b"_s << true;
    // Unquoted content makes one url token without the blanks around it; a quoted one makes a
    // function block of three tokens: opener, string and closing bracket.
    QTest::newRow("url() holds what would end anything else")
        << u"url( data:a;b}.png ) url(\"x y\")"_s
        << u"url:data:a;b}.png ws function:url[3] string:x y )"_s << true;
    QTest::newRow("url() with a blank or a quote inside")
        << u"url(a b) url(a\"b)"_s << u"bad-url ws bad-url"_s << true;
    QTest::newRow("comments go, markup comments stay")
        << u"a/* x */b <!-- -->"_s << u"ident:a ident:b ws cdo ws cdc"_s << true;
    // A span counts the opener, the blanks and the closing bracket, nested blocks included: f( to
    // its ) is 11 tokens.
    QTest::newRow("blocks nested")
        << u"f(a [b] {c})"_s << u"function:f[11] ident:a ws [[3] ident:b ] ws {[3] ident:c } )"_s
        << true;
    // The ] does not close the (, whose span of 2 therefore runs to the end.
    QTest::newRow("a bracket that closes another's block") << u"(]"_s << u"([2] ]"_s << false;
    QTest::newRow("a block left open runs to the end")
        << u"a { b"_s << u"ident:a ws {[3] ws ident:b"_s << false;
    QTest::newRow("a closing bracket alone") << u"a }"_s << u"ident:a ws }"_s << false;
    QTest::newRow("a comment left open") << u"a /* b"_s << u"ident:a ws"_s << false;
}

void CssTokensTest::tokens()
{
    QFETCH(QString, text);
    QFETCH(QString, tokens);
    QFETCH(bool, balanced);

    const Tokens read = Tokenize(text);
    QCOMPARE(described(read), tokens);
    QCOMPARE(read.balanced, balanced);
    // The tokens cover the text but for its comments, each token where it was written.
    QString covered;
    for (const Token &token : read.list)
        covered += token.source.toString();
    // A comment belongs to no token, so a text with one would come back shorter. Elsewhere the
    // source keeps escapes and quotes that the value drops, so the pieces must equal the text
    // exactly.
    if (!text.contains(u"/*"))
        QCOMPARE(covered, text);
}

QTEST_GUILESS_MAIN(CssTokensTest)
#include "tst_csstokens.moc"
