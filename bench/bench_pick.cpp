// The cost of one pointer move while picking a color from the screen on X11: the pixel under the
// pointer read from the X server, the chosen color changed, and the window repainted. The pointer
// goes back and forth over a band of 256 colors in another window. Then the same while checking a
// text with the button held: the piece marked so far, up to 1000 x 200 pixels of a paragraph, read
// from the X server and handed to the reading beside the window. And how long after a move the
// window shows the text and background found in the piece it marked, where the paragraph's text
// changes color from one move to the next. Needs an X display.

#include "application.h"
#include "benchmark.h"
#include "colormodel.h"
#include "screenpicker.h"
#include "tintor.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>

#include <cstdio>
#include <optional>
#include <vector>

namespace {
class Band : public QWidget
{
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        for (int x = 0; x < width(); ++x)
            painter.fillRect(x, 0, 1, height(), QColor(x % 256, (x * 7) % 256, 255 - x % 256));
    }
};

class Paragraph : public QWidget
{
public:
    QColor text{0x39, 0x73, 0xE6};

private:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0xFF, 0xF8, 0xE1));
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPixelSize(16);
        painter.setFont(font);
        painter.setPen(text);
        painter.drawText(rect(), Qt::TextWordWrap,
                         QStringLiteral("Pack my box with five dozen liquor jugs. ").repeated(40));
    }
};

void report(const char *what, std::vector<double> microseconds, double medianGoal)
{
    std::printf("%s\n", what);
    std::printf("  median %8.1f us   (goal: under %.0f us)\n", median(microseconds), medianGoal);
    std::printf("  worst  %8.1f us   (goal: under one frame, 16000 us)\n",
                *std::max_element(microseconds.begin(), microseconds.end()));
}
} // namespace

int main(int argc, char *argv[])
{
    // The window's own pick, not the desktop portal's.
    qunsetenv("WAYLAND_DISPLAY");
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    InitializeApplication(app);

    Band band;
    band.setWindowFlag(Qt::X11BypassWindowManagerHint);
    band.setGeometry(20, 20, 256, 40);
    band.show();
    Paragraph paragraph;
    paragraph.setWindowFlag(Qt::X11BypassWindowManagerHint);
    // 1000 x 200 device pixels, below the window at every scale, down to the screen's edge.
    const qreal scale = app.devicePixelRatio();
    paragraph.setGeometry(QRect(QPoint(20, 800) / scale, QSize(1000, 200) / scale));
    paragraph.show();
    TTintor tintor;
    tintor.show();
    if (!QTest::qWaitForWindowExposed(&band) || !QTest::qWaitForWindowExposed(&paragraph) ||
        !QTest::qWaitForWindowExposed(&tintor)) {
        std::fprintf(stderr, "the windows were never shown\n");
        return 1;
    }
    tintor.activateWindow();
    flushPaint();
    QTest::keyClick(&tintor, Qt::Key_P, Qt::ControlModifier);

    constexpr int moves = 1000;
    std::vector<double> microseconds;
    microseconds.reserve(moves);
    std::vector<double> handling;
    QElapsedTimer timer;
    for (int i = 0; i < moves; ++i) {
        const int x = i % 512 < 256 ? i % 256 : 255 - i % 256;
        const QPointF global = band.mapToGlobal(QPointF(x + 0.5, 20));
        QMouseEvent move(QEvent::MouseMove, tintor.mapFromGlobal(global), global, Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        timer.start();
        QApplication::sendEvent(tintor.windowHandle(), &move);
        const double handled = double(timer.nsecsElapsed()) / 1000;
        flushPaint();
        microseconds.push_back(double(timer.nsecsElapsed()) / 1000);
        handling.push_back(handled);
    }
    const QString red = tintor.findChild<QLineEdit *>(QStringLiteral("RDec"))->text();
    QTest::keyClick(&tintor, Qt::Key_Escape);

    const double worst = *std::max_element(microseconds.begin(), microseconds.end());
    std::printf("One pointer move while picking, pixel read and change shown, at scale %s "
                "(%d moves; red last showed %s):\n",
                qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR")
                    ? "1"
                    : qgetenv("QT_SCALE_FACTOR").constData(),
                moves, qPrintable(red));
    std::printf("  median %8.1f us   (goal: under 1000 us)\n", median(microseconds));
    std::printf("  worst  %8.1f us   (goal: under one frame, 16000 us)\n", worst);
    std::printf("  median %8.1f us   of it before painting: the pixel read and the change made\n",
                median(handling));

    // A text check: the button goes down at the paragraph's corner, and the pointer draws the
    // piece out to the whole paragraph, and back.
    QTest::keyClick(&tintor, Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    const auto send = [&](QEvent::Type type, QPointF local, Qt::MouseButtons buttons) {
        const QPointF global = paragraph.mapToGlobal(local);
        QMouseEvent event(type, tintor.mapFromGlobal(global), global,
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(tintor.windowHandle(), &event);
    };
    send(QEvent::MouseButtonPress, QPointF(0.5, 0.5), Qt::LeftButton);
    constexpr int drags = 200;
    std::vector<double> dragging;
    for (int i = 0; i < drags; ++i) {
        const double along = double(i % 100 < 50 ? i % 100 + 1 : 100 - i % 100) / 50;
        timer.start();
        send(QEvent::MouseMove,
             QPointF((paragraph.width() - 0.5) * along, (paragraph.height() - 0.5) * along),
             Qt::LeftButton);
        flushPaint();
        dragging.push_back(double(timer.nsecsElapsed()) / 1000);
    }
    send(QEvent::MouseButtonRelease, QPointF(paragraph.width() - 0.5, paragraph.height() - 0.5),
         Qt::NoButton);
    flushPaint();
    report("One pointer move while checking a text, the piece read from the screen and handed on "
           "(200 moves, up to 1000 x 200 pixels):",
           dragging, 16000);
    std::printf("  found %s on %s\n",
                qPrintable(tintor.findChild<QLabel *>(QStringLiteral("FGHex"))->text()),
                qPrintable(tintor.findChild<QLabel *>(QStringLiteral("BGHex"))->text()));

    // From a move to the colors of its piece shown: the text turns another color before each move,
    // so that each reading shows a new pair.
    // The picks before, ended, go first.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTest::keyClick(&tintor, Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    const auto pickers = tintor.findChildren<ScreenPicker *>();
    ScreenPicker *picker = pickers.size() == 1 ? pickers.front() : nullptr;
    if (!picker) {
        std::fprintf(stderr, "no pick under way\n");
        return 1;
    }
    std::optional<TextOnBackground> shown;
    QObject::connect(picker, &ScreenPicker::followingPair,
                     [&](const TextOnBackground &pair) { shown = pair; });
    send(QEvent::MouseButtonPress, QPointF(0.5, 0.5), Qt::LeftButton);
    constexpr int readings = 50;
    std::vector<double> showing;
    int missed = 0;
    for (int i = 0; i < readings; ++i) {
        const double along = double(i % 10 + 1) / 10;
        paragraph.text = i % 2 ? QColor(0x39, 0x73, 0xE6) : QColor(0x1A, 0x5C, 0x2E);
        paragraph.repaint();
        flushPaint();
        shown.reset();
        timer.start();
        send(QEvent::MouseMove,
             QPointF((paragraph.width() - 0.5) * along, (paragraph.height() - 0.5) * along),
             Qt::LeftButton);
        const RGBComponents wanted{paragraph.text.red(), paragraph.text.green(),
                                   paragraph.text.blue()};
        while ((!shown || shown->text != wanted) && timer.elapsed() < 2000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        flushPaint();
        if (shown && shown->text == wanted)
            showing.push_back(double(timer.nsecsElapsed()) / 1000);
        else
            ++missed;
    }
    QTest::keyClick(&tintor, Qt::Key_Escape);
    if (!showing.empty()) {
        std::printf("From a move to its piece's text and background shown (%d moves, up to 1000 x "
                    "200 pixels, %d never shown):\n",
                    readings, missed);
        std::printf("  median %8.1f us\n", median(showing));
        std::printf("  worst  %8.1f us\n", *std::max_element(showing.begin(), showing.end()));
    }
    QApplication::closeAllWindows();
    return 0;
}
