// Every control by keyboard: F6 and Shift+F6 round the window, each control's own keys, focus that
// can be seen, and bars that tell a screen reader their channel's value.

#include "application.h"
#include "contrast.h"
#include "tintortest.h"

#include <QAccessible>
#include <QAccessibleValueInterface>

using namespace Qt::StringLiterals;

namespace {
const QStringList order{u"RGBSet"_s,  u"WSColor"_s, u"RScroll"_s, u"GScroll"_s,
                        u"BScroll"_s, u"RDec"_s,    u"GDec"_s,    u"BDec"_s};

QString focused()
{
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : u"none"_s;
}

void press(QKeyCombination keys)
{
    QTest::keyClick(QApplication::focusWidget(), keys.key(), keys.keyboardModifiers());
}

double contrast(const QColor &a, const QColor &b)
{
    return ContrastRatio({a.red(), a.green(), a.blue()}, {b.red(), b.green(), b.blue()});
}
} // namespace

class KeyboardTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { InitializeApplication(*qApp); }
    void f6GoesRoundInTabOrder_data();
    void f6GoesRoundInTabOrder();
    void tabStillKeepsToTheChosenButton();
    void tabShowsWhereTheFocusIsAndTheMouseDoesNot();
    void aControlsOwnKeysWorkAfterF6();
    void barsTellTheirChannelsValue();
    void aFocusedBarIsFramedAndItsThumbStandsOut();
};

void KeyboardTest::f6GoesRoundInTabOrder_data()
{
    QTest::addColumn<bool>("textColor");
    QTest::newRow("background chosen") << false;
    QTest::newRow("text color chosen") << true;
}

void KeyboardTest::f6GoesRoundInTabOrder()
{
    QFETCH(bool, textColor);

    TintorWindow t;
    const QString chosen = textColor ? u"FGCheck"_s : u"BGCheck"_s;
    QTest::mouseClick(t.radio(qPrintable(chosen)), Qt::LeftButton);
    QCOMPARE(focused(), chosen);
    const QStringList round = order + QStringList{chosen};
    for (const QString &next : round) {
        press(Qt::Key_F6);
        QCOMPARE(focused(), next);
    }
    for (qsizetype i = round.size() - 2; i >= -1; --i) {
        press(Qt::SHIFT | Qt::Key_F6);
        QCOMPARE(focused(), round[(i + round.size()) % round.size()]);
    }
    // F6 changes no color.
    QCOMPARE(t.text("BGHex"), "#000000");
    QCOMPARE(t.text("FGHex"), "#FFFFFF");
}

void KeyboardTest::tabStillKeepsToTheChosenButton()
{
    TintorWindow t;
    t.bar("GScroll")->setFocus(Qt::MouseFocusReason);
    press(Qt::Key_F6);
    QCOMPARE(focused(), "BScroll");
    press(Qt::Key_Tab);
    QCOMPARE(focused(), "BGCheck");
    press(Qt::Key_Tab);
    QCOMPARE(focused(), "BGCheck");
}

// The pixels of a ring 3 pixels wide around a control that stand 3:1 or more against the same
// pixels in an earlier picture of the window.
int markedPixels(const TintorWindow &t, QWidget *control, const QImage &before)
{
    const QImage now = t.window->grab().toImage();
    const QRect box(control->mapTo(t.window.get(), QPoint()), control->size());
    int marked = 0;
    for (int y = box.top() - 3; y <= box.bottom() + 3; ++y)
        for (int x = box.left() - 3; x <= box.right() + 3; ++x)
            if (!box.contains(x, y) && contrast(pixelAt(now, x, y), pixelAt(before, x, y)) >= 3)
                ++marked;
    return marked;
}

void KeyboardTest::tabShowsWhereTheFocusIsAndTheMouseDoesNot()
{
    TintorWindow t;
    QWidget *button = t.radio("BGCheck");
    const QImage start = t.window->grab().toImage();
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::mouseClick(t.field("RDec"), Qt::LeftButton);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(focused(), "BGCheck");
    QCOMPARE(markedPixels(t, button, start), 0);
    // Tab finds the focus already on the chosen button, and frames it all round.
    press(Qt::Key_Tab);
    QCOMPARE(focused(), "BGCheck");
    QTRY_VERIFY(markedPixels(t, button, start) >= 2 * (button->width() + button->height()));
    // The frame follows the focus wherever a key moves it.
    press(Qt::SHIFT | Qt::Key_F6);
    QCOMPARE(focused(), "BDec");
    QTRY_COMPARE(markedPixels(t, button, start), 0);
    QTRY_VERIFY(markedPixels(t, t.field("BDec"), start) >=
                2 * (t.field("BDec")->width() + t.field("BDec")->height()));
}

void KeyboardTest::aControlsOwnKeysWorkAfterF6()
{
    TintorWindow t;
    for (int i = 0; i < 4; ++i)
        press(Qt::Key_F6);
    QCOMPARE(focused(), "GScroll");
    for (const auto &[keys, value] : {std::pair{QKeyCombination(Qt::Key_Right), 1},
                                      {QKeyCombination(Qt::Key_PageUp), 2},
                                      {QKeyCombination(Qt::Key_PageDown), 1},
                                      {QKeyCombination(Qt::Key_End), 255},
                                      {QKeyCombination(Qt::Key_Left), 254},
                                      {QKeyCombination(Qt::Key_Home), 0}}) {
        press(keys);
        QCOMPARE(t.bar("GScroll")->value(), value);
        QCOMPARE(t.text("BGHex"), RGBToHexText(0, value, 0));
    }
    // Round to "Set" and "Web Safe Color", which Space presses and toggles.
    TintorWindow::type(t.field("RDec"), u"200"_s);
    for (int i = 0; i < 4; ++i)
        press(Qt::Key_F6);
    QCOMPARE(focused(), "RGBSet");
    press(Qt::Key_Space);
    QCOMPARE(t.text("BGHex"), "#C80000");
    press(Qt::Key_F6);
    press(Qt::Key_Space);
    QVERIFY(t.find<QCheckBox>("WSColor")->isChecked());
    QCOMPARE(t.bar("RScroll")->maximum(), 5);
}

void KeyboardTest::barsTellTheirChannelsValue()
{
    TintorWindow t;
    QAccessibleInterface *green = QAccessible::queryAccessibleInterface(t.bar("GScroll"));
    QAccessibleValueInterface *value = green->valueInterface();
    QVERIFY(value);
    QCOMPARE(green->role(), QAccessible::ScrollBar);
    QCOMPARE(green->text(QAccessible::Name), "Green");
    t.bar("GScroll")->setValue(200);
    QCOMPARE(value->currentValue().toInt(), 200);
    QCOMPARE(value->maximumValue().toInt(), 255);
    QCOMPARE(green->text(QAccessible::Value), "200");
    QCOMPARE(green->text(QAccessible::Description), "200 of 255");
    QCOMPARE(value->minimumStepSize().toInt(), 1);

    // In web-safe mode the bar counts levels; what it says is still the channel's value, in steps
    // of 51, so that a screen reader hears 204 where the bar is at its fourth level.
    QTest::mouseClick(t.find<QCheckBox>("WSColor"), Qt::LeftButton);
    t.bar("GScroll")->setValue(4);
    QCOMPARE(value->currentValue().toInt(), 204);
    QCOMPARE(value->maximumValue().toInt(), 255);
    QCOMPARE(value->minimumStepSize().toInt(), 51);
    QCOMPARE(green->text(QAccessible::Value), "204");
    QCOMPARE(green->text(QAccessible::Description), "204 of 255");
    value->setCurrentValue(153);
    QCOMPARE(t.text("BGHex"), "#009900");
    value->setCurrentValue(110);
    QCOMPARE(t.text("BGHex"), "#006600");
}

// The focus frame stands 3:1 against what it covers, and the thumb 3:1 against the trough.
void KeyboardTest::aFocusedBarIsFramedAndItsThumbStandsOut()
{
    TintorWindow t;
    QScrollBar *bar = t.bar("RScroll");
    bar->setValue(128);
    const QImage plain = bar->grab().toImage();
    bar->setFocus(Qt::TabFocusReason);
    const QImage focused = bar->grab().toImage();

    double frame = 0;
    for (int x = 0; x < focused.width(); ++x)
        frame = std::max(frame, contrast(focused.pixelColor(x, 1), plain.pixelColor(x, 1)));
    QVERIFY2(frame >= 3, qPrintable(QString::number(frame)));

    const QRect thumb = partRect(bar, QStyle::SC_ScrollBarSlider);
    const QRect trough = partRect(bar, QStyle::SC_ScrollBarAddPage);
    const QColor thumbColor = pixelAt(plain, thumb.center().x(), thumb.center().y());
    const QColor troughColor = pixelAt(plain, trough.center().x(), trough.center().y());
    QVERIFY2(contrast(thumbColor, troughColor) >= 3,
             qPrintable(u"%1 on %2"_s.arg(thumbColor.name(), troughColor.name())));
}

QTEST_MAIN(KeyboardTest)
#include "tst_keyboard.moc"
