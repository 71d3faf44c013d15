/*
 * Checks how a color-pair window reports and enforces text contrast: level keys that change a
 * color, F1 and F7 on the preview, the descriptions given to assistive tools, and where popups go.
 * The tests that need a window build their own TintorWindow, drive it with simulated keys and
 * clicks, then compare hex codes, bars, fields, tooltip and painted preview. Colors are entered
 * through setChosen, which acts on whichever radio button is selected, so the order of radio
 * clicks and setChosen calls decides which color is set. The tooltip is shared by the whole
 * process, so the tests that show one hide it before they end.
 */
#include "application.h"
#include "controls.h"
#include "tintortest.h"

#include <QAccessible>
#include <QScreen>
#include <QToolTip>

using namespace Qt::StringLiterals;

namespace {
// Sets the chosen color by typing its channels and pressing "Set".
void setChosen(TintorWindow &t, const RGBComponents &color)
{
    for (int channel = 0; channel < 3; ++channel)
        TintorWindow::type(t.fields()[channel], QString::number(color[channel]));
    // A failing QVERIFY returns only from this helper: the test is marked as failed, but its
    // caller runs on with the color not set as intended.
    QVERIFY(!t.pressSet());
}

// The tooltip's own window, while it shows.
QWidget *visibleTip()
{
    // QTipLabel is private to Qt, so the tip can be recognized only by its class name among the
    // top-level windows.
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget->inherits("QTipLabel") && widget->isVisible())
            return widget;
    return nullptr;
}

QString description(QWidget *control)
{
    return QAccessible::queryAccessibleInterface(control)->text(QAccessible::Description);
}
} // namespace

// Qt Test runs initTestCase once before the other slots, and feeds each row of a slot ending in
// _data to the slot with the same name without that ending.
class ReadabilityTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { InitializeApplication(*qApp); }
    void keysReachALevel_data();
    void keysReachALevel();
    void anUnreachableLevelIsReportedAndChangesNothing();
    void f1ShowsTheVerdictAtThePreview();
    void radioButtonsDescribeTheirColors();
    void f7ShowsThePreviewAsEachVisionSeesIt();
    void popupsArePlacedClearOfWhatMustStayInSight_data();
    void popupsArePlacedClearOfWhatMustStayInSight();
    void theVerdictLeavesTheCodesInSightAtTheScreensEdge();
};

// Each row gives the fixed color, the color to change, the control that receives Ctrl and the key,
// and the hex code expected afterwards. The widgets in the focus column vary between scroll bars,
// decimal fields and a radio button, so the shortcut is tried from each kind.
void ReadabilityTest::keysReachALevel_data()
{
    QTest::addColumn<bool>("textColor");
    QTest::addColumn<bool>("webSafe");
    QTest::addColumn<RGBComponents>("other");
    QTest::addColumn<RGBComponents>("chosen");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("reached");

    const RGBComponents white{255, 255, 255};
    // Gray 119 on white has about 4.48:1, just under the 4.5:1 of AA; one step darker, 118 or #76,
    // gives about 4.54:1.
    QTest::newRow("Ctrl+4 on a bar: the lightest gray that passes AA")
        << false << false << white << RGBComponents{119, 119, 119} << u"GScroll"_s << int(Qt::Key_4)
        << u"#767676"_s;
    QTest::newRow("Ctrl+7 in a field") << false << false << white << RGBComponents{119, 119, 119}
                                       << u"RDec"_s << int(Qt::Key_7) << u"#595959"_s;
    // Pure red on white has about 4.00:1. Lowering red alone to 238 gives about 4.53:1, while
    // green and blue stay at 0.
    QTest::newRow("Ctrl+4 for the text color keeps its hue")
        << true << false << white << RGBComponents{255, 0, 0} << u"BDec"_s << int(Qt::Key_4)
        << u"#EE0000"_s;
    // Equal colors start at 1:1; gray 55, or #37, against gray 128 gives about 3.01:1.
    QTest::newRow("Ctrl+3 for a gray on itself")
        << true << false << RGBComponents{128, 128, 128} << RGBComponents{128, 128, 128}
        << u"FGCheck"_s << int(Qt::Key_3) << u"#373737"_s;
    // Web-safe channels are multiples of 51, so the next gray darker than 153 is 102. It gives
    // about 5.74:1 on white, where 153 gives about 2.85:1.
    QTest::newRow("web-safe: the nearest web-safe gray")
        << false << true << white << RGBComponents{153, 153, 153} << u"RScroll"_s << int(Qt::Key_4)
        << u"#666666"_s;
    QTest::newRow("already there: nothing moves")
        << true << false << white << RGBComponents{0, 0, 0} << u"GDec"_s << int(Qt::Key_7)
        << u"#000000"_s;
}

void ReadabilityTest::keysReachALevel()
{
    QFETCH(bool, textColor);
    QFETCH(bool, webSafe);
    QFETCH(RGBComponents, other);
    QFETCH(RGBComponents, chosen);
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(QString, reached);

    TintorWindow t;
    if (webSafe)
        QTest::mouseClick(t.find<QCheckBox>("WSColor"), Qt::LeftButton);
    // The other color goes in first, so the last radio click leaves the color under test selected
    // when the key arrives.
    QTest::mouseClick(t.radio(textColor ? "BGCheck" : "FGCheck"), Qt::LeftButton);
    setChosen(t, other);
    QTest::mouseClick(t.radio(textColor ? "FGCheck" : "BGCheck"), Qt::LeftButton);
    setChosen(t, chosen);
    QWidget *control = t.find<QWidget>(qPrintable(focus));
    control->setFocus(Qt::MouseFocusReason);
    const QString fieldText = t.field("GDec")->text();
    // Made after both colors are set, so the spy counts only the moves that the shortcut causes.
    QSignalSpy moved(t.bar("RScroll"), &QScrollBar::valueChanged);

    QVERIFY(
        !answerMessageBox([&] { QTest::keyClick(control, Qt::Key(key), Qt::ControlModifier); }));

    const QColor color = QColor::fromString(reached);
    const RGBComponents expected{color.red(), color.green(), color.blue()};
    QCOMPARE(t.text(textColor ? "FGHex" : "BGHex"), reached);
    for (int channel = 0; channel < 3; ++channel) {
        QCOMPARE(t.bars()[channel]->value(), expected[channel] / ColorStep);
        QCOMPARE(t.fields()[channel]->text(), QString::number(expected[channel]));
    }
    if (textColor)
        QVERIFY(t.sampleWordDrawnIn(color));
    else
        QCOMPARE(t.swatchFill(), color);
    // The first line of the tooltip names both colors and the levels come further down. value()
    // yields an empty string for a missing line, so a short verdict fails the check instead of
    // stopping the program.
    const QStringList verdict = t.find<QWidget>("BColor")->toolTip().split(u'\n');
    QVERIFY(verdict.value(0).contains(reached));
    const QString passes = key == Qt::Key_3   ? u"Large text: AA pass"_s
                           : key == Qt::Key_4 ? u"Normal text: AA pass"_s
                                              : u"Normal text: AA pass, AAA pass"_s;
    QVERIFY2(verdict.value(2).startsWith(passes) || verdict.value(3).startsWith(passes),
             qPrintable(verdict.join(u" / "_s)));
    // True only for the row that starts at the wanted level: black on white has 21:1, so the key
    // must leave the red bar and the field text alone.
    if (reached == RGBToHexText(chosen[0], chosen[1], chosen[2])) {
        QCOMPARE(moved.count(), 0);
        QCOMPARE(t.field("GDec")->text(), fieldText);
    }
    QCOMPARE(QApplication::focusWidget(), control);
}

void ReadabilityTest::anUnreachableLevelIsReportedAndChangesNothing()
{
    TintorWindow t;
    // A new window has the background selected, so this sets the background without a radio click.
    setChosen(t, {51, 102, 153});
    QTest::mouseClick(t.radio("FGCheck"), Qt::LeftButton);
    setChosen(t, {255, 51, 0});

    const auto box = answerMessageBox(
        [&] { QTest::keyClick(t.bar("BScroll"), Qt::Key_7, Qt::ControlModifier); });
    QVERIFY(box);
    // White is the best choice against #336699, as black gives only about 3.50:1. White's ratio is
    // about 5.998 and reads 5.99, so the figure is cut off, not rounded up.
    QCOMPARE(box->text, "No color reaches 7:1 against #336699: the most is 5.99:1, with #FFFFFF.");
    QCOMPARE(box->icon, QMessageBox::Critical);
    QCOMPARE(t.text("FGHex"), "#FF3300");
    QCOMPARE(t.text("BGHex"), "#336699");
    QCOMPARE(t.bar("GScroll")->value(), 51);
}

void ReadabilityTest::f1ShowsTheVerdictAtThePreview()
{
    TintorWindow t;
    QWidget *preview = t.find<QWidget>("BColor");
    QLineEdit *field = t.field("GDec");
    field->setFocus(Qt::MouseFocusReason);
    QVERIFY(!QToolTip::isVisible());

    QTest::keyClick(field, Qt::Key_F1);
    // The tip may appear only after events are processed, so this polls until it shows or the wait
    // times out.
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), preview->toolTip());
    QVERIFY(QToolTip::text().startsWith(u"Text #FFFFFF on background #000000\nContrast 21.00:1"_s));
    // The tip lies over the preview, and wholly on the screen.
    QWidget *tip = visibleTip();
    QVERIFY(tip);
    const QRect onScreen = tip->geometry();
    // At a fractional scale the screen's edge falls inside a pixel: allow that pixel.
    QVERIFY(preview->screen()->geometry().adjusted(-1, -1, 1, 1).contains(onScreen));
    QVERIFY(QRect(preview->mapToGlobal(QPoint()), preview->size()).intersects(onScreen));
    // The field kept the focus and its text.
    QCOMPARE(QApplication::focusWidget(), field);
    QCOMPARE(field->text(), "0");
    // A tip left showing could break a later test, since tooltips belong to the application and
    // not to this window.
    QToolTip::hideText();
}

void ReadabilityTest::radioButtonsDescribeTheirColors()
{
    TintorWindow t;
    QCOMPARE(description(t.radio("BGCheck")),
             "#000000. Contrast 21.00:1. Normal text: AA pass, AAA pass. "
             "Large text: AA pass, AAA pass. F6 moves to the other controls.");
    setChosen(t, {51, 102, 153});
    QTest::mouseClick(t.radio("FGCheck"), Qt::LeftButton);
    setChosen(t, {255, 51, 0});
    // Both buttons share this text because contrast belongs to the pair; only the leading code
    // differs. The ratio is about 1.635 and is cut to 1.63.
    const QString verdict = u"Contrast 1.63:1. Normal text: AA fail, AAA fail. "
                            "Large text: AA fail, AAA fail. F6 moves to the other controls."_s;
    QCOMPARE(description(t.radio("BGCheck")), u"#336699. "_s + verdict);
    QCOMPARE(description(t.radio("FGCheck")), u"#FF3300. "_s + verdict);
    QCOMPARE(QAccessible::queryAccessibleInterface(t.radio("FGCheck"))->text(QAccessible::Name),
             "Text color (FGCOLOR)");
}

// F7 goes round the visions, painting only the preview in the colors that Chromium's developer
// tools show for the pair (tests/vision/chromium.tsv); the codes, the controls and the history
// keep the true colors.
void ReadabilityTest::f7ShowsThePreviewAsEachVisionSeesIt()
{
    TintorWindow t;
    setChosen(t, {0, 102, 0});
    QTest::mouseClick(t.radio("FGCheck"), Qt::LeftButton);
    setChosen(t, {255, 0, 0});
    QWidget *preview = t.find<QWidget>("BColor");
    QLineEdit *field = t.field("GDec");
    field->setFocus(Qt::MouseFocusReason);
    // Taken before any simulation, this text must reappear unchanged after the "Preview as seen"
    // line, so the contrast figures stay those of the true colors.
    const QString verdict = preview->toolTip();
    QVERIFY(verdict.startsWith(u"Text #FF0000 on background #006600\n"_s));
    QVERIFY(verdict.contains(u"\nSeen with protanopia "_s));

    struct Seen
    {
        QString vision, background, text;
    };
    // Five presses make a full round, and the empty vision stands for the true colors. In the
    // achromatopsia row each color becomes the gray of equal luminance: #006600 has about 0.095,
    // which is gray 87, or #57.
    const QList<Seen> round{{u"protanopia (no red cones)"_s, u"#695B00"_s, u"#6D5F00"_s},
                            {u"deuteranopia (no green cones)"_s, u"#5F5411"_s, u"#A39000"_s},
                            {u"tritanopia (no blue cones)"_s, u"#006355"_s, u"#FF0010"_s},
                            {u"achromatopsia (no color vision)"_s, u"#575757"_s, u"#7F7F7F"_s},
                            {QString(), u"#006600"_s, u"#FF0000"_s}};
    for (const Seen &seen : round) {
        QTest::keyClick(field, Qt::Key_F7);
        QCOMPARE(t.swatchFill(), QColor::fromString(seen.background));
        QVERIFY2(t.sampleWordDrawnIn(QColor::fromString(seen.text)), qPrintable(seen.text));
        QCOMPARE(t.text("BGHex"), "#006600");
        QCOMPARE(t.text("FGHex"), "#FF0000");
        QCOMPARE(t.bar("RScroll")->value(), 255);
        QCOMPARE(field->text(), "0");
        const QString expected = seen.vision.isEmpty()
                                     ? verdict
                                     : u"Preview as seen with %1\n"_s.arg(seen.vision) + verdict;
        QCOMPARE(preview->toolTip(), expected);
        QCOMPARE(description(preview), expected);
    }

    // Shift+F7 goes the other way; the simulation stays through a change and its undoing, which
    // undoes the change, not the simulation.
    QTest::keyClick(field, Qt::Key_F7, Qt::ShiftModifier);
    QCOMPARE(t.swatchFill(), QColor::fromString(u"#575757"_s));
    QScrollBar *red = t.bar("RScroll");
    red->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(red, Qt::Key_Home);
    QCOMPARE(t.text("FGHex"), "#000000");
    QVERIFY(t.sampleWordDrawnIn(Qt::black));
    QTest::keyClick(red, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(t.text("FGHex"), "#FF0000");
    QVERIFY(t.sampleWordDrawnIn(QColor::fromString(u"#7F7F7F"_s)));
    // The second undo takes back the whole typed red at once, returning the text to its initial
    // white. The F7 presses in between used up no undo step.
    QTest::keyClick(red, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(t.text("FGHex"), "#FFFFFF");
    QCOMPARE(t.swatchFill(), QColor::fromString(u"#575757"_s));
    QVERIFY(preview->toolTip().startsWith(
        u"Preview as seen with achromatopsia (no color vision)\nText #FFFFFF on background #006600"_s));

    // Web-safe mode paints black and white, as seen too, and the colors are not snapped again.
    QTest::keyClick(red, Qt::Key_F7, Qt::ShiftModifier);
    QTest::mouseClick(t.find<QCheckBox>("WSColor"), Qt::LeftButton);
    QCOMPARE(t.swatchFill(), QColor(Qt::black));
    QVERIFY(t.sampleWordDrawnIn(Qt::white));
    QTest::mouseClick(t.radio("BGCheck"), Qt::LeftButton);
    QCOMPARE(t.text("BGHex"), "#006600");
    // Selecting the background brings its color back in place of black. 0x63 and 0x55 are not
    // multiples of 51, which shows that the simulated color is painted without being snapped to
    // web-safe values.
    QCOMPARE(t.swatchFill(), QColor::fromString(u"#006355"_s));
}

void ReadabilityTest::popupsArePlacedClearOfWhatMustStayInSight_data()
{
    QTest::addColumn<QRect>("popup");
    QTest::addColumn<QRect>("codes");
    QTest::addColumn<QPoint>("placed");
    // On a screen of 1000 by 800, two codes to keep in sight, 100 by 50.
    const QRect middle(300, 400, 100, 50), right(700, 400, 100, 50);
    QTest::newRow("already clear") << QRect(500, 100, 300, 200) << middle << QPoint(500, 100);
    // A gap of 8 is kept: 300 + 100 + 8 = 408. Below would fit as well, so this row also fixes
    // that the right is preferred.
    QTest::newRow("to the right") << QRect(350, 380, 300, 200) << middle << QPoint(408, 380);
    // At 408 the popup would end at 1108, beyond 1000, so it goes to 400 + 50 + 8 = 458. Above
    // would fit too, so below is preferred to above.
    QTest::newRow("below, too wide for the right")
        << QRect(250, 380, 700, 200) << middle << QPoint(250, 458);
    // Below, it would end at 458 + 380 = 838, beyond 800; above, it starts at 400 - 380 - 8 = 12.
    QTest::newRow("above, too tall for below")
        << QRect(250, 380, 700, 380) << middle << QPoint(250, 12);
    // The right would end at 1098, below at 1158, and above would start at -308; the left starts
    // at 700 - 290 - 8 = 402.
    QTest::newRow("left, where nothing else fits")
        << QRect(650, 100, 290, 700) << right << QPoint(402, 100);
    QTest::newRow("fits nowhere: left as it is")
        << QRect(100, 10, 990, 780) << middle << QPoint(100, 10);
}

void ReadabilityTest::popupsArePlacedClearOfWhatMustStayInSight()
{
    QFETCH(QRect, popup);
    QFETCH(QRect, codes);
    QFETCH(QPoint, placed);
    QCOMPARE(PlaceClearOf(popup, codes, QRect(0, 0, 1000, 800)), placed);
}

// Qt flips a tip to the left of its point at the screen's right edge, over the codes; the verdict
// is moved clear of them.
void ReadabilityTest::theVerdictLeavesTheCodesInSightAtTheScreensEdge()
{
    TintorWindow t;
    const QRect screen = t.window->screen()->availableGeometry();
    // Puts the frame against the right edge of the usable screen area, where a tip has no room to
    // open rightwards.
    t.window->move(screen.right() - t.window->frameGeometry().width(), screen.top() + 150);
    QTest::keyClick(t.field("RDec"), Qt::Key_F1);
    QTRY_VERIFY(QToolTip::isVisible());
    QWidget *tip = visibleTip();
    QVERIFY(tip);
    for (const char *code : {"BGHex", "FGHex"}) {
        const QWidget *label = t.find<QWidget>(code);
        // A tip is a top-level window with geometry in screen coordinates, so the label's
        // rectangle is mapped to the screen before the two are compared.
        QVERIFY2(!tip->geometry().intersects(QRect(label->mapToGlobal(QPoint()), label->size())),
                 code);
    }
    QVERIFY(screen.contains(tip->geometry()));
    QToolTip::hideText();
}

// Creates the QApplication that initTestCase reaches through qApp. The moc output is included
// below because the Q_OBJECT class is declared in a source file, not a header.
QTEST_MAIN(ReadabilityTest)
#include "tst_readability.moc"
