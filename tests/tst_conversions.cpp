/*
 * Checks how text becomes an integer, how the path of an executable becomes a title and how text
 * is made fit to show. In both integer tests the text goes through Trim first and StrToInt second,
 * so blanks around a number are accepted, while a blank inside it is refused with an EConvertError
 * that quotes the trimmed text. Each data slot lists inputs beside the exact result its partner
 * compares.
 */
#include "application.h"
#include "conversions.h"

#include <QTest>

using namespace Qt::StringLiterals;

class ConversionsTest : public QObject
{
    Q_OBJECT

private slots:
    void trimmedTextToInteger_data();
    void trimmedTextToInteger();
    void notAnInteger_data();
    void notAnInteger();
    void applicationTitle_data();
    void applicationTitle();
    void printableText_data();
    void printableText();
};

void ConversionsTest::trimmedTextToInteger_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");

    QTest::newRow("decimal") << u"255"_s << 255;
    QTest::newRow("leading zeros") << u"007"_s << 7;
    QTest::newRow("many leading zeros") << u"000000000000000042"_s << 42;
    QTest::newRow("zero in another form") << u"00"_s << 0;
    QTest::newRow("plus sign") << u"+0"_s << 0;
    QTest::newRow("minus sign") << u"-5"_s << -5;
    QTest::newRow("blanks around") << u" 7 "_s << 7;
    QTest::newRow("tabs and line breaks around") << u"\t\r\n7\n"_s << 7;
    QTest::newRow("control characters around") << QString(QChar(1)) + "7" + QChar(31) << 7;
    QTest::newRow("largest int32") << u"2147483647"_s << 2147483647;
    // 2147483648 does not fit an int, so the literal is written as long long and the negated value
    // converted.
    QTest::newRow("smallest int32") << u"-2147483648"_s << int(-2147483648LL);
    QTest::newRow("dollar hex") << u"$FF"_s << 255;
    QTest::newRow("dollar zero") << u"$0"_s << 0;
    QTest::newRow("lower x hex") << u"x1F"_s << 31;
    QTest::newRow("capital X hex") << u"X1f"_s << 31;
    QTest::newRow("0x hex") << u"0xA"_s << 10;
    QTest::newRow("0X hex") << u"0Xa"_s << 10;
    QTest::newRow("eight hex digits") << u"$7FFFFFFF"_s << 2147483647;
    // Hex digits give the 32 bits themselves, so FFFFFFFF is -1, whereas the decimal 2147483648 is
    // refused as out of range.
    QTest::newRow("eight hex digits, top bit set") << u"$FFFFFFFF"_s << -1;
    // Length is judged without the leading zeros: 80000000 is left, eight digits with the top bit
    // set.
    QTest::newRow("leading hex zeros do not count")
        << u"$00000000080000000"_s << int(-2147483648LL);
    QTest::newRow("color text") << u"$02FF80FF"_s << 0x02FF80FF;
}

void ConversionsTest::trimmedTextToInteger()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    QCOMPARE(StrToInt(Trim(text)), value);
}

void ConversionsTest::notAnInteger_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shownText");

    QTest::newRow("empty") << u""_s << u""_s;
    QTest::newRow("only blanks") << u"   "_s << u""_s;
    QTest::newRow("blank inside") << u"1 2"_s << u"1 2"_s;
    QTest::newRow("line break inside") << u"1\n2"_s << u"1\n2"_s;
    QTest::newRow("lone dollar") << u"$"_s << u"$"_s;
    QTest::newRow("lone x") << u"x"_s << u"x"_s;
    // The message quotes the text after Trim, so the blank in front is gone.
    QTest::newRow("lone 0x") << u" 0x"_s << u"0x"_s;
    QTest::newRow("lone minus") << u"-"_s << u"-"_s;
    QTest::newRow("lone plus") << u"+"_s << u"+"_s;
    QTest::newRow("sign before hex prefix") << u"-$1"_s << u"-$1"_s;
    QTest::newRow("hex digits without prefix") << u"FF"_s << u"FF"_s;
    QTest::newRow("hex digit in decimal") << u"1A"_s << u"1A"_s;
    QTest::newRow("non-hex digit after prefix") << u"$G"_s << u"$G"_s;
    QTest::newRow("two signs") << u"--1"_s << u"--1"_s;
    QTest::newRow("decimal point") << u"1.5"_s << u"1.5"_s;
    QTest::newRow("one past largest int32") << u"2147483648"_s << u"2147483648"_s;
    QTest::newRow("one past smallest int32") << u"-2147483649"_s << u"-2147483649"_s;
    // 100000000 in hex needs 33 bits; it has to be refused and not cut to its low 32, which are
    // all 0.
    QTest::newRow("nine significant hex digits") << u"$100000000"_s << u"$100000000"_s;
    // U+FF11 is a digit to Unicode, so a check such as QChar::isDigit() would let it through; here
    // 0 to 9 alone count.
    QTest::newRow("full-width digit") << QString(QChar(0xFF11)) << QString(QChar(0xFF11));
}

void ConversionsTest::notAnInteger()
{
    QFETCH(QString, text);
    QFETCH(QString, shownText);
    try {
        const int value = StrToInt(Trim(text));
        // Reached when StrToInt accepted the text, which is the failure here. An exception of
        // another type fails the test too, as the catch below does not take it.
        QFAIL(qPrintable(QStringLiteral("converted to %1").arg(value)));
    } catch (const EConvertError &error) {
        QCOMPARE(error.message(), "'" + shownText + "' は整数ではありません");
    }
}

void ConversionsTest::applicationTitle_data()
{
    QTest::addColumn<QString>("executable");
    QTest::addColumn<QString>("title");

    QTest::newRow("cut at the first period, rest lowered") << u"PALETTE.Tool.EXE"_s << u"Palette"_s;
    QTest::newRow("directory dropped") << u"/usr/bin/Tintor"_s << u"Tintor"_s;
    QTest::newRow("first character keeps its case") << u"/opt/tintor"_s << u"tintor"_s;
    QTest::newRow("mixed case") << u"/opt/TinTor.bin"_s << u"Tintor"_s;
    // The directory has to go before the cut: cut at the first period of the whole path, /home/a
    // would be left.
    QTest::newRow("period in a directory name") << u"/home/a.b/TOOL"_s << u"Tool"_s;
}

void ConversionsTest::applicationTitle()
{
    QFETCH(QString, executable);
    QFETCH(QString, title);
    QCOMPARE(ApplicationTitle(executable), title);
}

void ConversionsTest::printableText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");

    QTest::newRow("markup stays as typed")
        << u"<b>x</b> <a href='file:///'>y</a>"_s << u"<b>x</b> <a href='file:///'>y</a>"_s;
    // The _s literal keeps its length, so the NUL does not end the text. Each control character
    // turns into one replacement character, tab and line break included.
    QTest::newRow("control characters, NUL included")
        << u"a\u0000b\tc\nd\u007Fe\u0085f"_s << u"a�b�c�d�e�f"_s;
    QTest::newRow("bidirectional marks, embeddings, overrides and isolates")
        << u"\u061C\u200E\u200F\u202A\u202B\u202C\u202D\u202E\u2066\u2067\u2068\u2069"_s
        << QString(12, QChar::ReplacementCharacter);
    QTest::newRow("invisible characters")
        << u"1\u200B2\u200C3\u200D4\u20605\uFEFF"_s << u"1�2�3�4�5�"_s;
    // Being outside ASCII is no reason to replace a character: the combining accent U+0301 and
    // both UTF-16 units of the emoji have to come through whole.
    QTest::newRow("other scripts and their own marks stay")
        << u"العربية 日本語 e\u0301 😀"_s << u"العربية 日本語 e\u0301 😀"_s;
}

void ConversionsTest::printableText()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);

    QCOMPARE(Printable(text), shown);
}

QTEST_GUILESS_MAIN(ConversionsTest)
#include "tst_conversions.moc"
