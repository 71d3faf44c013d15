// The cost of one pointer move while picking a color from the screen on X11: the pixel under the
// pointer read from the X server, the chosen color changed, and the window repainted. The pointer
// goes back and forth over a band of 256 colors in another window. Needs an X display.

#include "application.h"
#include "benchmark.h"
#include "colormodel.h"
#include "tintor.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>

#include <cstdio>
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
    TTintor tintor;
    tintor.show();
    if (!QTest::qWaitForWindowExposed(&band) || !QTest::qWaitForWindowExposed(&tintor)) {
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
    return 0;
}
