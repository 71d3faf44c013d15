/*
 * Runs the real main window under Qt Test and checks its starting look, fonts, painting, keyboard
 * focus, resizing, error reports and closing. The tests build a fresh window, mostly through the
 * TintorWindow helper, find controls by object name and drive them with simulated keys, clicks and
 * bar presses. Results are read back from the controls, from grabbed pixels and from the global
 * model in BGRGB and FGRGB. Tests of error reports run the failing action through
 * answerMessageBox, which deals with the box while it is open and hands back what it showed. The
 * model and the application's layout direction outlive a single window, so a test that sets them
 * has to mind what it leaves behind.
 */
#include "application.h"
#include "tintortest.h"

#include <QFontInfo>
#include <QScrollArea>

using namespace Qt::StringLiterals;

// Qt Test finds the tests as private slots and runs them in the order declared; a slot ending in
// _data fills the rows for the test of the same name.
class WindowTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void opensAsDescribed();
    void controlsHaveTheirFonts_data();
    void controlsHaveTheirFonts();
    void previewIsPaintedBlackWithWhiteWord();
    void buildingRunsNoHandler();
    void tabLandsOnTheCheckedRadioButton();
    void enterInAFieldDoesNothing();
    void resizingMovesNoControlAndScrollsContent();
    void errorReport_data();
    void errorReport();
    void windowUsableAfterErrorReport();
    void errorReportBelongsToTheWindowEvenWhenInactive();
    void heldBarStopsWhenTheErrorReportOpens_data();
    void heldBarStopsWhenTheErrorReportOpens();
    void rightToLeftDesktopLeavesTheWindowAsDescribed();
    void closingEndsTheProgramWithZero();
};

// Qt Test calls this once before the first test, so every window below is built in an application
// already set up.
void WindowTest::initTestCase()
{
    InitializeApplication(*qApp);
}

void WindowTest::opensAsDescribed()
{
    TintorWindow t;
    QCOMPARE(QApplication::applicationVersion(), "1.0.0.0");
    QCOMPARE(QGuiApplication::desktopFileName(), "org.tintor.Tintor");
    QCOMPARE(t.window->windowTitle(), "Tintor");
    // pos() counts the window's frame and size() leaves it out, so 425 by 257 is the area inside
    // the frame.
    QCOMPARE(t.window->pos(), QPoint(217, 129));
    QCOMPARE(t.window->size(), QSize(425, 257));
    QVERIFY(!t.find<QCheckBox>("WSColor")->isChecked());
    QCOMPARE(t.find<QCheckBox>("WSColor")->text(), "Web Safe Color");
    QVERIFY(t.radio("BGCheck")->isChecked());
    QVERIFY(!t.radio("FGCheck")->isChecked());
    QCOMPARE(t.radio("BGCheck")->text(), "BGCOLOR =");
    QCOMPARE(t.radio("FGCheck")->text(), "FGCOLOR =");
    // The focus widget belongs to the whole application, so this also needs the window to be the
    // active one.
    QCOMPARE(QApplication::focusWidget(), t.radio("BGCheck"));
    for (const char *name : {"RScroll", "GScroll", "BScroll"}) {
        QCOMPARE(t.bar(name)->orientation(), Qt::Horizontal);
        QCOMPARE(t.bar(name)->minimum(), 0);
        QCOMPARE(t.bar(name)->maximum(), 255);
        QCOMPARE(t.bar(name)->value(), 0);
    }
    for (const char *name : {"RDec", "GDec", "BDec"}) {
        QCOMPARE(t.field(name)->text(), "0");
        QCOMPARE(t.field(name)->maxLength(), 3);
        // alignment() carries a vertical flag as well, so only the bit for the right side is
        // tested.
        QVERIFY(t.field(name)->alignment() & Qt::AlignRight);
    }
    QCOMPARE(t.text("BGHex"), "#000000");
    QCOMPARE(t.text("FGHex"), "#FFFFFF");
    QCOMPARE(t.text("FColor"), "Forecolor");
    QCOMPARE(t.find<QPushButton>("RGBSet")->text(), "Set");
    // In a dialog, Enter can press an autoDefault button; enterInAFieldDoesNothing relies on Set
    // staying out of that.
    QVERIFY(!t.find<QPushButton>("RGBSet")->autoDefault());
    // The swatch ends at 232 + 193 = 425 and is 257 high, so it fills the window exactly to its
    // right and bottom edges.
    QCOMPARE(t.find<QWidget>("BColor")->geometry(), QRect(232, 0, 193, 257));
    QCOMPARE(t.find<QWidget>("RScroll")->geometry(), QRect(48, 56, 121, 20));
    QCOMPARE(t.find<QWidget>("RDec")->geometry(), QRect(176, 55, 41, 22));
    QCOMPARE(t.find<QWidget>("FGCheck")->geometry(), QRect(16, 224, 121, 17));
}

void WindowTest::controlsHaveTheirFonts_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");

    QTest::newRow("channel letter") << u"GLab"_s << u"Arial"_s << 19 << true << false;
    QTest::newRow("hex label") << u"BGHex"_s << u"Courier New"_s << 16 << false << false;
    QTest::newRow("radio button") << u"FGCheck"_s << u"Courier New"_s << 16 << false << false;
    QTest::newRow("button") << u"RGBSet"_s << u"Courier New"_s << 16 << false << false;
    QTest::newRow("check box") << u"WSColor"_s << u"Courier New"_s << 16 << false << false;
    QTest::newRow("decimal field") << u"BDec"_s << u"Courier New"_s << 15 << false << false;
    QTest::newRow("sample word") << u"FColor"_s << u"Courier New"_s << 27 << true << true;
}

void WindowTest::controlsHaveTheirFonts()
{
    QFETCH(QString, control);
    QFETCH(QString, family);
    QFETCH(int, pixelSize);
    QFETCH(bool, bold);
    QFETCH(bool, italic);

    // What fontconfig may give for each family: the font itself, or one drawn to its metrics.
    const QHash<QString, QStringList> resolved{
        {u"Courier New"_s, {u"Courier New"_s, u"Liberation Mono"_s, u"Cousine"_s}},
        {u"Arial"_s, {u"Arial"_s, u"Liberation Sans"_s, u"Arimo"_s}}};

    TintorWindow t;
    // QFontInfo tells which font was really matched, where font() alone would repeat the one asked
    // for. A substitute family is accepted, but size, weight and slant must come through
    // unchanged.
    const QFontInfo font(t.find<QWidget>(qPrintable(control))->font());
    QVERIFY2(resolved[family].contains(font.family()), qPrintable(font.family()));
    QCOMPARE(font.pixelSize(), pixelSize);
    QCOMPARE(font.bold(), bold);
    QCOMPARE(font.italic(), italic);
}

void WindowTest::previewIsPaintedBlackWithWhiteWord()
{
    TintorWindow t;
    QCOMPARE(t.swatchFill(), QColor(Qt::black));
    QVERIFY(t.sampleWordDrawnIn(Qt::white));
    const QImage swatch = t.find<QWidget>("BColor")->grab().toImage();
    // On the starting black fill the outline cannot be told from the inside, so a second picture
    // is taken with a yellow one.
    t.find<Swatch>("BColor")->setBrushColor(Qt::yellow);
    const QImage yellow = t.find<QWidget>("BColor")->grab().toImage();
    // The outline stays black whatever the fill.
    for (const QImage &image : {swatch, yellow}) {
        // The swatch is 193 by 257, so (192, 256) is its last pixel; the three points are two
        // opposite corners and the middle of the left edge.
        QCOMPARE(pixelAt(image, 0, 0), QColor(Qt::black));
        QCOMPARE(pixelAt(image, 192, 256), QColor(Qt::black));
        QCOMPARE(pixelAt(image, 0, 128), QColor(Qt::black));
    }
    // One pixel in from the same two corners the fill already shows, which holds the outline to a
    // width of one pixel.
    QCOMPARE(pixelAt(yellow, 1, 1), QColor(Qt::yellow));
    QCOMPARE(pixelAt(yellow, 191, 255), QColor(Qt::yellow));

    // The label's geometry is relative to its parent but is used here as a place in the window;
    // the two agree while the content sits unscrolled at (0, 0).
    const QImage letters = t.window->grab(t.find<QWidget>("RLab")->geometry()).toImage();
    // Smoothed edges of a letter give mixed shades, so a single pure red pixel along the middle
    // row is enough.
    bool redDrawn = false;
    for (int x = 0; x < letters.width(); ++x)
        redDrawn |= letters.pixelColor(x, letters.height() / 2) == QColor(Qt::red);
    QVERIFY(redDrawn);
}

void WindowTest::buildingRunsNoHandler()
{
    // The model is reset first and then given colors that the controls do not start with. TTintor
    // is built directly over them, so a handler that ran would either overwrite these values or
    // bring them into the controls.
    InitializeColorModel();
    BGRGB = {1, 2, 3};
    FGRGB = {4, 5, 6};
    TTintor window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // A handler run while building would have written the model or the controls.
    QCOMPARE(BGRGB, (RGBComponents{1, 2, 3}));
    QCOMPARE(FGRGB, (RGBComponents{4, 5, 6}));
    // Had the model been read, this label would show #010203.
    QCOMPARE(window.findChild<QLabel *>("BGHex")->text(), "#000000");
    QCOMPARE(window.findChild<QLabel *>("FGHex")->text(), "#FFFFFF");
    for (const char *name : {"RScroll", "GScroll", "BScroll"})
        QCOMPARE(window.findChild<QScrollBar *>(name)->value(), 0);
    for (const char *name : {"RDec", "GDec", "BDec"})
        QCOMPARE(window.findChild<QLineEdit *>(name)->text(), "0");
}

void WindowTest::tabLandsOnTheCheckedRadioButton()
{
    TintorWindow t;
    const char *controls[] = {"RGBSet", "WSColor", "RScroll", "GScroll", "BScroll",
                              "RDec",   "GDec",    "BDec",    "BGCheck", "FGCheck"};
    for (const char *name : controls) {
        QWidget *control = t.find<QWidget>(name);
        // Focus is set directly, so each control is a starting point whether or not Tab could ever
        // reach it.
        control->setFocus(Qt::MouseFocusReason);
        QCOMPARE(QApplication::focusWidget(), control);
        QTest::keyClick(control, Qt::Key_Tab);
        QVERIFY2(QApplication::focusWidget() == t.radio("BGCheck"), name);
    }
    // From the checked button Tab comes back to the same button, as it is the only stop.
    QTest::keyClick(t.radio("BGCheck"), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), t.radio("BGCheck"));

    // Checking the other button has to move the stop with it, so the whole round is repeated, now
    // with BGCheck as the unchecked one.
    QTest::mouseClick(t.radio("FGCheck"), Qt::LeftButton);
    QVERIFY(t.radio("FGCheck")->isChecked());
    for (const char *name : controls) {
        t.find<QWidget>(name)->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY2(QApplication::focusWidget() == t.radio("FGCheck"), name);
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), t.radio("FGCheck"));
}

void WindowTest::enterInAFieldDoesNothing()
{
    TintorWindow t;
    QLineEdit *field = t.field("GDec");
    // Focus given as by a mouse does not select the text, so the typed 12 joins the 0 already
    // there and makes 012.
    field->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(field, "12");
    QSignalSpy pressed(t.find<QPushButton>("RGBSet"), &QPushButton::clicked);
    QTest::keyClick(field, Qt::Key_Return);
    QTest::keyClick(field, Qt::Key_Enter);
    QCOMPARE(field->text(), "012");
    QCOMPARE(pressed.count(), 0);
    // The field is full at three characters, so the 3 is refused. Had Enter selected or cleared
    // the text, the 3 would have gone in.
    QTest::keyClicks(field, "3");
    QCOMPARE(field->text(), "012");
}

void WindowTest::resizingMovesNoControlAndScrollsContent()
{
    TintorWindow t;
    auto *area = t.find<QScrollArea>("ScrollBox");
    const QList<QWidget *> controls =
        t.find<QWidget>("Content")->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    // These places are relative to Content, so scrolling, which moves Content as a whole, does not
    // change them.
    QList<QRect> placed;
    for (QWidget *control : controls)
        placed << control->geometry();

    t.window->resize(800, 600);
    // Scroll bars come and go as layout events are handled, hence the waiting check after each
    // resize.
    QTRY_VERIFY(!area->horizontalScrollBar()->isVisible());
    QVERIFY(!area->verticalScrollBar()->isVisible());
    QCOMPARE(t.find<QWidget>("Content")->pos(), QPoint(0, 0));

    t.window->resize(300, 257);
    QTRY_VERIFY(area->horizontalScrollBar()->isVisible());
    area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->maximum());
    // Column 192 is the swatch's last. Unscrolled it lies at 232 + 192 = 424, outside a window 300
    // wide; scrolled to the end it must be in view.
    QVERIFY(t.find<QWidget>("BColor")->mapTo(t.window.get(), QPoint(192, 0)).x() < 300);

    // Wide enough for the content beside a vertical scroll bar.
    t.window->resize(425 + area->verticalScrollBar()->sizeHint().width(), 200);
    // A height of 200 is less than the content's 257, so the vertical bar appears; the added width
    // leaves 425 for the content, so no horizontal bar is needed.
    QTRY_VERIFY(area->verticalScrollBar()->isVisible());
    QTRY_VERIFY(!area->horizontalScrollBar()->isVisible());

    t.window->resize(425, 257);
    // At the exact size neither bar may linger, since one bar takes room from the content and
    // would call for the other.
    QTRY_VERIFY(!area->verticalScrollBar()->isVisible());
    QVERIFY(!area->horizontalScrollBar()->isVisible());
    // The earlier scroll to the far right must leave no offset behind.
    QCOMPARE(t.find<QWidget>("Content")->pos(), QPoint(0, 0));
    for (qsizetype i = 0; i < controls.size(); ++i)
        QCOMPARE(controls[i]->geometry(), placed[i]);
}

void WindowTest::errorReport_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");

    QTest::newRow("ends in a letter: period added") << u"Bad value"_s << u"Bad value."_s;
    QTest::newRow("ends in a period: unchanged") << u"Bad value."_s << u"Bad value."_s;
    QTest::newRow("ends in a blank: unchanged") << u"Bad value "_s << u"Bad value "_s;
    QTest::newRow("ends in an exclamation mark: unchanged") << u"Bad!"_s << u"Bad!"_s;
    QTest::newRow("ends in a slash: period added") << u"a/b/"_s << u"a/b/."_s;
    // With no last character to judge by, nothing is added.
    QTest::newRow("empty: unchanged") << u""_s << u""_s;
    QTest::newRow("ends in a Japanese character: period added")
        << u"'x' は整数ではありません"_s << u"'x' は整数ではありません."_s;
}

void WindowTest::errorReport()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);

    TintorWindow t;
    const auto box = answerMessageBox(
        [&] { CallHandler(t.window.get(), [&] { throw EConvertError(message); }); });
    QVERIFY(box);
    QCOMPARE(box->text, shown);
    // The title comes from the path of the running executable, here the test's own, and not from
    // the window's title. The literal below it keeps the check from resting on ApplicationTitle
    // alone.
    QCOMPARE(box->title, ApplicationTitle(QApplication::applicationFilePath()));
    QCOMPARE(box->title, "tst_window");
    QCOMPARE(box->icon, QMessageBox::Critical);
    QCOMPARE(box->buttons, QMessageBox::Ok);
    QCOMPARE(t.window->windowTitle(), "Tintor");
}

void WindowTest::windowUsableAfterErrorReport()
{
    TintorWindow t;
    const auto box = answerMessageBox(
        [&] { CallHandler(t.window.get(), [] { throw std::runtime_error("out of order"); }); });
    QVERIFY(box);
    QCOMPARE(box->text, "out of order.");
    QVERIFY(!QApplication::activeModalWidget());
    // The window system hands activation back some time after the box closes, so this waits before
    // keys are sent.
    QTRY_COMPARE(QApplication::activeWindow(), t.window.get());
    t.bar("RScroll")->setFocus(Qt::MouseFocusReason);
    // One step from 0 to 1 must reach both the field and the hex label, which shows that handlers
    // still run after the exception.
    QTest::keyClick(t.bar("RScroll"), Qt::Key_Right);
    QCOMPARE(t.field("RDec")->text(), "1");
    QCOMPARE(t.text("BGHex"), "#010000");
}

void WindowTest::errorReportBelongsToTheWindowEvenWhenInactive()
{
    TintorWindow t;
    // Where a box centred on the window fits on the screen, and is far from the screen's centre.
    t.window->move(10, 10);
    // The x is not a number, so pressing Set later raises the error.
    TintorWindow::type(t.field("RDec"), u"x"_s);
    QWidget elsewhere;
    elsewhere.setGeometry(20, 20, 100, 60);
    elsewhere.show();
    // With another window active, a box that took the active window as its owner would be caught
    // out.
    elsewhere.activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), &elsewhere);

    const QWidget *owner = nullptr;
    QRect placed;
    bool boxIsModal = false;
    // Pressed the way an assistive technology presses it, without activating the window.
    const auto box = answerMessageBox([&] { t.find<QPushButton>("RGBSet")->click(); },
                                      [&] {
                                          // The box can be examined only while it is open, so its
                                          // owner, place and modality are copied out here and
                                          // compared afterwards.
                                          QWidget *modal = QApplication::activeModalWidget();
                                          owner = modal->parentWidget();
                                          placed = modal->geometry();
                                          boxIsModal = modal->isModal();
                                      });
    QVERIFY(box);
    QCOMPARE(owner, t.window.get());
    QVERIFY(boxIsModal);
    // An odd and an even width have no common centre pixel, so one pixel either way is allowed.
    const QPoint offset = placed.center() - t.window->geometry().center();
    QVERIFY2(qAbs(offset.x()) <= 1 && qAbs(offset.y()) <= 1,
             qPrintable(u"the box is off centre by %1, %2"_s.arg(offset.x()).arg(offset.y())));
    QTRY_COMPARE(QApplication::activeWindow(), t.window.get());
}

void WindowTest::heldBarStopsWhenTheErrorReportOpens_data()
{
    QTest::addColumn<int>("part");
    QTest::addColumn<int>("stepsOnPress");

    QTest::newRow("right arrow") << int(QStyle::SC_ScrollBarAddLine) << 1;
    // A press in the trough moves by a page, and the expected -1 means that a page is a single
    // step here.
    QTest::newRow("trough left of the thumb") << int(QStyle::SC_ScrollBarSubPage) << -1;
}

void WindowTest::heldBarStopsWhenTheErrorReportOpens()
{
    QFETCH(int, part);
    QFETCH(int, stepsOnPress);

    TintorWindow t;
    QScrollBar *bar = t.bar("GScroll");
    // Starting at 100 leaves room on both sides, so repeated steps would show instead of stopping
    // at 0 or 255.
    bar->setValue(100);
    TintorWindow::type(t.field("RDec"), u"x"_s);
    const QPoint held = partOf(bar, QStyle::SubControl(part));
    // The button goes down and is not released until near the end, which keeps the bar's repeat
    // pending while the box opens.
    QTest::mousePress(bar, Qt::LeftButton, {}, held);
    QCOMPARE(bar->value(), 100 + stepsOnPress);

    // Long enough for a held arrow or trough to repeat many times.
    int whileOpen = -1;
    const auto box = answerMessageBox([&] { t.find<QPushButton>("RGBSet")->click(); },
                                      [&] {
                                          // qWait keeps the event loop running, so a repeat timer
                                          // still alive would fire and move the bar.
                                          QTest::qWait(800);
                                          whileOpen = bar->value();
                                      });
    QVERIFY(box);
    QCOMPARE(whileOpen, 100 + stepsOnPress);
    // The button is still down, and the bar stays where it was.
    QTest::qWait(800);
    QCOMPARE(bar->value(), 100 + stepsOnPress);
    QCOMPARE(t.field("GDec")->text(), QString::number(100 + stepsOnPress));
    // Green follows the bar to 101 or 99, while red stays 0 because the failed Set did not take
    // over the x.
    QCOMPARE(BGRGB, (RGBComponents{0, 100 + stepsOnPress, 0}));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, held);
    QCOMPARE(bar->value(), 100 + stepsOnPress);

    // The next press works as ever.
    QTest::mouseClick(bar, Qt::LeftButton, {}, partOf(bar, QStyle::SC_ScrollBarAddLine));
    // One more step right: 102 after the arrow row, 100 after the trough row.
    QCOMPARE(bar->value(), 101 + stepsOnPress);
}

void WindowTest::rightToLeftDesktopLeavesTheWindowAsDescribed()
{
    QImage leftToRight;
    {
        TintorWindow t;
        // The reference picture is taken in a scope of its own, so this window is gone before the
        // direction changes.
        leftToRight = t.window->grab().toImage();
    }
    // As Qt starts with -reverse, or in a right-to-left locale.
    QApplication::setLayoutDirection(Qt::RightToLeft);
    // A failed check returns early from the test; the guard restores the direction even then, so
    // later tests are not run from right to left.
    const auto restore = qScopeGuard([] { QApplication::setLayoutDirection(Qt::LeftToRight); });
    // Set up again after the direction changed, in the order of a real start, where Qt has chosen
    // the direction before the program's own setup runs.
    InitializeApplication(*qApp);
    TintorWindow t;
    QCOMPARE(t.window->grab().toImage(), leftToRight);
    QCOMPARE(t.find<QWidget>("Content")->pos(), QPoint(0, 0));
}

void WindowTest::closingEndsTheProgramWithZero()
{
    TintorWindow t;
    // The close is queued for when the event loop starts, as exec() below blocks until the program
    // is told to end. Closing the last visible window is what ends it.
    QTimer::singleShot(0, t.window.get(), &QWidget::close);
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(!t.window->isVisible());
}

// Creates the QApplication that qApp refers to in initTestCase, then runs the tests. The .moc file
// is included because a class with Q_OBJECT is defined in this source file itself.
QTEST_MAIN(WindowTest)
#include "tst_window.moc"
