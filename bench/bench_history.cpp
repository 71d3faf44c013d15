// The cost of undo and redo: one step undone and redone with its repaint, and the memory that
// 1,000 steps of history take.

#include "application.h"
#include "benchmark.h"
#include "colormodel.h"
#include "tintor.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {
// Takes the figure from the VmRSS line that Linux keeps for the process; stol skips the blanks
// before the number and stops at the unit after it.
long residentKiB()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    // Without that file or line both readings are 0, and so is the growth printed.
    return 0;
}
} // namespace

int main(int argc, char *argv[])
{
    // Set before the QApplication is built, since its constructor loads the platform plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InitializeApplication(app);
    TTintor window;
    window.show();
    flushPaint();
    QScrollBar *bar = window.findChild<QScrollBar *>(QStringLiteral("GScroll"));
    bar->setFocus();

    // 1,000 steps, each a different color pasted.
    const long before = residentKiB();
    for (int i = 0; i < 1000; ++i) {
        // From #000001 for i = 0 to #0F32A4 for i = 999 (996,004), so the value stays within six
        // digits and none repeats.
        QApplication::clipboard()->setText(QString::asprintf("#%06X", i * 997 + 1));
        QTest::keyClick(bar, Qt::Key_V, Qt::ControlModifier);
    }
    flushPaint();
    const long after = residentKiB();

    std::vector<double> undo, redo;
    QElapsedTimer clock;
    for (int round = 0; round < 1000; ++round) {
        // Each round undoes the newest step and redoes it, so all rounds time the same step
        // instead of walking back through the history.
        clock.start();
        QTest::keyClick(bar, Qt::Key_Z, Qt::ControlModifier);
        flushPaint();
        undo.push_back(double(clock.nsecsElapsed()));
        clock.start();
        QTest::keyClick(bar, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        flushPaint();
        redo.push_back(double(clock.nsecsElapsed()));
    }
    std::printf("Undo and redo, with the repaint, over 1,000 rounds:\n");
    // The samples are nanoseconds, hence the division by 1000; of 1,000 sorted samples, median()
    // takes the one at index 500.
    std::printf("  %-34s %9.1f µs median, %9.1f µs worst\n", "one undo", median(undo) / 1000,
                *std::max_element(undo.begin(), undo.end()) / 1000);
    std::printf("  %-34s %9.1f µs median, %9.1f µs worst\n", "one redo", median(redo) / 1000,
                *std::max_element(redo.begin(), redo.end()) / 1000);
    std::printf("Resident memory taken by 1,000 steps (and the pastes that made them): %ld KiB\n",
                after - before);
    return 0;
}
