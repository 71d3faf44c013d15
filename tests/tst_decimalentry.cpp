/*
 * Types text into the window's three decimal color fields, presses "Set" and checks what follows.
 * The table-driven test compares the bars, the fields, the error box, the global colors, the hex
 * text and the swatch with each row. Other tests cover a second "Set" after an error and the
 * three-character limit on typed and pasted text, including characters that take two UTF-16 units.
 * Each test builds its own window, while the colors are globals outside it.
 */
#include "application.h"
#include "tintortest.h"

#include <QClipboard>

using namespace Qt::StringLiterals;

class DecimalEntryTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void set_data();
    void set();
    void correctedFieldAppliesAfterTheError();
    void fieldsHoldThreeCharacters();
    void fieldsNeverHoldHalfACharacter_data();
    void fieldsNeverHoldHalfACharacter();
};

void DecimalEntryTest::initTestCase()
{
    InitializeApplication(*qApp);
}

void DecimalEntryTest::set_data()
{
    QTest::addColumn<bool>("webSafe");
    // Positions are those of the bars, not color values: in a web-safe row they are levels from 0
    // to 5, each worth 51.
    QTest::addColumn<QList<int>>("positionsBefore");
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QList<int>>("positions");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("error");

    const QList<int> zero{0, 0, 0};
    QTest::newRow("255 from start-up")
        << false << zero << QStringList{"255", "0", "0"} << QList<int>{255, 0, 0}
        << QStringList{"255", "0", "0"} << QString();
    // A field is rewritten when its bar moves. Red is already at 7 and keeps its blank; green and
    // blue go from 0 to 7 and come back as a plain 7.
    QTest::newRow("blanks around; a bar already there keeps the text")
        << false << QList<int>{7, 0, 0} << QStringList{" 7", "7 ", " 7 "} << QList<int>{7, 7, 7}
        << QStringList{" 7", "7", "7"} << QString();
    QTest::newRow("below zero clamps to 0, or keeps the text at 0")
        << false << QList<int>{10, 0, 0} << QStringList{"-5", "-5", "-99"} << zero
        << QStringList{"0", "-5", "-99"} << QString();
    QTest::newRow("above 255 clamps to 255, or keeps the text at 255")
        << false << QList<int>{0, 255, 0} << QStringList{"300", "999", "256"}
        << QList<int>{255, 255, 255} << QStringList{"255", "999", "255"} << QString();
    QTest::newRow("hexadecimal forms")
        << false << zero << QStringList{"$FF", "x1F", "0xA"} << QList<int>{255, 31, 10}
        << QStringList{"255", "31", "10"} << QString();
    QTest::newRow("the current position in another form runs nothing")
        << false << zero << QStringList{"00", "+0", "$0"} << zero << QStringList{"00", "+0", "$0"}
        << QString();
    // 100 / 51 cuts to level 1, which is written back as 51. 50 gives level 0, where the bar
    // already is, so the text stays.
    QTest::newRow("web-safe takes the level at or below")
        << true << zero << QStringList{"100", "50", "255"} << QList<int>{1, 0, 5}
        << QStringList{"51", "50", "255"} << QString();
    QTest::newRow("web-safe clamps")
        << true << QList<int>{2, 2, 0} << QStringList{"-99", "999", "x33"} << QList<int>{0, 5, 1}
        << QStringList{"0", "255", "51"} << QString();
    // Level 3 covers 153 to 203, so 160 moves nothing: the field goes on showing 160 while the
    // color is 153.
    QTest::newRow("web-safe value within the current level keeps the text")
        << true << QList<int>{3, 0, 0} << QStringList{"160", "0", "0"} << QList<int>{3, 0, 0}
        << QStringList{"160", "0", "0"} << QString();
    // The channels are applied in the order red, green, blue, and the first bad one stops the
    // rest: 12 takes effect, 34 does not, and no text is changed back.
    QTest::newRow("empty green: red applied, green and blue untouched")
        << false << zero << QStringList{"12", "", "34"} << QList<int>{12, 0, 0}
        << QStringList{"12", "", "34"} << u"'' は整数ではありません."_s;
    QTest::newRow("only blanks: nothing between the quotes")
        << false << zero << QStringList{"  ", "1", "2"} << zero << QStringList{"  ", "1", "2"}
        << u"'' は整数ではありません."_s;
    // Blanks are trimmed at the ends alone; the one inside stays, makes the text invalid and is
    // quoted.
    QTest::newRow("failure in blue after red and green moved")
        << false << zero << QStringList{"1", "2", "1 2"} << QList<int>{1, 2, 0}
        << QStringList{"1", "2", "1 2"} << u"'1 2' は整数ではありません."_s;
    QTest::newRow("lone dollar") << false << zero << QStringList{"$", "9", "9"} << zero
                                 << QStringList{"$", "9", "9"} << u"'$' は整数ではありません."_s;
    // A sign is accepted before decimal digits, as in +0 above, but not before a prefix.
    QTest::newRow("sign before a hex prefix")
        << false << zero << QStringList{"9", "-$1", "9"} << QList<int>{9, 0, 0}
        << QStringList{"9", "-$1", "9"} << u"'-$1' は整数ではありません."_s;
    QTest::newRow("hex digits without a prefix")
        << true << zero << QStringList{"FF", "9", "9"} << zero << QStringList{"FF", "9", "9"}
        << u"'FF' は整数ではありません."_s;
}

void DecimalEntryTest::set()
{
    QFETCH(bool, webSafe);
    QFETCH(QList<int>, positionsBefore);
    QFETCH(QStringList, typed);
    QFETCH(QList<int>, positions);
    QFETCH(QStringList, fields);
    QFETCH(QString, error);

    // Rows depend on a fresh start: "lone dollar" expects black right after a row that ended in
    // {1, 2, 0}.
    TintorWindow t;
    if (webSafe)
        QTest::mouseClick(t.find<QCheckBox>("WSColor"), Qt::LeftButton);
    const int step = webSafe ? 51 : 1;
    const auto bars = t.bars();
    const auto edits = t.fields();
    for (int channel = 0; channel < 3; ++channel) {
        // The bar goes first, then the text, since a bar that moves can rewrite its field and the
        // typed text would be lost.
        bars[channel]->setValue(positionsBefore[channel]);
        TintorWindow::type(edits[channel], typed[channel]);
        QCOMPARE(edits[channel]->text(), typed[channel]);
    }

    const auto box = t.pressSet();

    QCOMPARE(box.has_value(), !error.isEmpty());
    if (box) {
        QCOMPARE(box->text, error);
        QCOMPARE(box->title, "tst_decimalentry");
        QCOMPARE(box->icon, QMessageBox::Critical);
    }
    // Worked out from the positions, not the fields, because a field may keep a text that differs
    // from the color in use.
    const RGBComponents color{positions[0] * step, positions[1] * step, positions[2] * step};
    for (int channel = 0; channel < 3; ++channel) {
        QCOMPARE(bars[channel]->value(), positions[channel]);
        QCOMPARE(edits[channel]->text(), fields[channel]);
    }
    QCOMPARE(BGRGB, color);
    QCOMPARE(t.text("BGHex"), RGBToHexText(color[0], color[1], color[2]));
    QCOMPARE(t.swatchFill(), QColor(color[0], color[1], color[2]));
    QCOMPARE(FGRGB, (RGBComponents{255, 255, 255}));
}

void DecimalEntryTest::correctedFieldAppliesAfterTheError()
{
    TintorWindow t;
    QTest::mouseClick(t.radio("FGCheck"), Qt::LeftButton);
    TintorWindow::type(t.field("RDec"), u"1"_s);
    TintorWindow::type(t.field("GDec"), u"x"_s);
    QVERIFY(t.pressSet());
    // The error box has taken the focus; typing on before the window is active again could send
    // the keys nowhere.
    QTRY_COMPARE(QApplication::activeWindow(), t.window.get());
    QCOMPARE(FGRGB, (RGBComponents{1, 255, 255}));

    TintorWindow::type(t.field("GDec"), u"2"_s);
    QCOMPARE(t.field("GDec")->text(), "2");
    // Red and blue are read again from their untouched fields, so correcting green alone is
    // enough.
    QVERIFY(!t.pressSet());
    QCOMPARE(FGRGB, (RGBComponents{1, 2, 255}));
    QCOMPARE(t.text("FGHex"), "#0102FF");
    QVERIFY(t.sampleWordDrawnIn(QColor(1, 2, 255)));
}

void DecimalEntryTest::fieldsHoldThreeCharacters()
{
    TintorWindow t;
    QLineEdit *field = t.field("BDec");
    TintorWindow::type(field, u""_s);
    QCOMPARE(field->text(), "");
    QTest::keyClicks(field, u"12345"_s);
    QCOMPARE(field->text(), "123");

    QApplication::clipboard()->setText(u"98765"_s);
    // The field still holds 123 and has no room, so it is emptied before the paste.
    TintorWindow::type(field, u""_s);
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(field->text(), "987");
}

void DecimalEntryTest::fieldsNeverHoldHalfACharacter_data()
{
    // The limit of three counts UTF-16 units, and the emoji takes two. Cutting z1 and an emoji,
    // four units, after the third would leave half a pair, so the emoji is dropped whole.
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("held");

    QTest::newRow("a pair cut at the end: the whole ones stay")
        << u""_s << 0 << u"z1😀"_s << u"z1"_s;
    QTest::newRow("a pair that fits stays whole") << u""_s << 0 << u"z😀"_s << u"z😀"_s;
    QTest::newRow("two pairs, room for one and a half") << u""_s << 0 << u"😀😀"_s << u"😀"_s;
    // Only one unit is free, so nothing of the pair goes in, even with the cursor at the front.
    QTest::newRow("a pair cut in front of the text") << u"z1"_s << 0 << u"😀"_s << u"z1"_s;
    QTest::newRow("a pair cut after a pair") << u"😀"_s << 2 << u"😀"_s << u"😀"_s;
}

void DecimalEntryTest::fieldsNeverHoldHalfACharacter()
{
    QFETCH(QString, before);
    QFETCH(int, cursor);
    QFETCH(QString, pasted);
    QFETCH(QString, held);

    TintorWindow t;
    QLineEdit *field = t.field("GDec");
    field->setFocus(Qt::MouseFocusReason);
    field->setText(before);
    // This has to follow setText(), which moves the cursor to the end.
    field->setCursorPosition(cursor);
    QApplication::clipboard()->setText(pasted);
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(field->text(), held);

    // What "Set" quotes is whole too.
    const auto box = t.pressSet();
    // None of the held texts is an integer, so "Set" must fail at green and quote it.
    QVERIFY(box);
    QCOMPARE(box->text, u"'%1' は整数ではありません."_s.arg(held));
}

QTEST_MAIN(DecimalEntryTest)
#include "tst_decimalentry.moc"
