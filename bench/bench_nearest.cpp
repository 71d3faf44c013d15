// The time to find the nearest passing color: random pairs of colors, each at the three levels,
// over all colors and over the web-safe ones. Prints the median and the worst time of each mode;
// the worst should stay under one frame at 60 Hz.

#include "passingcolor.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

int main()
{
    constexpr int pairs = 1000;
    std::mt19937 random(20261215);
    std::uniform_int_distribution<int> channel(0, 255);
    const auto randomColor = [&] {
        return RGBComponents{channel(random), channel(random), channel(random)};
    };
    std::vector<std::pair<RGBComponents, RGBComponents>> colors;
    for (int i = 0; i < pairs; ++i)
        colors.emplace_back(randomColor(), randomColor());

    std::printf("Nearest passing color, %d random pairs x 3 levels:\n", pairs);
    for (bool webSafe : {false, true}) {
        std::vector<double> times;
        int found = 0;
        for (const auto &[chosen, other] : colors) {
            for (ContrastLevel level : {Level3, Level4_5, Level7}) {
                QElapsedTimer clock;
                clock.start();
                found += NearestPassingColor(chosen, other, level, webSafe).has_value();
                times.push_back(double(clock.nsecsElapsed()) / 1e6);
            }
        }
        std::sort(times.begin(), times.end());
        std::printf("  %-12s median %7.3f ms, worst %7.3f ms (goal: under 16 ms); %d of %zu "
                    "reachable\n",
                    webSafe ? "web-safe" : "all colors", times[times.size() / 2], times.back(),
                    found, times.size());
    }
}
