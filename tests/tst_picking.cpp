// Taking a color from the screen: the chosen color follows the pointer, a color taken is one step,
// a pick cancelled or failed leaves the window as it was; and how the screen and the portal's
// answers are read.

#include "application.h"
#include "screenpicker.h"
#include "tintortest.h"

#include <QToolTip>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

// Stands in for the screen: the test says what is under the pointer and how the pick ends.
class StandInPicker : public ScreenPicker
{
public:
    using ScreenPicker::ScreenPicker;
    void start() override { ++starts; }
    void cancel() override
    {
        ++cancels;
        emit cancelled();
    }
    int starts = 0;
    int cancels = 0;
};

struct Picking : TintorWindow
{
    Picking()
    {
        window->UseScreenPicker([this](QWidget *owner, PickKind kind) {
            ++picks;
            kinds << kind;
            return picker = new StandInPicker(owner);
        });
    }

    void pressCtrlP(QWidget *where = nullptr)
    {
        where = where ? where : bar("GScroll");
        where->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(where, Qt::Key_P, Qt::ControlModifier);
    }

    void follow(const QString &code)
    {
        const QColor color = QColor::fromString(code);
        emit picker->following({color.red(), color.green(), color.blue()});
    }

    void take(const QString &code)
    {
        const QColor color = QColor::fromString(code);
        emit picker->taken({color.red(), color.green(), color.blue()});
    }

    // Everything the window shows, as it stands, and what it stores.
    QStringList everything() const
    {
        QStringList seen;
        for (int channel = 0; channel < 3; ++channel)
            seen << u"%1 of %2"_s.arg(bars()[channel]->value()).arg(bars()[channel]->maximum())
                 << fields()[channel]->text();
        const QColor word = find<QWidget>("FColor")->palette().color(QPalette::WindowText);
        seen << text("BGHex") << text("FGHex") << swatchFill().name()
             << u"%1 drawn %2"_s.arg(word.name()).arg(sampleWordDrawnIn(word))
             << find<QWidget>("BColor")->toolTip() << radio("BGCheck")->accessibleDescription()
             << RGBToHexText(BGRGB[0], BGRGB[1], BGRGB[2])
             << RGBToHexText(FGRGB[0], FGRGB[1], FGRGB[2]) << QString::number(ColorStep);
        return seen;
    }

    // The text color stored as #050505 in web-safe mode, where the bars, at the end of their
    // range, and the preview, started over in white, do not show it.
    void offGridTextInWebSafeMode()
    {
        QTest::mouseClick(radio("FGCheck"), Qt::LeftButton);
        for (QLineEdit *field : fields())
            type(field, u"5"_s);
        pressSet();
        QTest::mouseClick(find<QCheckBox>("WSColor"), Qt::LeftButton);
        QCOMPARE(text("FGHex"), u"#050505"_s);
        QCOMPARE(bar("RScroll")->value(), 5);
    }

    int picks = 0;
    QList<PickKind> kinds;
    StandInPicker *picker = nullptr;
};

} // namespace

class PickingTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { InitializeApplication(*qApp); }
    void theColorFollowsThePointer_data();
    void theColorFollowsThePointer();
    void aColorTakenIsOneStep();
    void aTakenColorIsStoredWholeWhereNoBarMoves();
    void aCancelledOrFailedPickPutsBackWhatIsStored_data();
    void aCancelledOrFailedPickPutsBackWhatIsStored();
    void anAnswerDuringAStepIsAStepOfItsOwn();
    void aNewPickOrEscapeGivesUpThePickUnderWay();
    void aTextCheckTakesBothColorsAsOneStep_data();
    void aTextCheckTakesBothColorsAsOneStep();
    void aTextCheckThatFindsNoTextChangesNothing();
    void thePortalsColorInWholeValues_data();
    void thePortalsColorInWholeValues();
    void thePortalsAnswerPath();
    void theDevicePixelUnderThePointer_data();
    void theDevicePixelUnderThePointer();
    void aPointerInAScreensLastPixelIsOnThatScreen();
};

void PickingTest::theColorFollowsThePointer_data()
{
    QTest::addColumn<bool>("text");
    QTest::addColumn<bool>("webSafe");
    QTest::addColumn<QString>("shown");

    QTest::newRow("background") << false << false << u"#6AC825 #FFFFFF"_s;
    QTest::newRow("text") << true << false << u"#000000 #6AC825"_s;
    // Snapped as a pasted color is.
    QTest::newRow("web-safe background") << false << true << u"#669900 #FFFFFF web-safe"_s;
    QTest::newRow("web-safe text") << true << true << u"#000000 #669900 web-safe"_s;
}

void PickingTest::theColorFollowsThePointer()
{
    QFETCH(bool, text);
    QFETCH(bool, webSafe);
    QFETCH(QString, shown);
    Picking t;
    if (text)
        QTest::mouseClick(t.radio("FGCheck"), Qt::LeftButton);
    if (webSafe)
        QTest::mouseClick(t.find<QCheckBox>("WSColor"), Qt::LeftButton);
    t.pressCtrlP();
    QCOMPARE(t.picks, 1);
    QCOMPARE(t.picker->starts, 1);
    t.follow(u"#102030"_s);
    t.follow(u"#6AC825"_s);
    // Nothing is stored until the color is taken.
    QCOMPARE(::shown(t), shown + u", but not on stored"_s);
}

void PickingTest::aColorTakenIsOneStep()
{
    Picking t;
    QTest::mouseClick(t.radio("FGCheck"), Qt::LeftButton);
    t.pressCtrlP();
    for (const QString &code : {u"#102030"_s, u"#405060"_s, u"#E4DAB6"_s})
        t.follow(code);
    t.take(u"#E4DAB6"_s);
    QCOMPARE(shown(t), u"#000000 #E4DAB6"_s);
    QTest::keyClick(t.bar("GScroll"), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(shown(t), u"#000000 #FFFFFF"_s);
    QTest::keyClick(t.bar("GScroll"), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(shown(t), u"#000000 #E4DAB6"_s);

    // The portal answers with no following first; the answer goes to the color chosen when the
    // pick started, though the other one is chosen by then.
    t.pressCtrlP();
    QTest::mouseClick(t.radio("BGCheck"), Qt::LeftButton);
    t.take(u"#336699"_s);
    QCOMPARE(shown(t), u"#000000 #336699"_s);
    QVERIFY(t.radio("BGCheck")->isChecked());
    QTest::keyClick(t.bar("GScroll"), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(shown(t), u"#000000 #E4DAB6"_s);
}

void PickingTest::aTakenColorIsStoredWholeWhereNoBarMoves()
{
    Picking t;
    t.offGridTextInWebSafeMode();
    t.pressCtrlP();
    // White is where the bars already stand.
    t.take(u"#FFFFFF"_s);
    QCOMPARE(shown(t), u"#000000 #FFFFFF web-safe"_s);
    QTest::keyClick(t.bar("GScroll"), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(t.text("FGHex"), u"#050505"_s);
}

void PickingTest::aCancelledOrFailedPickPutsBackWhatIsStored_data()
{
    QTest::addColumn<bool>("offGrid");
    QTest::addColumn<bool>("fails");

    QTest::newRow("cancelled") << false << false;
    QTest::newRow("cancelled, web-safe, off the grid") << true << false;
    QTest::newRow("failed") << false << true;
    QTest::newRow("failed, web-safe, off the grid") << true << true;
}

void PickingTest::aCancelledOrFailedPickPutsBackWhatIsStored()
{
    QFETCH(bool, offGrid);
    QFETCH(bool, fails);
    Picking t;
    if (offGrid) {
        t.offGridTextInWebSafeMode();
    } else {
        for (const auto &[field, value] : {std::pair{"RDec", "12"}, {"GDec", "34"}, {"BDec", "56"}})
            TintorWindow::type(t.field(field), QString::fromLatin1(value));
        t.pressSet();
    }
    const QStringList before = t.everything();

    t.pressCtrlP();
    t.follow(u"#6AC825"_s);
    t.follow(u"#E4DAB6"_s);
    QVERIFY(t.everything() != before);
    if (fails) {
        const auto box =
            answerMessageBox([&] { emit t.picker->failed(ScreenPickerMissingMessage); });
        QVERIFY(box);
        QCOMPARE(box->text, u"Picking a color from the screen needs xdg-desktop-portal with a "
                            "backend for this desktop."_s);
        QCOMPARE(box->icon, QMessageBox::Critical);
    } else {
        emit t.picker->cancelled();
    }
    // Where the window showed the text color off the grid of web-safe mode, with the bars at the
    // end of their range and the preview started over in white, it now shows what is stored.
    if (offGrid)
        QCOMPARE(shown(t), u"#000000 #050505 web-safe"_s);
    else
        QCOMPARE(t.everything(), before);

    // Nothing of the pick is in the history: undo takes back the step before it.
    QVERIFY(QTest::qWaitForWindowActive(t.window.get()));
    QTest::keyClick(t.bar("GScroll"), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(shown(t), offGrid ? u"#000000 #050505"_s : u"#000000 #FFFFFF"_s);
}

// The portal answers while "Set" reports a field that holds no number: the channel set before it
// and the color picked are two steps.
void PickingTest::anAnswerDuringAStepIsAStepOfItsOwn()
{
    Picking t;
    t.pressCtrlP();
    TintorWindow::type(t.field("RDec"), u"12"_s);
    TintorWindow::type(t.field("GDec"), u"x"_s);
    const auto box = t.pressSet([&] { t.take(u"#336699"_s); });
    QVERIFY(box);
    QTRY_COMPARE(shown(t), u"#336699 #FFFFFF"_s);
    QVERIFY(QTest::qWaitForWindowActive(t.window.get()));
    QTest::keyClick(t.bar("GScroll"), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(shown(t), u"#0C0000 #FFFFFF"_s);
    QTest::keyClick(t.bar("GScroll"), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(shown(t), u"#000000 #FFFFFF"_s);
}

void PickingTest::aTextCheckTakesBothColorsAsOneStep_data()
{
    QTest::addColumn<bool>("textChosen");
    QTest::addColumn<bool>("webSafe");
    QTest::addColumn<QString>("taken");

    QTest::newRow("background chosen") << false << false << u"#FFF8E1 #3973E6"_s;
    QTest::newRow("text color chosen") << true << false << u"#FFF8E1 #3973E6"_s;
    // Snapped, each channel down to its level.
    QTest::newRow("web-safe") << false << true << u"#FFCCCC #3366CC web-safe"_s;
}

// Ctrl+Shift+P from a field: the pair found so far is shown, not stored; the pair taken is one
// step, whichever color is chosen, which stays chosen, and the verdict is shown.
void PickingTest::aTextCheckTakesBothColorsAsOneStep()
{
    QFETCH(bool, textChosen);
    QFETCH(bool, webSafe);
    QFETCH(QString, taken);
    Picking t;
    if (textChosen)
        QTest::mouseClick(t.radio("FGCheck"), Qt::LeftButton);
    if (webSafe)
        QTest::mouseClick(t.find<QCheckBox>("WSColor"), Qt::LeftButton);
    const QString before = shown(t);
    QWidget *field = t.field("GDec");
    field->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(field, Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(t.kinds, QList<PickKind>{PickKind::Text});
    const TextOnBackground pair{{0x39, 0x73, 0xE6}, {0xFF, 0xF8, 0xE1}};
    emit t.picker->followingPair({{0x10, 0x20, 0x30}, {0xF0, 0xF0, 0xF0}});
    emit t.picker->followingPair(pair);
    QCOMPARE(shown(t), taken + u", but not on stored"_s);
    const QString varies = u"Background varies, #FFF8E1 to #FFFFFF: contrast 4.14:1 to 4.50:1, "
                           "12% of the text's edge below 4.5:1."_s;
    emit t.picker->takenText(pair, {TextSize{16, false}, {varies}});
    QCOMPARE(shown(t), taken);
    QCOMPARE(t.radio("FGCheck")->isChecked(), textChosen);
    // The level the text's size asks for comes first, on the colors as stored, then what the
    // check found, then the verdict's own lines.
    QTRY_VERIFY(QToolTip::isVisible());
    const QStringList lines = QToolTip::text().split(u'\n');
    const QColor text = QColor::fromString(taken.section(u' ', 1, 1));
    const QColor background = QColor::fromString(taken.section(u' ', 0, 0));
    QCOMPARE(lines.value(0),
             TextLevelLine({TextSize{16, false}, {}}, {text.red(), text.green(), text.blue()},
                           {background.red(), background.green(), background.blue()}));
    QVERIFY(lines.value(0).startsWith(u"About 16 px regular: needs 4.5:1 for AA. It has "_s));
    QCOMPARE(lines.value(1), varies);
    QVERIFY(lines.value(2).startsWith(
        u"Text %1 on background %2"_s.arg(taken.section(u' ', 1, 1), taken.section(u' ', 0, 0))));
    // Once the colors change, what the check found of the screen no longer applies.
    QTest::keyClick(t.bar("GScroll"), Qt::Key_Right);
    QVERIFY(t.find<QWidget>("BColor")->toolTip().startsWith(u"Text "_s));
    QTest::keyClick(t.bar("GScroll"), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(t.find<QWidget>("BColor")->toolTip().section(u'\n', 1, 1), varies);
    QTest::keyClick(t.bar("GScroll"), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(shown(t), before);
}

void PickingTest::aTextCheckThatFindsNoTextChangesNothing()
{
    Picking t;
    QTest::keyClick(t.bar("GScroll"), Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    emit t.picker->followingPair({{0x10, 0x20, 0x30}, {0xF0, 0xF0, 0xF0}});
    const auto box = answerMessageBox([&] { emit t.picker->failed(NoTextFoundMessage); });
    QVERIFY(box);
    QCOMPARE(box->text, u"No text found in that area: it holds one color."_s);
    QCOMPARE(shown(t), u"#000000 #FFFFFF"_s);
}

// A desktop's picker may never answer: Ctrl+P, from any control, gives the pick under way up and
// starts another, and Escape gives it up, each putting back what is stored.
void PickingTest::aNewPickOrEscapeGivesUpThePickUnderWay()
{
    Picking t;
    const QStringList before = t.everything();
    t.pressCtrlP(t.field("RDec"));
    QCOMPARE(t.picks, 1);
    StandInPicker *first = t.picker;
    t.follow(u"#336699"_s);
    QCOMPARE(t.text("BGHex"), u"#336699"_s);
    t.pressCtrlP(t.find<QPushButton>("RGBSet"));
    QCOMPARE(first->cancels, 1);
    QCOMPARE(t.picks, 2);
    QCOMPARE(t.picker->starts, 1);
    QCOMPARE(t.everything(), before);

    StandInPicker *second = t.picker;
    t.follow(u"#FFCC00"_s);
    t.field("GDec")->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(t.field("GDec"), Qt::Key_Escape);
    QCOMPARE(second->cancels, 1);
    QCOMPARE(t.everything(), before);
    // Nothing is left waiting: the next pick takes its color as one step, and Escape with no
    // pick under way gives up nothing.
    t.pressCtrlP(t.find<QCheckBox>("WSColor"));
    QCOMPARE(t.picks, 3);
    t.take(u"#FFCC00"_s);
    QCOMPARE(t.text("BGHex"), u"#FFCC00"_s);
    QTest::keyClick(t.field("GDec"), Qt::Key_Escape);
    QCOMPARE(t.text("BGHex"), u"#FFCC00"_s);
    t.bar("GScroll")->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(t.bar("GScroll"), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(t.everything(), before);
}

void PickingTest::thePortalsColorInWholeValues_data()
{
    QTest::addColumn<double>("red");
    QTest::addColumn<double>("green");
    QTest::addColumn<double>("blue");
    QTest::addColumn<QString>("code");

    const double nan = std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("ends") << 0.0 << 1.0 << 0.0 << u"#00FF00"_s;
    QTest::newRow("fifths") << 0.2 << 0.4 << 0.6 << u"#336699"_s;
    // 127.5 exactly: a half goes up.
    QTest::newRow("half") << 0.5 << 0.5 << 0.5 << u"#808080"_s;
    QTest::newRow("just below a half") << std::nextafter(0.5, 0.0) << 0.25 << 0.75 << u"#7F40BF"_s;
    QTest::newRow("above 1") << 1.0000001 << 0.0 << 0.0 << QString();
    QTest::newRow("below 0") << 0.0 << -0.0000001 << 0.0 << QString();
    QTest::newRow("not a number") << 0.0 << 0.0 << nan << QString();
}

void PickingTest::thePortalsColorInWholeValues()
{
    QFETCH(double, red);
    QFETCH(double, green);
    QFETCH(double, blue);
    QFETCH(QString, code);
    const auto color = PortalColor({red, green, blue});
    QCOMPARE(color ? RGBToHexText((*color)[0], (*color)[1], (*color)[2]) : QString(), code);
}

void PickingTest::thePortalsAnswerPath()
{
    QCOMPARE(PortalRequestPath(u":1.42"_s, u"tintor7"_s),
             u"/org/freedesktop/portal/desktop/request/1_42/tintor7"_s);
}

void PickingTest::theDevicePixelUnderThePointer_data()
{
    QTest::addColumn<QPointF>("position");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QPoint>("pixel");

    QTest::newRow("1") << QPointF(7, 3.999) << 1.0 << QPoint(7, 3);
    // Device pixel 5 comes back from the window's coordinates as 4.999...
    QTest::newRow("1.5, through the window's coordinates")
        << QPointF(5 / 1.5, 7 / 1.5) << 1.5 << QPoint(5, 7);
    QTest::newRow("1.5, inside a pixel") << QPointF(3, 3.3) << 1.5 << QPoint(4, 4);
    QTest::newRow("2, the second of two") << QPointF(2.5, 0.75) << 2.0 << QPoint(5, 1);
}

void PickingTest::theDevicePixelUnderThePointer()
{
    QFETCH(QPointF, position);
    QFETCH(double, scale);
    QFETCH(QPoint, pixel);
    QCOMPARE(DevicePixel(position, scale), pixel);
}

// The pointer at the last quarter of a screen's last pixel, where a position rounded to the nearest
// whole pixel lies off every screen.
void PickingTest::aPointerInAScreensLastPixelIsOnThatScreen()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    const QRect geometry = screen->geometry();
    QCOMPARE(ScreenUnder(QPointF(geometry.right() + 0.75, geometry.bottom() + 0.75)), screen);
    QCOMPARE(ScreenUnder(QPointF(geometry.left(), geometry.top())), screen);
    QCOMPARE(ScreenUnder(QPointF(geometry.right() + 1, geometry.bottom() + 1)), nullptr);
}

QTEST_MAIN(PickingTest)
#include "tst_picking.moc"
