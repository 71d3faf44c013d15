#include "textcolors.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

const QString NoTextFoundMessage =
    QStringLiteral("No text found in that area: it holds one color.");
const QString NoTextColorMessage =
    QStringLiteral("No text found in that area: besides its commonest color, none covers enough "
                   "of it to be a text's.");

namespace {
RGBComponents channelsOf(QRgb code)
{
    return {qRed(code), qGreen(code), qBlue(code)};
}

std::int64_t squaredDistance(QRgb a, QRgb b)
{
    std::int64_t sum = 0;
    for (const auto &[x, y] :
         {std::pair{qRed(a), qRed(b)}, {qGreen(a), qGreen(b)}, {qBlue(a), qBlue(b)}})
        sum += std::int64_t(x - y) * (x - y);
    return sum;
}

// The colors of an image, as codes without alpha, and how many pixels each covers. Runs of one
// color along a line, long in a piece of text, are counted first; the runs are then sorted by
// code, a byte at a time, which stays quick when every pixel differs.
std::vector<std::pair<QRgb, qsizetype>> colorCounts(const QImage &area)
{
    const QImage image = area.convertToFormat(QImage::Format_RGB32);
    // A run as one number: its length above its code's 24 bits.
    std::vector<std::uint64_t> runs, sorted;
    constexpr std::uint64_t oneMore = std::uint64_t(1) << 24;
    runs.reserve(std::size_t(image.width()) * std::size_t(image.height()));
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb code = line[x] & RGB_MASK;
            if (x == 0 || (runs.back() & RGB_MASK) != code)
                runs.push_back(code);
            runs.back() += oneMore;
        }
    }
    sorted.resize(runs.size());
    for (const int shift : {0, 8, 16}) {
        std::array<std::size_t, 257> start{};
        for (const std::uint64_t run : runs)
            ++start[((run >> shift) & 0xFF) + 1];
        for (std::size_t i = 1; i < start.size(); ++i)
            start[i] += start[i - 1];
        for (const std::uint64_t run : runs)
            sorted[start[(run >> shift) & 0xFF]++] = run;
        runs.swap(sorted);
    }
    std::vector<std::pair<QRgb, qsizetype>> counts;
    for (const std::uint64_t run : runs) {
        const auto code = QRgb(run & RGB_MASK);
        if (counts.empty() || counts.back().first != code)
            counts.emplace_back(code, 0);
        counts.back().second += qsizetype(run >> 24);
    }
    return counts;
}

// Commoner first; of a tie, the smaller code.
bool commoner(const std::pair<QRgb, qsizetype> &a, const std::pair<QRgb, qsizetype> &b)
{
    return a.second != b.second ? a.second > b.second : a.first < b.first;
}
} // namespace

TextReading ReadTextIn(const QImage &area)
{
    const auto counts = colorCounts(area);
    if (counts.size() <= 1)
        return {std::nullopt, NoTextFoundMessage};
    const auto background = *std::min_element(counts.begin(), counts.end(), commoner);
    const qsizetype others = area.width() * qsizetype(area.height()) - background.second;

    std::vector<std::pair<QRgb, qsizetype>> candidates;
    for (const auto &color : counts)
        if (color.first != background.first && color.second >= 3 && color.second * 500 >= others)
            candidates.push_back(color);
    if (candidates.empty())
        return {std::nullopt, NoTextColorMessage};

    // The farthest from the background; of a tie, the commoner, then the smaller code.
    const auto text =
        *std::min_element(candidates.begin(), candidates.end(), [&](const auto &a, const auto &b) {
            const std::int64_t da = squaredDistance(a.first, background.first),
                               db = squaredDistance(b.first, background.first);
            return da != db ? da > db : commoner(a, b);
        });
    return {TextOnBackground{channelsOf(text.first), channelsOf(background.first)}, {}};
}

std::optional<TextOnBackground> FindTextOnBackground(const QImage &area)
{
    return ReadTextIn(area).pair;
}
