/*
 * Drives the window through simulated keys, clicks and drops to check how colors leave and enter
 * it: copying, pasting, dropping, and the verdict text that describes the two colors. Each test
 * builds its own TintorWindow and starts from white text on black; most then bring it to a known
 * state with prepare() and put the focus somewhere with focusOn(). The tests act through the
 * controls and compare what the bars, fields and labels show with the stored colors FGRGB and
 * BGRGB, which live outside the window object. The clipboard is shared by all tests of the run, so
 * a test fills or clears it before relying on what it holds.
 */
#include "application.h"
#include "contrast.h"
#include "csscolor.h"
#include "tintortest.h"

#include <QAccessible>
#include <QClipboard>
#include <QDrag>
#include <QMimeData>
#include <QTextDocument>
#include <QToolTip>

using namespace Qt::StringLiterals;

namespace {
// The window with a color chosen, web-safe mode on or off, and the bars at the given positions.
void prepare(TintorWindow &t, bool textColor, bool webSafe, const std::array<int, 3> &positions)
{
    // The color is chosen before the bars move, because the bars write to whichever color is
    // chosen. Without this click they change the background.
    if (textColor)
        QTest::mouseClick(t.radio("FGCheck"), Qt::LeftButton);
    if (webSafe)
        QTest::mouseClick(t.find<QCheckBox>("WSColor"), Qt::LeftButton);
    // The bars come last because a position counts in the units of the current mode: with web-safe
    // mode on, {1, 2, 5} means 1*51, 2*51 and 5*51, that is #3366FF, while with the mode off it
    // would be #010205.
    for (int channel = 0; channel < 3; ++channel)
        t.bars()[channel]->setValue(positions[channel]);
}

QWidget *focusOn(TintorWindow &t, const QString &name)
{
    QWidget *control = t.find<QWidget>(qPrintable(name));
    // The key events in the tests go straight to the returned widget, but copy() also compares it
    // with the application's focus widget, so the focus has to be set for real.
    control->setFocus(Qt::MouseFocusReason);
    return control;
}

// What a screen reader reads for a control.
QString accessible(QWidget *control, QAccessible::Text what)
{
    return QAccessible::queryAccessibleInterface(control)->text(what);
}

QString verdictOf(const TintorWindow &t)
{
    // The verdict is read from the tool tip of the preview swatch. It is one string with its lines
    // parted by newlines, so callers split it at '\n' or compare its start.
    return t.find<QWidget>("BColor")->toolTip();
}

} // namespace

// Qt Test runs the private slots in the order they are declared here and calls a slot ending in
// _data to fill the table for the test of the same name. A new test needs its declaration in this
// section to be run, and its table has to keep that name pairing.
class TransferTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs once, before the first test and so before any window exists. qApp is already set, since
    // the main function made by QTEST_MAIN creates the application first.
    void initTestCase() { InitializeApplication(*qApp); }
    void copy_data();
    void copy();
    void paste_data();
    void paste();
    void refusedPasteShowsTheErrorAndChangesNothing_data();
    void refusedPasteShowsTheErrorAndChangesNothing();
    void keysInADecimalFieldEditTheField();
    void declarationsSetTheirOwnColors_data();
    void declarationsSetTheirOwnColors();
    void drops_data();
    void drops();
    void textThatIsNoColorDropsIntoAField();
    void anOffGridColorIsReplacedWhole_data();
    void anOffGridColorIsReplacedWhole();
    void verdictFollowsTheStoredColors();
    void verdictTipFollowsTheColorsAndEscapeClosesIt();
    void verdictNotesWhatAPastedColorWas_data();
    void verdictNotesWhatAPastedColorWas();
};

void TransferTest::copy_data()
{
    // QFETCH in copy() looks the columns up by name and type, so a column renamed or retyped here
    // has to change there too. The same holds for the other tables.
    QTest::addColumn<bool>("textColor");
    QTest::addColumn<bool>("webSafe");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("css");

    // The expected codes follow from the bar positions set in copy(): 171 is 0xAB, so {1, 2, 171}
    // gives #0102AB, and the web-safe {1, 2, 5} gives #3366FF. In the CSS, the color that was not
    // chosen keeps its starting value, white for text or black for the background.
    QTest::newRow("background, focus on its radio button")
        << false << false << u"BGCheck"_s << u"#0102AB"_s
        << u"background-color: #0102AB;\ncolor: #FFFFFF;"_s;
    QTest::newRow("text color, focus on a bar") << true << false << u"GScroll"_s << u"#0102AB"_s
                                                << u"background-color: #000000;\ncolor: #0102AB;"_s;
    QTest::newRow("web-safe text color, focus on the check box")
        << true << true << u"WSColor"_s << u"#3366FF"_s
        << u"background-color: #000000;\ncolor: #3366FF;"_s;
    QTest::newRow("web-safe background, focus on the text color's radio button")
        << false << true << u"FGCheck"_s << u"#3366FF"_s
        << u"background-color: #3366FF;\ncolor: #FFFFFF;"_s;
}

void TransferTest::copy()
{
    QFETCH(bool, textColor);
    QFETCH(bool, webSafe);
    QFETCH(QString, focus);
    QFETCH(QString, code);
    QFETCH(QString, css);

    TintorWindow t;
    prepare(t, textColor, webSafe, webSafe ? std::array{1, 2, 5} : std::array{1, 2, 171});
    QWidget *control = focusOn(t, focus);
    // Without clearing, a code left by the row before, which can be the same #0102AB, would let a
    // copy that does nothing pass.
    QApplication::clipboard()->clear();

    QTest::keyClick(control, Qt::Key_C, Qt::ControlModifier);
    // This pointer belongs to the clipboard and may become invalid when the contents change, so
    // the checks on it are done before the second copy below.
    const QMimeData *copied = QApplication::clipboard()->mimeData();
    QCOMPARE(copied->text(), code);
    // The clipboard must match the label of the chosen color as well as the expected code, so a
    // label and a copy that disagree are caught.
    QCOMPARE(copied->text(), t.text(textColor ? "FGHex" : "BGHex"));
    // Text alone: some color programs misread color data on the clipboard.
    QVERIFY(!copied->hasColor());

    QTest::keyClick(control, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(QApplication::clipboard()->text(), css);
    // Copying moves nothing.
    QCOMPARE(t.find<QWidget>(qPrintable(focus)), QApplication::focusWidget());
    QCOMPARE(t.bar("BScroll")->value(), webSafe ? 5 : 171);
}

// The positions column holds bar positions, not channel values: paste() multiplies them by 51 for
// web-safe rows to get the color it expects.
void TransferTest::paste_data()
{
    QTest::addColumn<bool>("textColor");
    QTest::addColumn<bool>("webSafe");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QVariant>("pasted");
    QTest::addColumn<QList<int>>("positions");
    QTest::addColumn<QString>("code");

    QTest::newRow("a code onto the background, focus on a bar")
        << false << false << u"RScroll"_s << QVariant(u"#80C0FF"_s) << QList<int>{128, 192, 255}
        << u"#80C0FF"_s;
    QTest::newRow("color data onto the text color, focus on the check box")
        << true << false << u"WSColor"_s << QVariant(QColor(1, 2, 3)) << QList<int>{1, 2, 3}
        << u"#010203"_s;
    QTest::newRow("rgb() with blanks, lower-case short code")
        << false << false << u"BGCheck"_s << QVariant(u" rgb( 0 , 2,3 )\n"_s) << QList<int>{0, 2, 3}
        << u"#000203"_s;
    QTest::newRow("#RGB onto the text color")
        << true << false << u"FGCheck"_s << QVariant(u"#f80"_s) << QList<int>{255, 136, 0}
        << u"#FF8800"_s;
    // Whole-number division by 51 gives the levels: 128/51 is 2, 192/51 is 3 and 255/51 is 5,
    // which stand for 102, 153 and 255, so #6699FF. Rounding to the nearest level would make 128 a
    // 3 and fail here.
    QTest::newRow("web-safe snaps down to the levels")
        << false << true << u"GScroll"_s << QVariant(u"#80C0FF"_s) << QList<int>{2, 3, 5}
        << u"#6699FF"_s;
    // This row starts with all bars at 5, so the red and green bars do not move and the blue one
    // drops to 0. The code is also given without its number sign.
    QTest::newRow("web-safe text color, a bar already there")
        << true << true << u"BScroll"_s << QVariant(u"FFFF00"_s) << QList<int>{5, 5, 0}
        << u"#FFFF00"_s;
    // Nothing changes in this row, yet the paste must still pass without an error box and leave
    // the bars, fields and verdict as they were.
    QTest::newRow("the same color") << false << false << u"RScroll"_s << QVariant(u"#000000"_s)
                                    << QList<int>{0, 0, 0} << u"#000000"_s;
}

void TransferTest::paste()
{
    QFETCH(bool, textColor);
    QFETCH(bool, webSafe);
    QFETCH(QString, focus);
    QFETCH(QVariant, pasted);
    QFETCH(QList<int>, positions);
    QFETCH(QString, code);

    TintorWindow t;
    // Web-safe text color starts at white with every bar at 5, the other combinations at zero, so
    // that the FFFF00 row has bars that are already in place.
    prepare(t, textColor, webSafe,
            webSafe && textColor ? std::array{5, 5, 5} : std::array{0, 0, 0});
    QWidget *control = focusOn(t, focus);
    // setMimeData() takes ownership of the object, which is why it is created with new and not
    // deleted here.
    auto *data = new QMimeData;
    // A QColor row puts color data on the clipboard and no text, so it can pass only if the paste
    // reads color data itself. The other rows carry text alone.
    if (pasted.typeId() == QMetaType::QColor)
        data->setColorData(pasted);
    else
        data->setText(pasted.toString());
    QApplication::clipboard()->setMimeData(data);

    // answerMessageBox() runs the key press and reports the error box that came up. An empty
    // result means there was none, which is how the tests state that a color was accepted.
    QVERIFY(!answerMessageBox([&] { QTest::keyClick(control, Qt::Key_V, Qt::ControlModifier); }));

    const int step = webSafe ? 51 : 1;
    // Bars and fields use different units in web-safe mode: for positions {2, 3, 5} the bars must
    // read 2, 3 and 5, but the decimal fields 102, 153 and 255.
    const RGBComponents color{positions[0] * step, positions[1] * step, positions[2] * step};
    for (int channel = 0; channel < 3; ++channel) {
        QCOMPARE(t.bars()[channel]->value(), positions[channel]);
        QCOMPARE(t.fields()[channel]->text(), QString::number(color[channel]));
    }
    QCOMPARE(textColor ? FGRGB : BGRGB, color);
    QCOMPARE(t.text(textColor ? "FGHex" : "BGHex"), code);
    if (textColor)
        QVERIFY(t.sampleWordDrawnIn(QColor::fromString(code)));
    else if (code != u"#000000")
        QCOMPARE(t.swatchFill(), QColor::fromString(code));
    // Just the start of the first line is compared, since the contrast lines after it differ from
    // row to row. With the background chosen, the text color is still the white it started with.
    QVERIFY(verdictOf(t).startsWith(textColor ? u"Text "_s + code
                                              : u"Text #FFFFFF on background "_s + code));
}

void TransferTest::refusedPasteShowsTheErrorAndChangesNothing_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("message");

    QTest::newRow("other text") << u"  hello world \n"_s << u"'hello world' is not a color code."_s;
    QTest::newRow("an empty text") << u""_s << u"'' is not a color code."_s;
    // The null QString stands for a clipboard with nothing on it. The test tells this row apart
    // with isNull() and expects a message of its own for it.
    QTest::newRow("an empty clipboard") << QString() << u"The clipboard holds no text."_s;
    // The quote is cut after forty characters of the pasted text, and here the fortieth is the
    // apostrophe after passwd. The ellipsis follows it, and then the message's own closing quote.
    QTest::newRow("markup is shown as typed")
        << u"<b>bold</b> <a href='file:///etc/passwd'>see</a>"_s
        << u"'<b>bold</b> <a href='file:///etc/passwd'…' is not a color code."_s;
    // At 32 characters this is quoted whole. If the box rendered it as markup, the picture's width
    // of 900 would break the limit of 600 that the test sets on the box.
    QTest::newRow("a picture is only text here")
        << u"<img width=900 height=600 src=x>"_s
        << u"'<img width=900 height=600 src=x>' is not a color code."_s;
    // The _s literal keeps its length, so the text goes on past the null character in its middle.
    // All three special characters turn into U+FFFD, one for one, and the letters between them
    // stay.
    QTest::newRow("characters that reorder or hide text are replaced")
        << u"\u202Eabc\u0000def\u200B"_s << u"'\uFFFDabc\uFFFDdef\uFFFD' is not a color code."_s;
    // The message quotes the value alone and leaves out the property name before it.
    QTest::newRow("a text color that shows nothing")
        << u"color: transparent"_s
        << u"'transparent' is wholly transparent: no text would show in it."_s;
    QTest::newRow("a gradient") << u"background: linear-gradient(#000, #fff)"_s
                                << u"A gradient has no single color: paste one of its colors."_s;
    QTest::newRow("five digits") << u"#12345"_s << u"'#12345' is not a color code."_s;
    QTest::newRow("rgb() with a unit it does not take")
        << u"rgb(1, 2, 3px)"_s << u"'rgb(1, 2, 3px)' is not a color code."_s;
    // The sentence has 43 characters. The first forty end with the blank after "lazy", which is
    // why a blank stands before the ellipsis.
    QTest::newRow("long text, cut to forty characters")
        << u"The quick brown fox jumps over the lazy dog"_s
        << u"'The quick brown fox jumps over the lazy …' is not a color code."_s;
}

void TransferTest::refusedPasteShowsTheErrorAndChangesNothing()
{
    QFETCH(QString, pasted);
    QFETCH(QString, message);

    TintorWindow t;
    // Three different values that are not zero make any partial change visible: a channel that was
    // cleared or swapped would no longer give #0A141E.
    prepare(t, true, false, {10, 20, 30});
    QWidget *bar = focusOn(t, u"GScroll"_s);
    // isNull() rather than isEmpty(), so that just the row made with QString() clears the
    // clipboard and the others set a text, whatever its length.
    if (pasted.isNull())
        QApplication::clipboard()->clear();
    else
        QApplication::clipboard()->setText(pasted);

    const auto box =
        answerMessageBox([&] { QTest::keyClick(bar, Qt::Key_V, Qt::ControlModifier); });
    QVERIFY(box);
    QCOMPARE(box->text, message);
    QCOMPARE(box->title, "tst_transfer");
    QCOMPARE(box->icon, QMessageBox::Critical);
    QCOMPARE(box->buttons, QMessageBox::Ok);
    QCOMPARE(box->format, Qt::PlainText);
    // A message of one short line keeps a box of that size, whatever markup it quotes.
    QVERIFY2(box->size.width() < 600 && box->size.height() < 200,
             qPrintable(u"%1 x %2"_s.arg(box->size.width()).arg(box->size.height())));
    QCOMPARE(FGRGB, (RGBComponents{10, 20, 30}));
    QCOMPARE(t.text("FGHex"), "#0A141E");
    QCOMPARE(t.field("BDec")->text(), "30");
    // The window becomes active again some time after the box has closed, so the test waits for
    // that before it sends the next key.
    QTRY_COMPARE(QApplication::activeWindow(), t.window.get());
    // Still usable.
    QTest::keyClick(bar, Qt::Key_Right);
    QCOMPARE(t.text("FGHex"), "#0A151E");
}

void TransferTest::keysInADecimalFieldEditTheField()
{
    TintorWindow t;
    QLineEdit *field = t.field("GDec");
    // Typing into a field does not change the color by itself, so the background is still black in
    // the checks further down even though the field reads 12.
    TintorWindow::type(field, u"12"_s);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), "12");
    // Ctrl+Shift+C edits nothing, and copies both colors from a field as from anywhere.
    QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(QApplication::clipboard()->text(), "background-color: #000000;\ncolor: #FFFFFF;");
    QCOMPARE(field->text(), "12");

    // A whole number, and text that is no color, are pasted into the field.
    for (const QString &pasted : {u" 3 "_s, u"x"_s}) {
        QApplication::clipboard()->setText(pasted);
        // Ctrl+A above left the whole text selected, and a paste would replace it. The End key
        // drops the selection and puts the cursor after "12".
        QTest::keyClick(field, Qt::Key_End);
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    }
    // Of " 3 " just the leading blank gets in after "12", and "x" adds nothing. No message box is
    // expected for either, as both are ordinary edits of the field.
    QCOMPARE(field->text(), "12 ");
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(field->text(), "");
    QCOMPARE(QApplication::clipboard()->text(), "12 ");
    QCOMPARE(BGRGB, (RGBComponents{0, 0, 0}));
    QCOMPARE(t.text("BGHex"), "#000000");

    // A color that is no whole number is applied, as anywhere else.
    QApplication::clipboard()->setText(u"#FFCC00"_s);
    QVERIFY(!answerMessageBox([&] { QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier); }));
    QCOMPARE(t.text("BGHex"), "#FFCC00");
    // The paste went into the green field, yet it sets all three channels: this field shows 204,
    // which is 0xCC, and the red bar goes to 255.
    QCOMPARE(field->text(), "204");
    QCOMPARE(t.bar("RScroll")->value(), 255);
}

void TransferTest::declarationsSetTheirOwnColors_data()
{
    QTest::addColumn<bool>("textColor");
    QTest::addColumn<bool>("webSafe");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("background");
    QTest::addColumn<QString>("text");

    const QString both = u".header { background-color: #336699; color: #FFCC00; }"_s;
    QTest::newRow("a rule with both, background chosen")
        << false << false << both << u"#336699"_s << u"#FFCC00"_s;
    QTest::newRow("a rule with both, text color chosen")
        << true << false << both << u"#336699"_s << u"#FFCC00"_s;
    // A declaration of one color must leave the other alone: the chosen background stays at the
    // #0A141E it was given, although the paste happens while it is the chosen one.
    QTest::newRow("the text color alone while the background is chosen")
        << false << false << u"color: rgb(1 2 3);"_s << u"#0A141E"_s << u"#010203"_s;
    QTest::newRow("the background alone while the text color is chosen")
        << true << false << u"background: hsl(0 100% 50%)"_s << u"#FF0000"_s << u"#0A141E"_s;
    // The text color snaps down as well, though the background is chosen: in #FFCC32 the blue 0x32
    // is 50, one short of the first level 51, so it falls to 0 and gives #FFCC00.
    QTest::newRow("web-safe snaps both down, the other color too")
        << false << true << u"background-color: #80C0FF; color: #FFCC32;"_s << u"#6699FF"_s
        << u"#FFCC00"_s;
}

// Declarations name their colors: each goes to its own, whichever is chosen, and the choice stays.
void TransferTest::declarationsSetTheirOwnColors()
{
    QFETCH(bool, textColor);
    QFETCH(bool, webSafe);
    QFETCH(QString, pasted);
    QFETCH(QString, background);
    QFETCH(QString, text);

    TintorWindow t;
    // The other color, then the chosen one, at #0A141E.
    prepare(t, !textColor, false, {10, 20, 30});
    // prepare() was called with the opposite choice and has set the other color, so the choice is
    // turned round here before the bars move again. Both colors then have known values before the
    // paste.
    QTest::mouseClick(t.radio(textColor ? "FGCheck" : "BGCheck"), Qt::LeftButton);
    if (webSafe)
        QTest::mouseClick(t.find<QCheckBox>("WSColor"), Qt::LeftButton);
    // In web-safe mode 10, 20 and 30 are no bar positions, so that row starts its chosen color at
    // black.
    for (int channel = 0; channel < 3; ++channel)
        t.bars()[channel]->setValue(webSafe ? 0 : std::array{10, 20, 30}[channel]);
    QWidget *bar = focusOn(t, u"RScroll"_s);
    QApplication::clipboard()->setText(pasted);

    QVERIFY(!answerMessageBox([&] { QTest::keyClick(bar, Qt::Key_V, Qt::ControlModifier); }));

    QCOMPARE(t.text("BGHex"), background);
    QCOMPARE(t.text("FGHex"), text);
    // The labels were compared just above. Reading the expected code back into channels checks the
    // stored colors separately, so a label that is right over a wrong stored color still fails.
    QCOMPARE(BGRGB, ReadCssColor(background)->rgb());
    QCOMPARE(FGRGB, ReadCssColor(text)->rgb());
    QCOMPARE(t.radio("BGCheck")->isChecked(), !textColor);
    const QString chosen = textColor ? text : background;
    const RGBComponents chosenColor = ReadCssColor(chosen)->rgb();
    for (int channel = 0; channel < 3; ++channel) {
        // The bars and fields must follow the chosen color, even if the declaration also set the
        // other one. Dividing by ColorStep turns a channel value into a bar position, as for the
        // web-safe row where 102 is position 2.
        QCOMPARE(t.bars()[channel]->value(), chosenColor[channel] / ColorStep);
        QCOMPARE(t.fields()[channel]->text(), QString::number(chosenColor[channel]));
    }
    QCOMPARE(t.swatchFill(), QColor::fromString(background));
    QVERIFY(t.sampleWordDrawnIn(QColor::fromString(text)));
    QVERIFY(verdictOf(t).startsWith(u"Text %1 on background %2"_s.arg(text, background)));
}

void TransferTest::drops_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QVariant>("dropped");
    QTest::addColumn<bool>("taken");

    QTest::newRow("color data on the swatch") << u"BColor"_s << QVariant(QColor(9, 8, 7)) << true;
    QTest::newRow("a code as text on a bar") << u"RScroll"_s << QVariant(u"#090807"_s) << true;
    QTest::newRow("rgb() as text on a label") << u"BGHex"_s << QVariant(u"rgb(9,8,7)"_s) << true;
    // The green field has to end at 8, the green channel of #090807. Taken as text, the drop would
    // have edited the field and left the color at {1, 1, 1}.
    QTest::newRow("a code on a decimal field is a color, not text")
        << u"GDec"_s << QVariant(u"#090807"_s) << true;
    QTest::newRow("a declaration on the word")
        << u"FColor"_s << QVariant(u"color: #090807"_s) << true;
    QTest::newRow("other text is refused") << u"BColor"_s << QVariant(u"hello"_s) << false;
    // An invalid QVariant leaves the mime data without any content, neither text nor color.
    QTest::newRow("no text at all is refused") << u"BColor"_s << QVariant() << false;
}

void TransferTest::drops()
{
    QFETCH(QString, target);
    QFETCH(QVariant, dropped);
    QFETCH(bool, taken);

    TintorWindow t;
    // The text color is chosen, so drops on the swatch and on the background's label must change
    // it too: where a plain color lands does not decide which color it sets.
    prepare(t, true, false, {1, 1, 1});
    QMimeData data;
    if (dropped.typeId() == QMetaType::QColor)
        data.setColorData(dropped);
    else if (dropped.isValid())
        data.setText(dropped.toString());

    std::optional<Qt::DropAction> action;
    // The action is carried out of the lambda by reference, because the return value of
    // answerMessageBox() tells of the error box. A refused drop leaves the action empty and must
    // not raise a box either.
    QVERIFY(
        !answerMessageBox([&] { action = dropOn(t.find<QWidget>(qPrintable(target)), &data); }));
    QCOMPARE(action.has_value(), taken);
    // Taken as a copy, though the source proposed to move: the source keeps what it gave.
    if (taken)
        QCOMPARE(*action, Qt::CopyAction);
    // After a refusal, the checks below expect the {1, 1, 1} set at the start, so they prove that
    // nothing changed.
    const RGBComponents color = taken ? RGBComponents{9, 8, 7} : RGBComponents{1, 1, 1};
    QCOMPARE(FGRGB, color);
    QCOMPARE(t.text("FGHex"), RGBToHexText(color[0], color[1], color[2]));
    QCOMPARE(t.bar("RScroll")->value(), color[0]);
    QCOMPARE(t.field("BDec")->text(), QString::number(color[2]));
    QCOMPARE(t.field("GDec")->text(), QString::number(color[1]));
    QVERIFY(t.sampleWordDrawnIn(QColor(color[0], color[1], color[2])));
}

// Text that is no color, dropped on a field, is the field's to take, as in any text field, but as a
// copy even where the source proposes to move it, so that the source keeps it.
void TransferTest::textThatIsNoColorDropsIntoAField()
{
    TintorWindow t;
    for (QLineEdit *field : t.fields()) {
        QMimeData data;
        data.setText(u"7"_s);
        QCOMPARE(dropOn(field, &data, Qt::MoveAction), Qt::CopyAction);
        // The field showed 0 and the dropped 7 lands in front of it. As with typing, the color
        // stays black until the fields are applied.
        QCOMPARE(field->text(), "70");
    }
    QCOMPARE(BGRGB, (RGBComponents{0, 0, 0}));
    QCOMPARE(t.text("BGHex"), "#000000");
}

void TransferTest::anOffGridColorIsReplacedWhole_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("expected");

    QTest::newRow("Ctrl+4 stores the color it finds") << u"Ctrl+4"_s << u"#336600"_s;
    QTest::newRow("a paste") << u"paste"_s << u"#336600"_s;
    QTest::newRow("a drop") << u"drop"_s << u"#336600"_s;
    // #669900 has the bar positions 2, 3 and 0, just where the bars stand after the setup. Only
    // the blue channel, at 0x25, has to change, and no bar movement would bring that about.
    QTest::newRow("a paste that leaves every bar where it stands")
        << u"paste #669900"_s << u"#669900"_s;
}

// In web-safe mode the text color can be off the levels: turning the mode on snaps only the
// chosen color. A color brought in then replaces every channel, also one whose bar stays put.
void TransferTest::anOffGridColorIsReplacedWhole()
{
    QFETCH(QString, action);
    QFETCH(QString, expected);

    TintorWindow t;
    QTest::mouseClick(t.radio("FGCheck"), Qt::LeftButton);
    // 0x6A, 0xC8 and 0x25 are 106, 200 and 37, none of them a multiple of 51, so the text color
    // lies off the levels in all three channels.
    for (int channel = 0; channel < 3; ++channel)
        t.bars()[channel]->setValue(std::array{0x6A, 0xC8, 0x25}[channel]);
    QTest::mouseClick(t.radio("BGCheck"), Qt::LeftButton);
    QTest::mouseClick(t.find<QCheckBox>("WSColor"), Qt::LeftButton);
    // The yellow background leaves the bars at 5, 5 and 0. The blue bar has to be at 0 for the
    // case tested: when the text color is chosen next, its blue bar then has nowhere to move.
    QApplication::clipboard()->setText(u"#FFFF00"_s);
    QTest::keyClick(t.radio("BGCheck"), Qt::Key_V, Qt::ControlModifier);
    QTest::mouseClick(t.radio("FGCheck"), Qt::LeftButton);
    // Red 106/51 is 2 and green 200/51 is 3, so their bars move and the channels become 0x66 and
    // 0x99. Blue 37/51 is 0, where its bar already stands, so 0x25 stays in the stored color. This
    // check makes sure the mixed state was really reached.
    QCOMPARE(t.text("FGHex"), "#669925");

    QWidget *bar = focusOn(t, u"BScroll"_s);
    std::optional<ErrorBox> box;
    if (action == u"Ctrl+4") {
        box = answerMessageBox([&] { QTest::keyClick(bar, Qt::Key_4, Qt::ControlModifier); });
    } else if (action.startsWith(u"paste")) {
        // rgb(51, 102, 0) is #336600, the same color that the drop brings in and that Ctrl+4 is
        // expected to find.
        QApplication::clipboard()->setText(action == u"paste" ? u"rgb(51, 102, 0)"_s : expected);
        box = answerMessageBox([&] { QTest::keyClick(bar, Qt::Key_V, Qt::ControlModifier); });
    } else {
        QMimeData data;
        data.setText(u"#336600"_s);
        box = answerMessageBox([&] { QVERIFY(dropOn(t.find<QWidget>("BColor"), &data)); });
    }
    QVERIFY(!box);

    const QColor color = QColor::fromString(expected);
    QCOMPARE(FGRGB, (RGBComponents{color.red(), color.green(), color.blue()}));
    QCOMPARE(t.text("FGHex"), expected);
    for (int channel = 0; channel < 3; ++channel) {
        const int value = std::array{color.red(), color.green(), color.blue()}[channel];
        QCOMPARE(t.bars()[channel]->value(), value / 51);
        QCOMPARE(t.fields()[channel]->text(), QString::number(value));
    }
    QVERIFY(t.sampleWordDrawnIn(color));
    // value() gives an empty string for a line that is not there, so a verdict that is too short
    // fails the comparison instead of stopping the program.
    const QStringList verdict = verdictOf(t).split(u'\n');
    QCOMPARE(verdict.value(0), u"Text %1 on background #FFFF00"_s.arg(expected));
    // The contrast level is checked for Ctrl+4 alone, since that key looks for a color that
    // reaches 4.5:1. The third line is the one about normal text.
    if (action == u"Ctrl+4")
        QVERIFY2(verdict.value(2).startsWith(u"Normal text: AA pass"),
                 qPrintable(verdict.value(2)));
}

void TransferTest::verdictFollowsTheStoredColors()
{
    TintorWindow t;
    QWidget *preview = t.find<QWidget>("BColor");
    const auto lines = [&] { return verdictOf(t).split(u'\n'); };
    // The same verdict has to appear on the sample word, on the swatch and in the swatch's
    // accessible description, while its accessible name stays fixed. A failed comparison leaves
    // just this lambda, so the test goes on but is still reported as failed.
    const auto check = [&](const QString &first, const QString &second) {
        QCOMPARE(lines().value(0), first);
        QCOMPARE(lines().value(1), second);
        QCOMPARE(t.find<QWidget>("FColor")->toolTip(), verdictOf(t));
        QCOMPARE(accessible(preview, QAccessible::Description), verdictOf(t));
        QCOMPARE(accessible(preview, QAccessible::Name), "Preview");
    };
    check(u"Text #FFFFFF on background #000000"_s, u"Contrast 21.00:1"_s);
    // The whole text is compared once here, including the order of its lines. Other checks pick
    // lines by number: 0 for the colors, 1 for the contrast, 2 for normal text and 3 for large
    // text.
    QCOMPARE(verdictOf(t),
             u"Text #FFFFFF on background #000000\n"
             "Contrast 21.00:1\n"
             "Normal text: AA pass, AAA pass\n"
             "Large text: AA pass, AAA pass\n"
             "Seen with protanopia 21.0:1, deuteranopia 21.0:1, tritanopia 21.0:1, "
             "achromatopsia 21.0:1\n"
             "Ctrl+3, Ctrl+4, Ctrl+7 reach 3:1, 4.5:1, 7:1; F1 shows this, Escape hides it\n"
             "Ctrl+C copies the code, Ctrl+Shift+C both as CSS; Ctrl+V pastes\n"
             "Ctrl+P picks a color on the screen, Ctrl+Shift+P checks a text there\n"
             "Drop a color here or drag one out; F6 goes round the controls\n"
             "F7, Shift+F7 simulate each color-vision deficiency in the preview\n"
             "Ctrl+Z undoes, Ctrl+Shift+Z redoes"_s);

    // A bar, then "Set".
    t.bar("RScroll")->setValue(0x77);
    check(u"Text #FFFFFF on background #770000"_s, u"Contrast 11.76:1"_s);
    for (QLineEdit *field : t.fields())
        TintorWindow::type(field, u"119"_s);
    QVERIFY(!t.pressSet());
    // 4.47 lies just under the 4.5 that normal text needs for AA and above the 3 that large text
    // needs, so the two lines below differ. The ratio is cut after two digits, not rounded: it is
    // about 4.478.
    check(u"Text #FFFFFF on background #777777"_s, u"Contrast 4.47:1"_s);
    QCOMPARE(lines().value(2), "Normal text: AA fail, AAA fail");
    QCOMPARE(lines().value(3), "Large text: AA pass, AAA fail");

    // The text color through the keys, then web-safe mode paints black and white while the
    // stored colors, and so the verdict, stay.
    QTest::mouseClick(t.radio("FGCheck"), Qt::LeftButton);
    QApplication::clipboard()->setText(u"#FF0000"_s);
    QTest::keyClick(t.radio("FGCheck"), Qt::Key_V, Qt::ControlModifier);
    check(u"Text #FF0000 on background #777777"_s, u"Contrast 1.11:1"_s);
    QTest::mouseClick(t.radio("BGCheck"), Qt::LeftButton);
    QTest::mouseClick(t.find<QCheckBox>("WSColor"), Qt::LeftButton);
    // The word is drawn white although the stored text color is red, so a verdict taken from what
    // is painted would read 21.00:1 here. The line below expects 5.25:1, which is (0.2126 + 0.05)
    // / 0.05 for red on black.
    QVERIFY(t.sampleWordDrawnIn(Qt::white));
    QCOMPARE(t.swatchFill(), QColor(Qt::black));
    check(u"Text #FF0000 on background #000000"_s, u"Contrast 5.25:1"_s);

    // A drop.
    QMimeData white;
    white.setText(u"#FFFFFF"_s);
    QVERIFY(dropOn(preview, &white));
    // Red on white is 1.05 / 0.2626, about 3.998. Cutting gives 3.99, where rounding would show
    // 4.00.
    check(u"Text #FF0000 on background #FFFFFF"_s, u"Contrast 3.99:1"_s);
}

// QTEST_MAIN supplies the main function with a QApplication for the widgets. The class with
// Q_OBJECT is defined in a source file, so its moc code is included here, after the class. The
// test bodies below need just their declarations in the class.
QTEST_MAIN(TransferTest)
#include "tst_transfer.moc"

void TransferTest::verdictNotesWhatAPastedColorWas_data()
{
    QTest::addColumn<bool>("textColor");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("background");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("notes");

    // Half of 255 over black is 127.5, rounded up to 128, which is 0x80. The background is not
    // part of the paste and keeps its starting black.
    QTest::newRow("a translucent text color over the current background")
        << true << u"rgba(255, 255, 255, 0.5)"_s << u"#000000"_s << u"#808080"_s
        << QStringList{u"rgba(255, 255, 255, 0.5) over #000000 is #808080."_s};
    // A translucent background is laid over white, not over the color it replaces. The alpha 0x80
    // is 128/255, so red comes to 51*0.502 + 255*0.498, about 153 or 0x99.
    QTest::newRow("a translucent background over white")
        << false << u"#33669980"_s << u"#99B2CC"_s << u"#FFFFFF"_s
        << QStringList{u"#33669980 over #FFFFFF is #99B2CC."_s};
    QTest::newRow("a color outside sRGB")
        << false << u"lab(50 -200 200)"_s << u"#009F00"_s << u"#FFFFFF"_s
        << QStringList{u"lab(50 -200 200) lies outside sRGB: an sRGB screen shows #009F00."_s};
    // Both variables are defined for each theme, and the light values are taken. The notes come
    // with the background first and the text color second, in that order whatever the order in the
    // rule.
    QTest::newRow("a light and a dark theme, as Bootstrap defines them")
        << true
        << u":root, [data-bs-theme=light] { --bs-body-color: #212529; --bs-body-bg: #fff; }\n"
           "[data-bs-theme=dark] { --bs-body-color: #dee2e6; --bs-body-bg: #212529; }\n"
           "body { color: var(--bs-body-color); background-color: var(--bs-body-bg); }"_s
        << u"#FFFFFF"_s << u"#212529"_s
        << QStringList{u"The background comes from body { background-color: var(--bs-body-bg) }."_s,
                       u"The text color comes from body { color: var(--bs-body-color) }."_s};
    // --bg has a plain definition and gets no note. Just --fg, found under the media query alone,
    // is explained.
    QTest::newRow("a variable that only the dark theme defines")
        << true
        << u"--bg: #fff; @media (prefers-color-scheme: dark) { :root { --fg: #ddd } } "
           "color: var(--fg); background: var(--bg)"_s
        << u"#FFFFFF"_s << u"#DDDDDD"_s
        << QStringList{u"--fg is defined only under @media (prefers-color-scheme: dark), which a "
                       "plain page does not match; it is taken from there."_s};
    // The CSS comment inside rgba() does not stop the color from being read, and the note quotes
    // the value as it was pasted, tags included. The test therefore also checks that Qt would not
    // take the verdict for rich text.
    QTest::newRow("markup in a note is text")
        << true << u"color: rgba(0,/*<b>x</b>*/0,0,.5)"_s << u"#000000"_s << u"#000000"_s
        << QStringList{u"rgba(0,/*<b>x</b>*/0,0,.5) over #000000 is #000000."_s};
}

// The verdict says what a pasted color was while that color is stored, and stays plain text.
void TransferTest::verdictNotesWhatAPastedColorWas()
{
    QFETCH(bool, textColor);
    QFETCH(QString, pasted);
    QFETCH(QString, background);
    QFETCH(QString, text);
    QFETCH(QStringList, notes);

    TintorWindow t;
    prepare(t, textColor, false, {10, 20, 30});
    QWidget *bar = focusOn(t, u"GScroll"_s);
    QApplication::clipboard()->setText(pasted);
    QVERIFY(!answerMessageBox([&] { QTest::keyClick(bar, Qt::Key_V, Qt::ControlModifier); }));

    QCOMPARE(t.text("BGHex"), background);
    QCOMPARE(t.text("FGHex"), text);
    QCOMPARE(t.swatchFill(), QColor::fromString(background));
    const QStringList verdict = verdictOf(t).split(u'\n');
    QCOMPARE(verdict.value(0), u"Text %1 on background %2"_s.arg(text, background));
    // The notes follow the verdict's own lines.
    const qsizetype own = ContrastVerdictLines(FGRGB, BGRGB).size();
    QCOMPARE(verdict.mid(own), notes);
    QVERIFY(!Qt::mightBeRichText(verdictOf(t)));
    QCOMPARE(accessible(t.find<QWidget>("BColor"), QAccessible::Description), verdictOf(t));

    // Another color, and its notes go, while the other color's stay; undone, they are back.
    QTest::keyClick(bar, Qt::Key_Right);
    const QStringList kept = verdictOf(t).split(u'\n').mid(own);
    // The list must have become shorter, and what is left must come from the original notes. A row
    // without notes could not get shorter, hence the second condition.
    QVERIFY(kept.size() < notes.size() || notes.isEmpty());
    for (const QString &note : kept)
        QVERIFY2(notes.contains(note), qPrintable(note));
    QTest::keyClick(bar, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(verdictOf(t).split(u'\n').mid(own), notes);
}

// The tip that F1 shows is the verdict on what is stored now, through a change by key and through
// undo, until Escape closes it.
void TransferTest::verdictTipFollowsTheColorsAndEscapeClosesIt()
{
    TintorWindow t;
    QTest::mouseClick(t.radio("FGCheck"), Qt::LeftButton);
    // Both colors are set by one paste, while the text color stays chosen, so that Ctrl+4 below
    // changes the text and leaves the white background.
    QApplication::clipboard()->setText(u"background-color:#FFFFFF;color:#AAAAAA;"_s);
    QWidget *bar = focusOn(t, u"GScroll"_s);
    QVERIFY(!answerMessageBox([&] { QTest::keyClick(bar, Qt::Key_V, Qt::ControlModifier); }));
    QTest::keyClick(bar, Qt::Key_F1);
    // The tip is waited for, as it need not be on the screen when the key press returns.
    QTRY_VERIFY(QToolTip::isVisible());
    QVERIFY(QToolTip::text().startsWith(u"Text #AAAAAA on background #FFFFFF\nContrast 2.32:1"_s));

    QVERIFY(!answerMessageBox([&] { QTest::keyClick(bar, Qt::Key_4, Qt::ControlModifier); }));
    QVERIFY(QToolTip::isVisible());
    // #767676 is the lightest gray that reaches 4.5:1 on white: the next one, #777777, gives 4.47.
    // The open tip must show the new verdict without another F1.
    QVERIFY2(QToolTip::text().startsWith(u"Text #767676 on background #FFFFFF\nContrast 4.54:1"_s),
             qPrintable(QToolTip::text()));
    QTest::keyClick(bar, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(QToolTip::text().startsWith(u"Text #AAAAAA on background #FFFFFF"_s));

    QTest::keyClick(bar, Qt::Key_Escape);
    // Hiding a tip may be delayed by Qt, so its end is waited for as well.
    QTRY_VERIFY(!QToolTip::isVisible());
    // Closed, it stays closed as the colors change.
    QTest::keyClick(bar, Qt::Key_Right);
    QVERIFY(!QToolTip::isVisible());
}
