// Undo and redo: what each step puts back, and what counts as a step.

#include "application.h"
#include "tintortest.h"

#include <QClipboard>

using namespace Qt::StringLiterals;

namespace {
QScrollBar *barNamed(const TintorWindow &t, QStringView channel)
{
    return t.bars()[QStringView(u"RGB").indexOf(channel)];
}

// Performs one action, written as "R Right" (a key on a bar), "R 10" (the bar dragged there),
// "type G 7", "Set", "choose FG", "web-safe", "paste TEXT" or "Ctrl+4".
void perform(TintorWindow &t, const QString &action)
{
    const QStringList words = action.split(u' ');
    if (words[0] == u"type") {
        TintorWindow::type(t.fields()[QStringView(u"RGB").indexOf(words[1])], words.value(2));
    } else if (words[0] == u"Set") {
        t.pressSet();
    } else if (words[0] == u"choose") {
        QTest::mouseClick(t.radio(words[1] == u"FG" ? "FGCheck" : "BGCheck"), Qt::LeftButton);
    } else if (words[0] == u"web-safe") {
        QTest::mouseClick(t.find<QCheckBox>("WSColor"), Qt::LeftButton);
    } else if (words[0] == u"paste") {
        QApplication::clipboard()->setText(action.mid(6));
        QWidget *bar = t.bar("GScroll");
        bar->setFocus(Qt::MouseFocusReason);
        answerMessageBox([&] { QTest::keyClick(bar, Qt::Key_V, Qt::ControlModifier); });
    } else if (words[0] == u"Ctrl+4") {
        QWidget *bar = t.bar("GScroll");
        bar->setFocus(Qt::MouseFocusReason);
        answerMessageBox([&] { QTest::keyClick(bar, Qt::Key_4, Qt::ControlModifier); });
    } else if (bool number = false; words[1].toInt(&number), number) {
        // The thumb dragged to the position, through every position on the way.
        QScrollBar *bar = barNamed(t, words[0]);
        const int to = words[1].toInt();
        while (bar->value() != to)
            bar->setSliderPosition(bar->value() + (to > bar->value() ? 1 : -1));
    } else {
        QScrollBar *bar = barNamed(t, words[0]);
        bar->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(bar, words[1] == u"Right" ? Qt::Key_Right : Qt::Key_Left);
    }
}

void keyOnBar(TintorWindow &t, QKeyCombination keys)
{
    // After an error report the window's keys reach it once it is active again.
    QVERIFY(QTest::qWaitForWindowActive(t.window.get()));
    QWidget *bar = t.bar("BScroll");
    bar->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(bar, keys.key(), keys.keyboardModifiers());
}

} // namespace

class HistoryTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { InitializeApplication(*qApp); }
    void undoAndRedo_data();
    void undoAndRedo();
    void aNewStepAfterUndoDiscardsRedo();
    void keysInAFieldEditTheField();
    void aThousandStepsAreKept();
};

void HistoryTest::undoAndRedo_data()
{
    QTest::addColumn<QStringList>("actions");
    // What the window shows after each Ctrl+Z, back to the start.
    QTest::addColumn<QStringList>("undone");

    const QString start = u"#000000 #FFFFFF"_s;
    QTest::newRow("one bar's changes are one step")
        << QStringList{u"R Right"_s, u"R Right"_s, u"R 9"_s, u"R Left"_s, u"G Right"_s}
        << QStringList{u"#080000 #FFFFFF"_s, start};
    QTest::newRow("another step ends a bar's run")
        << QStringList{u"R Right"_s, u"type G 7"_s, u"Set"_s, u"R Right"_s}
        << QStringList{u"#010700 #FFFFFF"_s, u"#010000 #FFFFFF"_s, start};
    QTest::newRow("the same bar for the other color is another run")
        << QStringList{u"R Right"_s, u"choose FG"_s, u"R Left"_s, u"choose BG"_s, u"R Right"_s}
        << QStringList{u"#010000 #FEFFFF"_s, u"#010000 #FFFFFF"_s, start};
    QTest::newRow("a radio button chosen ends a bar's run, though it changes nothing")
        << QStringList{u"R Right"_s, u"choose FG"_s, u"choose BG"_s, u"R Right"_s}
        << QStringList{u"#010000 #FFFFFF"_s, start};
    QTest::newRow("a run back where it began is no step")
        << QStringList{u"paste #102030"_s, u"R 40"_s, u"R 16"_s} << QStringList{start};
    QTest::newRow("web-safe on and off with an off-grid color")
        << QStringList{u"paste #6AC825"_s, u"web-safe"_s, u"R Right"_s, u"web-safe"_s}
        << QStringList{u"#330000 #FFFFFF web-safe"_s, u"#000000 #FFFFFF web-safe"_s,
                       u"#6AC825 #FFFFFF"_s, start};
    QTest::newRow("web-safe for the text color, off the levels")
        << QStringList{u"choose FG"_s, u"paste #6AC825"_s, u"web-safe"_s}
        << QStringList{u"#000000 #6AC825"_s, start};
    QTest::newRow("a Set stopped by a bad field undoes what it applied")
        << QStringList{u"type R 12"_s, u"type G x"_s, u"Set"_s} << QStringList{start};
    QTest::newRow("a rule pasted sets both colors in one step")
        << QStringList{u"choose FG"_s, u"paste .a { background-color: #336699; color: #FFCC00 }"_s}
        << QStringList{start};
    QTest::newRow("Ctrl+4") << QStringList{u"paste #777777"_s, u"Ctrl+4"_s}
                            << QStringList{u"#777777 #FFFFFF"_s, start};
    QTest::newRow("no step for a refused paste or a color that already passes")
        << QStringList{u"paste #123456"_s, u"paste hello"_s, u"Ctrl+4"_s, u"choose FG"_s}
        << QStringList{start};
    QTest::newRow("a radio button that stores a color is a step")
        << QStringList{u"choose FG"_s, u"paste #6AC825"_s, u"choose BG"_s, u"web-safe"_s,
                       u"choose FG"_s}
        << QStringList{u"#000000 #6AC825 web-safe"_s, u"#000000 #6AC825"_s, start};
}

// Each Ctrl+Z puts back the state before one step, whichever color is chosen; then Ctrl+Shift+Z
// and Ctrl+Y put each step back again, to the end.
void HistoryTest::undoAndRedo()
{
    QFETCH(QStringList, actions);
    QFETCH(QStringList, undone);

    TintorWindow t;
    QStringList done{shown(t)};
    for (const QString &action : actions)
        perform(t, action);
    // A field may still hold text that "Set" refused; redo shows the stored color there.
    const QString end = shown(t).split(u", but not on "_s).first();
    const bool backgroundChosen = t.radio("BGCheck")->isChecked();

    for (const QString &expected : undone) {
        keyOnBar(t, Qt::CTRL | Qt::Key_Z);
        QCOMPARE(shown(t), expected);
        QCOMPARE(t.radio("BGCheck")->isChecked(), backgroundChosen);
    }
    // Nothing more to undo.
    keyOnBar(t, Qt::CTRL | Qt::Key_Z);
    QCOMPARE(shown(t), undone.last());

    QStringList redone;
    for (qsizetype i = undone.size() - 2; i >= 0; --i) {
        keyOnBar(t, i % 2 ? QKeyCombination(Qt::CTRL | Qt::Key_Y)
                          : QKeyCombination(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
        QCOMPARE(shown(t), undone[i]);
    }
    keyOnBar(t, Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
    QCOMPARE(shown(t), end);
    keyOnBar(t, Qt::CTRL | Qt::Key_Y);
    QCOMPARE(shown(t), end);
}

void HistoryTest::aNewStepAfterUndoDiscardsRedo()
{
    TintorWindow t;
    perform(t, u"paste #102030"_s);
    perform(t, u"paste #405060"_s);
    keyOnBar(t, Qt::CTRL | Qt::Key_Z);
    QCOMPARE(shown(t), "#102030 #FFFFFF");
    perform(t, u"R 17"_s);
    keyOnBar(t, Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
    QCOMPARE(shown(t), "#112030 #FFFFFF");
    keyOnBar(t, Qt::CTRL | Qt::Key_Z);
    QCOMPARE(shown(t), "#102030 #FFFFFF");
    // The bar's new run does not join the one before the undo.
    perform(t, u"R 18"_s);
    keyOnBar(t, Qt::CTRL | Qt::Key_Z);
    QCOMPARE(shown(t), "#102030 #FFFFFF");
}

// In a decimal field the keys undo and redo the field's typing, and nothing else.
void HistoryTest::keysInAFieldEditTheField()
{
    TintorWindow t;
    perform(t, u"paste #102030"_s);
    QLineEdit *field = t.field("RDec");
    TintorWindow::type(field, u"98"_s);
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(field->text(), "16");
    QTest::keyClick(field, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(field->text(), "98");
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(field->text(), "98");
    QCOMPARE(shown(t), "#102030 #FFFFFF, but not on RDec");
}

void HistoryTest::aThousandStepsAreKept()
{
    TintorWindow t;
    for (int i = 0; i < 1000; ++i)
        perform(t, u"paste #%1"_s.arg(i + 1, 6, 10, QChar(u'0')));
    QCOMPARE(shown(t), "#001000 #FFFFFF");
    for (int i = 0; i < 1000; ++i)
        keyOnBar(t, Qt::CTRL | Qt::Key_Z);
    QCOMPARE(shown(t), "#000000 #FFFFFF");
}

QTEST_MAIN(HistoryTest)
#include "tst_history.moc"
