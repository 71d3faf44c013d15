#pragma once

// What the window benchmarks share.

#include <QCoreApplication>

#include <algorithm>
#include <vector>

// Delivers the posted update requests and paints, as the event loop does between two events.
inline void flushPaint()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// The median of timed rounds.
inline double median(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}
