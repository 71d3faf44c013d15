/*
 * Drives a TintorWindow with simulated clicks and bar moves, then checks what choosing the other
 * color or toggling web-safe stores, shows and signals. A data row carries a setup script, an
 * action script and the expected Outcome; both scripts run on one new window, and signals are
 * counted only during the action. Separate tests cover what an end state can't show: a click that
 * must do nothing, a clamped bar's intermediate value, and a field left unwritten. The rows rely
 * on a new window starting with a black background, white text, the background active and web-safe
 * off.
 */
#include "tintortest.h"

using namespace Qt::StringLiterals;

namespace {
// What the window shows and stores once a scenario has run.
struct Outcome
{
    RGBComponents background;
    RGBComponents text;
    // Bar positions, not channel values: in web-safe a position counts steps of 51, so 3 stands
    // for 153.
    std::array<int, 3> positions;
    QStringList fields;
    // The painted colors are kept apart from the stored ones because they may differ: a web-safe
    // switch can leave a white background stored under a black swatch.
    QColor swatch;
    QColor word;
};
} // namespace

// Lets a QVariant hold an Outcome, which the test's data column needs.
Q_DECLARE_METATYPE(Outcome)

class TargetsTest : public QObject
{
    Q_OBJECT

private slots:
    void scenarios_data();
    void scenarios();
    void pickingTheCheckedButtonRunsNothing();
    void enteringWebSafeClampsWithTheNewStep();
    void switchingKeepsAFieldThatAlreadyShowsTheValue();

private:
    // Runs user actions given as words: "bg" and "fg" click a radio button, "ws" clicks the
    // check box, "bars R G B" moves the three bars.
    static void perform(TintorWindow &t, const QString &script);
};

void TargetsTest::perform(TintorWindow &t, const QString &script)
{
    // An empty script runs no step, so a row may start from the untouched window.
    for (const QString &step : script.split(u';', Qt::SkipEmptyParts)) {
        // Skipping empty parts drops the space left after each semicolon.
        const QStringList words = step.split(u' ', Qt::SkipEmptyParts);
        if (words[0] == "bg")
            QTest::mouseClick(t.radio("BGCheck"), Qt::LeftButton);
        else if (words[0] == "fg")
            QTest::mouseClick(t.radio("FGCheck"), Qt::LeftButton);
        else if (words[0] == "ws")
            QTest::mouseClick(t.find<QCheckBox>("WSColor"), Qt::LeftButton);
        else if (words[0] == "bars")
            for (int channel = 0; channel < 3; ++channel)
                t.bars()[channel]->setValue(words[channel + 1].toInt());
        else
            qFatal("unknown step %s", qPrintable(step));
    }
}

void TargetsTest::scenarios_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("action");
    QTest::addColumn<Outcome>("outcome");
    // Counts valueChanged from the three bars together; a bar set to the position it already has
    // emits nothing.
    QTest::addColumn<int>("changeEvents");

    const QColor black(0, 0, 0);
    const QColor white(255, 255, 255);
    const QStringList zeros{"0", "0", "0"};
    const QStringList full{"255", "255", "255"};

    QTest::newRow("choosing the text color loads it into the bars")
        << u""_s << u"fg"_s
        << Outcome{{0, 0, 0}, {255, 255, 255}, {255, 255, 255}, full, black, white} << 3;
    QTest::newRow("choosing the background again loads it back")
        << u"bars 1 2 3; fg; bars 4 5 6"_s << u"bg"_s
        << Outcome{{1, 2, 3}, {4, 5, 6}, {1, 2, 3}, {"1", "2", "3"}, {1, 2, 3}, {4, 5, 6}} << 3;
    QTest::newRow("both colors alike: no bar moves")
        << u"bars 255 255 255"_s << u"fg"_s
        << Outcome{{255, 255, 255}, {255, 255, 255}, {255, 255, 255}, full, white, white} << 0;
    // 100, 200 and 37 divide by 51 to positions 1, 3 and 0. Blue's bar is already at 0, so it
    // emits nothing and the stored 37 survives instead of becoming 0.
    QTest::newRow("web-safe switch takes the level below, keeps an unmoved channel")
        << u"fg; bars 100 200 37; bg; ws"_s << u"fg"_s
        << Outcome{{0, 0, 0}, {51, 153, 37}, {1, 3, 0}, {"51", "153", "37"}, black, {51, 153, 37}}
        << 2;
    QTest::newRow("text preview stays white until a bar moves")
        << u"fg; bars 0 0 0; bg; ws"_s << u"fg"_s
        << Outcome{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, zeros, black, white} << 0;
    QTest::newRow("a bar that moves applies the text color again")
        << u"fg; bars 0 0 0; bg; ws; fg"_s << u"bars 1 0 0"_s
        << Outcome{{0, 0, 0}, {51, 0, 0}, {1, 0, 0}, {"51", "0", "0"}, black, {51, 0, 0}} << 1;
    // The stored 255 maps to position 5, where the bars already stand, so no signal comes to
    // repaint the swatch.
    QTest::newRow("swatch stays black when no bar moves")
        << u"bars 255 255 255; fg; ws"_s << u"bg"_s
        << Outcome{{255, 255, 255}, {255, 255, 255}, {5, 5, 5}, full, black, white} << 0;

    QTest::newRow("web-safe at start-up changes nothing")
        << u""_s << u"ws"_s << Outcome{{0, 0, 0}, {255, 255, 255}, {0, 0, 0}, zeros, black, white}
        << 0;
    // Red emits twice, 200 to 5 as the range shrinks and then 5 to 0; green emits once, 3 to 0;
    // blue is at 0 already. That makes three.
    QTest::newRow("web-safe with the background active drives it to black")
        << u"bars 200 3 0"_s << u"ws"_s
        << Outcome{{0, 0, 0}, {255, 255, 255}, {0, 0, 0}, zeros, black, white} << 3;
    // Red is clamped from 200 to 5 and green moves from 3 to 5, storing 255 each. Blue doesn't
    // move, so its stored 5 is not multiplied by 51.
    QTest::newRow("web-safe with the text color active: a bar at 5 keeps its value")
        << u"fg; bars 200 3 5"_s << u"ws"_s
        << Outcome{{0, 0, 0}, {255, 255, 5}, {5, 5, 5}, {"255", "255", "5"}, black, white} << 2;
    QTest::newRow("leaving web-safe with the text color active drives it to white")
        << u"fg; ws; bars 5 2 0"_s << u"ws"_s
        << Outcome{{0, 0, 0}, {255, 255, 255}, {255, 255, 255}, full, black, white} << 3;
    QTest::newRow("leaving web-safe with the background active drives it to black")
        << u"ws; bars 5 2 1"_s << u"ws"_s
        << Outcome{{0, 0, 0}, {255, 255, 255}, {0, 0, 0}, zeros, black, white} << 3;
    QTest::newRow("entering web-safe leaves the inactive text color, whitens its word")
        << u"fg; bars 255 0 0; bg"_s << u"ws"_s
        << Outcome{{0, 0, 0}, {255, 0, 0}, {0, 0, 0}, zeros, black, white} << 0;
    // The setup leaves the background at position 1 in each channel, so leaving web-safe moves
    // three bars to 0, while the inactive text color stays stored as it was.
    QTest::newRow("leaving web-safe leaves the inactive text color, whitens its word")
        << u"fg; bars 255 0 0; bg; ws; bars 1 1 1; fg; bars 5 0 0; bg"_s << u"ws"_s
        << Outcome{{0, 0, 0}, {255, 0, 0}, {0, 0, 0}, zeros, black, white} << 3;
    QTest::newRow("web-safe leaves the inactive background, blackens the swatch")
        << u"bars 204 153 204; fg"_s << u"ws"_s
        << Outcome{{204, 153, 204}, {255, 255, 255}, {5, 5, 5}, full, black, white} << 3;
}

void TargetsTest::scenarios()
{
    QFETCH(QString, setup);
    QFETCH(QString, action);
    QFETCH(Outcome, outcome);
    QFETCH(int, changeEvents);

    TintorWindow t;
    perform(t, setup);
    const auto bars = t.bars();
    // The spies are attached after the setup, so its bar moves are not counted.
    QSignalSpy red(bars[0], &QScrollBar::valueChanged);
    QSignalSpy green(bars[1], &QScrollBar::valueChanged);
    QSignalSpy blue(bars[2], &QScrollBar::valueChanged);
    perform(t, action);

    QCOMPARE(BGRGB, outcome.background);
    QCOMPARE(FGRGB, outcome.text);
    const auto &[r, g, b] = outcome.background;
    const auto &[fr, fg, fb] = outcome.text;
    QCOMPARE(t.text("BGHex"), RGBToHexText(r, g, b));
    QCOMPARE(t.text("FGHex"), RGBToHexText(fr, fg, fb));
    // The largest position is 255 divided by the step: 5 for steps of 51, 255 for steps of 1.
    const int maximum = ColorStep == 51 ? 5 : 255;
    QCOMPARE(ColorStep, t.find<QCheckBox>("WSColor")->isChecked() ? 51 : 1);
    for (int channel = 0; channel < 3; ++channel) {
        QCOMPARE(bars[channel]->value(), outcome.positions[channel]);
        QCOMPARE(bars[channel]->maximum(), maximum);
    }
    QCOMPARE(
        QStringList({t.field("RDec")->text(), t.field("GDec")->text(), t.field("BDec")->text()}),
        outcome.fields);
    QCOMPARE(t.swatchFill(), outcome.swatch);
    // A word in the swatch's own color can't be told from the fill, so it is looked for only when
    // the two differ.
    if (outcome.word != outcome.swatch)
        QVERIFY(t.sampleWordDrawnIn(outcome.word));
    QCOMPARE(red.count() + green.count() + blue.count(), changeEvents);
    // Tab still lands on the checked radio button.
    t.field("GDec")->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(t.field("GDec"), Qt::Key_Tab);
    QVERIFY(static_cast<QRadioButton *>(QApplication::focusWidget())->isChecked());
}

void TargetsTest::pickingTheCheckedButtonRunsNothing()
{
    TintorWindow t;
    perform(t, u"bars 10 20 30"_s);
    // Setting the text by program leaves a marker that differs from the stored 10, so a rewrite of
    // the field would show.
    t.field("RDec")->setText(u"77"_s);
    QTest::mouseClick(t.radio("BGCheck"), Qt::LeftButton);
    // A switch would have written the field back.
    QCOMPARE(t.field("RDec")->text(), "77");

    perform(t, u"fg"_s);
    t.field("GDec")->setText(u"77"_s);
    QTest::mouseClick(t.radio("FGCheck"), Qt::LeftButton);
    QCOMPARE(t.field("GDec")->text(), "77");
    QCOMPARE(BGRGB, (RGBComponents{10, 20, 30}));
}

void TargetsTest::enteringWebSafeClampsWithTheNewStep()
{
    TintorWindow t;
    perform(t, u"bars 200 3 0"_s);
    QStringList shown;
    // Records the state at each move of the red bar, since the final state would hide the
    // intermediate clamp. Green reads 03 in both records because its bar has not moved yet.
    connect(t.bar("RScroll"), &QScrollBar::valueChanged, this,
            [&] { shown << t.text("BGHex") + " " + t.field("RDec")->text(); });
    perform(t, u"ws"_s);
    // The clamp to 5 already stored 5 x 51; then the bar went to 0.
    QCOMPARE(shown, QStringList({"#FF0300 255", "#000300 0"}));
}

void TargetsTest::switchingKeepsAFieldThatAlreadyShowsTheValue()
{
    TintorWindow t;
    // Leaves red at 0 in both colors but green at 0 in the background and 9 in the text, so the
    // switch shows in green alone.
    perform(t, u"fg; bars 0 9 9; bg"_s);
    // The user edits the red field back to what it showed and leaves the cursor at its start.
    QLineEdit *red = t.field("RDec");
    red->setFocus(Qt::MouseFocusReason);
    // The 5 goes in after the 0, giving "05", and the backspace removes it, which leaves an undo
    // step behind the unchanged text.
    QTest::keyClick(red, Qt::Key_End);
    QTest::keyClick(red, Qt::Key_5);
    QTest::keyClick(red, Qt::Key_Backspace);
    QTest::keyClick(red, Qt::Key_Home);
    QCOMPARE(red->text(), "0");

    // The text color's red is 0 too: the field is not written again.
    QTest::mouseClick(t.radio("FGCheck"), Qt::LeftButton);
    // Green proves that the switch ran; otherwise an untouched red field would prove nothing.
    QCOMPARE(t.field("GDec")->text(), "9");
    QCOMPARE(red->cursorPosition(), 0);
    red->setFocus(Qt::MouseFocusReason);
    // QLineEdit's setText clears the undo history and moves the cursor to the end, so undo can
    // bring back "05" only if the field was not written.
    QTest::keyClick(red, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(red->text(), "05");
}

QTEST_MAIN(TargetsTest)
#include "tst_targets.moc"
