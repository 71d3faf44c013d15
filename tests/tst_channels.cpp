/*
 * Moves the channel bars of a live window and checks that a move arrives in the stored color, the
 * hex code, the number field and the painted swatch alike. Each test, and each data row, builds
 * its own TintorWindow, which calls InitializeColorModel() first: BGRGB and FGRGB are global, and
 * the tests count on a black background, white text and the bars editing the background. Bars are
 * moved by setValue(), by clicks and keys, or by a drag.
 */
#include "tintortest.h"

using namespace Qt::StringLiterals;

class ChannelsTest : public QObject
{
    Q_OBJECT

private slots:
    void movingABarEditsTheBackground();
    void movingABarEditsTheTextColor();
    void webSafePositionsGiveTheSixLevels();
    void userActionsMoveOnePositionAtATime_data();
    void userActionsMoveOnePositionAtATime();
    void draggingRunsOnceForEachNewPosition();
    void newColorsReachTheScreen();
};

void ChannelsTest::movingABarEditsTheBackground()
{
    TintorWindow t;
    t.bar("RScroll")->setValue(255);

    QCOMPARE(BGRGB, (RGBComponents{255, 0, 0}));
    QCOMPARE(t.text("BGHex"), "#FF0000");
    QCOMPARE(t.swatchFill(), QColor(255, 0, 0));
    QCOMPARE(t.field("RDec")->text(), "255");
    // The text color and the other channels are left alone.
    QCOMPARE(FGRGB, (RGBComponents{255, 255, 255}));
    QCOMPARE(t.text("FGHex"), "#FFFFFF");
    QVERIFY(t.sampleWordDrawnIn(Qt::white));
    QCOMPARE(t.field("GDec")->text(), "0");
    QCOMPARE(t.field("BDec")->text(), "0");

    // A second bar must add to the color, not start over: red stays at 255, and 10 is 0A in the
    // code.
    t.bar("BScroll")->setValue(10);
    QCOMPARE(t.text("BGHex"), "#FF000A");
    QCOMPARE(t.swatchFill(), QColor(255, 0, 10));
    QCOMPARE(t.field("BDec")->text(), "10");
    QCOMPARE(t.field("RDec")->text(), "255");
}

void ChannelsTest::movingABarEditsTheTextColor()
{
    TintorWindow t;
    QTest::mouseClick(t.radio("FGCheck"), Qt::LeftButton);
    t.bar("GScroll")->setValue(128);

    QCOMPARE(FGRGB, (RGBComponents{255, 128, 255}));
    QCOMPARE(t.text("FGHex"), "#FF80FF");
    QVERIFY(t.sampleWordDrawnIn(QColor(255, 128, 255)));
    QCOMPARE(t.field("GDec")->text(), "128");
    QCOMPARE(BGRGB, (RGBComponents{0, 0, 0}));
    QCOMPARE(t.text("BGHex"), "#000000");
    QCOMPARE(t.swatchFill(), QColor(Qt::black));
}

void ChannelsTest::webSafePositionsGiveTheSixLevels()
{
    TintorWindow t;
    QTest::mouseClick(t.find<QCheckBox>("WSColor"), Qt::LeftButton);
    // In this mode the bar counts levels, not values: position 5 times 51 is 255.
    QCOMPARE(t.bar("BScroll")->maximum(), 5);

    const Component levels[] = {0, 51, 102, 153, 204, 255};
    const char *pairs[] = {"00", "33", "66", "99", "CC", "FF"};
    // Starts away from 0, where the bar already stands, and never repeats a position: setting a
    // bar to its own value emits no change.
    for (int position : {3, 5, 1, 4, 2, 0}) {
        t.bar("BScroll")->setValue(position);
        QCOMPARE(BGRGB[2], levels[position]);
        QCOMPARE(t.field("BDec")->text(), QString::number(levels[position]));
        QCOMPARE(t.text("BGHex"), u"#0000"_s + QLatin1String(pairs[position]));
        QCOMPARE(t.swatchFill(), QColor(0, 0, levels[position]));
    }
}

void ChannelsTest::userActionsMoveOnePositionAtATime_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("end");

    QTest::newRow("right arrow") << 7 << u"right arrow"_s << 8;
    QTest::newRow("left arrow") << 7 << u"left arrow"_s << 6;
    QTest::newRow("left arrow at the start") << 0 << u"left arrow"_s << 0;
    QTest::newRow("right arrow at the end") << 255 << u"right arrow"_s << 255;
    // A click in the trough moves a bar by its page step, so these two rows hold only while that
    // step is 1.
    QTest::newRow("trough right of the thumb") << 7 << u"right trough"_s << 8;
    QTest::newRow("trough left of the thumb") << 200 << u"left trough"_s << 199;
    QTest::newRow("Right key") << 7 << u"Right"_s << 8;
    QTest::newRow("Left key") << 7 << u"Left"_s << 6;
    QTest::newRow("Left key at the start") << 0 << u"Left"_s << 0;
    QTest::newRow("Home key") << 7 << u"Home"_s << 0;
    QTest::newRow("End key") << 7 << u"End"_s << 255;
    QTest::newRow("End key at the end") << 255 << u"End"_s << 255;
}

void ChannelsTest::userActionsMoveOnePositionAtATime()
{
    QFETCH(int, start);
    QFETCH(QString, action);
    QFETCH(int, end);

    TintorWindow t;
    QScrollBar *bar = t.bar("GScroll");
    bar->setValue(start);
    // Made after the start position is set, so that this change is not counted.
    QSignalSpy changes(bar, &QScrollBar::valueChanged);

    const std::map<QString, QStyle::SubControl> parts = {
        {u"right arrow"_s, QStyle::SC_ScrollBarAddLine},
        {u"left arrow"_s, QStyle::SC_ScrollBarSubLine},
        {u"right trough"_s, QStyle::SC_ScrollBarAddPage},
        {u"left trough"_s, QStyle::SC_ScrollBarSubPage}};
    const std::map<QString, Qt::Key> keys = {{u"Right"_s, Qt::Key_Right},
                                             {u"Left"_s, Qt::Key_Left},
                                             {u"Home"_s, Qt::Key_Home},
                                             {u"End"_s, Qt::Key_End}};
    if (parts.contains(action)) {
        QTest::mouseClick(bar, Qt::LeftButton, {}, partOf(bar, parts.at(action)));
    } else {
        // Clicking the middle of the thumb gives the bar the focus without moving it; the count
        // below would show a move.
        QTest::mouseClick(bar, Qt::LeftButton, {}, partOf(bar, QStyle::SC_ScrollBarSlider));
        QCOMPARE(QApplication::focusWidget(), bar);
        QTest::keyClick(bar, keys.at(action));
    }

    QCOMPARE(bar->value(), end);
    // One change even for End, which goes from 7 to 255 in a single jump; a bar already at its
    // limit must stay silent.
    QCOMPARE(changes.count(), start == end ? 0 : 1);
    QCOMPARE(BGRGB[1], end);
    QCOMPARE(t.field("GDec")->text(), QString::number(end));
    QCOMPARE(t.text("BGHex"), RGBToHexText(0, end, 0));
}

void ChannelsTest::draggingRunsOnceForEachNewPosition()
{
    TintorWindow t;
    QScrollBar *bar = t.bar("RScroll");
    QSignalSpy changes(bar, &QScrollBar::valueChanged);
    QStringList hexTexts;
    // Qt calls receivers in the order of connecting, so this one runs after those connected while
    // the window was built and reads texts already updated.
    connect(bar, &QScrollBar::valueChanged, this,
            [&] { hexTexts << t.text("BGHex") + "/" + t.field("RDec")->text(); });

    QPoint at = partOf(bar, QStyle::SC_ScrollBarSlider);
    QTest::mousePress(bar, Qt::LeftButton, {}, at);
    // Goes on until the pointer is at least 10 pixels past the bar's right edge, so that the thumb
    // is pushed against its end.
    while (at.x() < bar->width() + 10) {
        at.rx() += 3;
        QTest::mouseMove(bar, at);
    }
    QTest::mouseRelease(bar, Qt::LeftButton, {}, at);

    QCOMPARE(bar->value(), 255);
    QCOMPARE(t.field("RDec")->text(), "255");
    QCOMPARE(t.text("BGHex"), "#FF0000");
    QCOMPARE(t.swatchFill(), QColor(255, 0, 0));
    // Each event saw its own new position, already shown; none repeated, none after the drop.
    QVERIFY(changes.count() > 10);
    QCOMPARE(hexTexts.size(), changes.count());
    for (qsizetype i = 0; i < changes.count(); ++i) {
        // The first argument of valueChanged is the new position, say 128, for which the text must
        // be #800000/128.
        const int position = changes[i][0].toInt();
        QCOMPARE(hexTexts[i], RGBToHexText(position, 0, 0) + "/" + QString::number(position));
        if (i > 0)
            QVERIFY(position > changes[i - 1][0].toInt());
    }
}

// What the window system shows, rather than what a fresh grab would paint: a control that forgot to
// ask for a repaint still shows its old color there. On a scaled display Qt 6.4's offscreen grab
// keeps only the window's size in device pixels, so the points read lie near its top left.
static QColor shownAt(const QWidget *control, QPoint point)
{
    const QWidget *window = control->window();
    const QImage shown = window->screen()->grabWindow(window->winId()).toImage();
    const qreal ratio = shown.devicePixelRatio();
    // Goes from the control's pixels to the window's and then to the image's: at a ratio of 2,
    // window point (8, 120) is read at (17, 241).
    const QPointF at = (QPointF(control->mapTo(window, point)) + QPointF(0.5, 0.5)) * ratio;
    return shown.pixelColor(at.toPoint());
}

void ChannelsTest::newColorsReachTheScreen()
{
    TintorWindow t;
    const QWidget *swatch = t.find<QWidget>("BColor");
    // Painting happens later, in the event loop, so the comparison is repeated until the color
    // arrives or the time runs out.
    QTRY_COMPARE(shownAt(swatch, {8, 120}), QColor(Qt::black));
    t.bar("BScroll")->setValue(200);
    QTRY_COMPARE(shownAt(swatch, {8, 120}), QColor(0, 0, 200));
    // Entering web-safe mode is expected to bring black here, not 204, the level nearest to 200.
    QTest::mouseClick(t.find<QCheckBox>("WSColor"), Qt::LeftButton);
    QTRY_COMPARE(shownAt(swatch, {8, 120}), QColor(Qt::black));
}

QTEST_MAIN(ChannelsTest)
#include "tst_channels.moc"
