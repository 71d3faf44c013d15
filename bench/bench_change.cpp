// The cost of one color change: a bar's change handling alone, and with the repaint of everything
// it dirtied, beside the same color changes applied to Qt's own color dialog; and the cost of F7,
// which paints the preview as the next vision sees it.
//
//   bench_change                     timings, interleaved rounds, medians and ratios
//   bench_change --callgrind WHICH   one sweep with repaint under callgrind's counter, where
//                                    WHICH is tintor or peer

#include "application.h"
#include "benchmark.h"
#include "colormodel.h"
#include "tintor.h"

#include <QApplication>
#include <QColorDialog>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QShortcut>

#ifdef HAVE_CALLGRIND
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_TOGGLE_COLLECT
#endif

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

namespace {
// A drag from one end of the red bar to the other and back: 510 color changes.
std::vector<int> sweep()
{
    std::vector<int> values;
    for (int v = 1; v <= 255; ++v)
        values.push_back(v);
    for (int v = 254; v >= 0; --v)
        values.push_back(v);
    return values;
}
} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InitializeApplication(app);

    TTintor tintor;
    tintor.show();
    auto *red = tintor.findChild<QScrollBar *>(QStringLiteral("RScroll"));
    QColorDialog peer;
    peer.setOption(QColorDialog::DontUseNativeDialog);
    peer.show();
    flushPaint();

    const std::vector<int> values = sweep();
    const std::function<void()> changeOnly = [&] {
        for (int v : values)
            red->setValue(v);
    };
    const std::function<void()> changeAndPaint = [&] {
        for (int v : values) {
            red->setValue(v);
            flushPaint();
        }
    };
    const std::function<void()> peerChangeAndPaint = [&] {
        for (int v : values) {
            peer.setCurrentColor(QColor(v, 0, 0));
            flushPaint();
        }
    };

    QShortcut *f7 = nullptr;
    for (QShortcut *shortcut : tintor.findChildren<QShortcut *>())
        if (shortcut->key() == QKeySequence(Qt::Key_F7))
            f7 = shortcut;
    // Five presses go round every vision and back to typical vision, as often as the sweep
    // changes a color.
    const std::function<void()> visionAndPaint = [&] {
        for (std::size_t i = 0; i < values.size(); ++i) {
            emit f7->activated();
            flushPaint();
        }
    };

    if (argc == 3 && std::strcmp(argv[1], "--callgrind") == 0) {
        const bool isPeer = std::strcmp(argv[2], "peer") == 0;
        const auto &run = isPeer ? peerChangeAndPaint : changeAndPaint;
        run(); // Warm caches and lazily built state first.
        CALLGRIND_TOGGLE_COLLECT;
        run();
        CALLGRIND_TOGGLE_COLLECT;
        std::printf("changes %zu\n", values.size());
        return 0;
    }

    const std::vector<std::pair<const char *, const std::function<void()> *>> measures = {
        {"Tintor, change handling only", &changeOnly},
        {"Tintor, change and repaint", &changeAndPaint},
        {"QColorDialog, change and repaint", &peerChangeAndPaint},
        {"Tintor, F7 and repaint", &visionAndPaint}};
    std::vector<std::vector<double>> samples(measures.size());
    for (const auto &measure : measures)
        (*measure.second)();
    constexpr int rounds = 15;
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t i = 0; i < measures.size(); ++i) {
            QElapsedTimer clock;
            clock.start();
            (*measures[i].second)();
            samples[i].push_back(double(clock.nsecsElapsed()) / double(values.size()));
        }
    }

    std::printf("Per color change, median of %d interleaved rounds of %zu changes:\n", rounds,
                values.size());
    std::vector<double> medians;
    for (std::size_t i = 0; i < measures.size(); ++i) {
        medians.push_back(median(samples[i]));
        std::printf("  %-34s %9.1f us\n", measures[i].first, medians.back() / 1000.0);
    }
    std::printf("Ratio Tintor / QColorDialog, change and repaint: %.2f (goal: at most 0.50)\n",
                medians[1] / medians[2]);
    std::printf("F7 and repaint: %.1f us, %.2f%% of a frame at 60 Hz\n", medians[3] / 1000.0,
                medians[3] / 1e9 * 60 * 100);
    return 0;
}
