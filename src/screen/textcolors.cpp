#include "textcolors.h"

#include "contrast.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <numeric>
#include <unordered_map>
#include <vector>

const QString NoTextFoundMessage =
    QStringLiteral("No text found in that area: it holds one color.");
const QString NoTextColorMessage =
    QStringLiteral("No text found in that area: besides its commonest color, none covers enough "
                   "of it to be a text's.");
const QString NoStrokesMessage =
    QStringLiteral("No text found in that area: none of its colors forms strokes on a background.");

namespace {
// Neighbours this close in every channel belong to one surface: a gradient's steps, a photo's
// grain, a screen's dithering.
constexpr int Alike = 6;
// Distances in thirds of a pixel, along a row or a column and across a corner.
constexpr int Straight = 3, Corner = 4;
constexpr int Far = 1 << 29;
// A surface is at least five pixels across somewhere: two pixels from its edge.
constexpr int SurfaceDepth = 2 * Straight;
// Next to a stroke: from one pixel to a little over two pixels out.
constexpr int EdgeFrom = Straight, EdgeTo = 7;
// A blend next to a stroke stands for the surface nearest to it, this close.
constexpr int SurfaceReach = 6 * Straight;
// Where a piece holds several texts, a blend belongs to one whose own pixels lie this close.
constexpr int NearText = 3 * Straight;
// A text with this many pixels of its own color holds it along its strokes.
constexpr qsizetype DenseText = 64;
// The tallest letters' height, a capital's, an ascender's or a descender's, as a share of the
// font's size: about 0.72 in Arial and Liberation Sans, 0.76 to 0.80 in DejaVu Sans. The largest
// makes a size read too small rather than too large, which asks for more contrast, never less.
constexpr double CapHeight = 0.8;
// Strokes at least this share of the font's size wide are bold.
constexpr double BoldStroke = 0.115;
// Strokes narrower than this, in device pixels, may hold no pixel of the text's own color.
constexpr double ThinStroke = 1.1;
constexpr int MostTexts = 32;
constexpr std::size_t MostCandidates = 256;

inline int channelGap(QRgb a, QRgb b)
{
    const int red = std::abs(qRed(a) - qRed(b)), green = std::abs(qGreen(a) - qGreen(b)),
              blue = std::abs(qBlue(a) - qBlue(b));
    return std::max(red, std::max(green, blue));
}

int squaredDistance(QRgb a, QRgb b)
{
    const int r = qRed(a) - qRed(b), g = qGreen(a) - qGreen(b), bl = qBlue(a) - qBlue(b);
    return r * r + g * g + bl * bl;
}

bool channelBetween(int c, int a, int b, int slack)
{
    return c >= std::min(a, b) - slack && c <= std::max(a, b) + slack;
}

// How far c lies from b towards a, times the squared distance from b to a: c - b along a - b.
int alongOf(QRgb c, QRgb a, QRgb b)
{
    return (qRed(c) - qRed(b)) * (qRed(a) - qRed(b)) +
           (qGreen(c) - qGreen(b)) * (qGreen(a) - qGreen(b)) +
           (qBlue(c) - qBlue(b)) * (qBlue(a) - qBlue(b));
}

// Each channel of c lies between those of a and b: a blend of the two.
bool between(QRgb c, QRgb a, QRgb b, int slack)
{
    return channelBetween(qRed(c), qRed(a), qRed(b), slack) &&
           channelBetween(qGreen(c), qGreen(a), qGreen(b), slack) &&
           channelBetween(qBlue(c), qBlue(a), qBlue(b), slack);
}

RGBComponents channelsOf(QRgb code)
{
    return {qRed(code), qGreen(code), qBlue(code)};
}

std::size_t hashOf(QRgb code)
{
    return (code * 2654435761u) >> 20;
}

// Which of a few different colors a pixel holds, or -1: found in one step for most pixels.
class ColorIndex
{
public:
    template <typename Colored>
    explicit ColorIndex(const std::vector<Colored> &colored)
    {
        m_slot.fill(None);
        for (const Colored &c : colored) {
            int &at = m_slot[hashOf(c.code)];
            at = at == None ? int(m_codes.size()) : Several;
            m_codes.push_back(c.code);
        }
    }
    int operator()(QRgb code) const
    {
        const int at = m_slot[hashOf(code)];
        if (at >= 0)
            return m_codes[at] == code ? at : -1;
        if (at == None)
            return -1;
        const auto found = std::find(m_codes.begin(), m_codes.end(), code);
        return found == m_codes.end() ? -1 : int(found - m_codes.begin());
    }

private:
    static constexpr int None = -1, Several = -2;
    std::array<int, 4096> m_slot;
    std::vector<QRgb> m_codes;
};

struct Run
{
    int start, end, row;
    // Runs join only where they have the same.
    int label = 0;
};

// The buffers of a reading, kept for the next one: a pointer moving over the screen reads again
// and again.
struct Buffers
{
    std::vector<QRgb> codes;
    std::vector<std::uint8_t> flat;
    std::vector<int> parent, runParent, pageParent, coreParent, cluster, clusterAt, nearestText,
        region, depth, surfaceDistance, nearestSurface, inkDistance, inkOf;
    std::vector<float> coverage, across, down;
    std::vector<QRgb> blurred, behind;
    std::vector<std::uint32_t> gap;
    std::vector<std::uint64_t> sums;
    std::vector<std::uint8_t> page, onSurface;
    std::vector<std::int8_t> flatAt;
    std::vector<int> under, lying;
    std::vector<std::uint64_t> keys, sorted;
    std::vector<Run> offSurface, inkedRuns, inkRuns, pageRuns, coreRuns;
};

Buffers &buffers()
{
    thread_local Buffers kept;
    return kept;
}

int findRoot(std::vector<int> &parent, int i)
{
    while (parent[i] != i)
        i = parent[i] = parent[parent[i]];
    return i;
}

// The smaller index stays the root, so that a scan meets each root before the rest of its set.
void unite(std::vector<int> &parent, int a, int b)
{
    a = findRoot(parent, a);
    b = findRoot(parent, b);
    if (a != b)
        parent[std::max(a, b)] = std::min(a, b);
}

// One row's pixels from `from` to `to` in a chamfer pass, where those on either side are sources:
// first the steps from the row passed before, which run across the row at once, then the step
// along the row from the side the pass comes from. A pixel keeps its own distance, then the one
// straight across, then the corners, then the one along the row, whichever is first to be
// shorter, as a pass that takes each pixel's four steps in turn would.
template <bool carry, int along>
void spreadRow(int width, int from, int to, int *row, int *rowCarried, const int *passed,
               const int *passedCarried, int *own)
{
    // At either end of the row, where one corner lies past the edge.
    const auto atEnd = [&](int x, int first, int second) {
        int best = row[x], carried = carry ? rowCarried[x] : 0;
        const auto step = [&](int j, int cost) {
            const int reached = passed[j] + cost;
            const bool shorter = reached < best;
            best = shorter ? reached : best;
            if constexpr (carry)
                carried = shorter ? passedCarried[j] : carried;
        };
        step(x, Straight);
        if (first >= 0 && first < width)
            step(first, Corner);
        if (second >= 0 && second < width)
            step(second, Corner);
        own[x] = row[x];
        row[x] = best;
        if constexpr (carry)
            rowCarried[x] = carried;
    };
    if (passed) {
        int begin = from, end = to;
        if (begin == 0)
            atEnd(begin++, -along, along);
        if (end == width && end > begin)
            atEnd(--end, width - 1 - along, width - 1 + along);
        // All loads first, so that the loop runs on several pixels at once.
        for (int x = begin; x < end; ++x) {
            const int kept = row[x], straight = passed[x] + Straight,
                      firstCorner = passed[x - along] + Corner,
                      secondCorner = passed[x + along] + Corner;
            int best = kept;
            if constexpr (carry) {
                const int fromOwn = rowCarried[x], fromStraight = passedCarried[x],
                          fromFirst = passedCarried[x - along],
                          fromSecond = passedCarried[x + along];
                int carried = fromOwn;
                carried = straight < best ? fromStraight : carried;
                best = straight < best ? straight : best;
                carried = firstCorner < best ? fromFirst : carried;
                best = firstCorner < best ? firstCorner : best;
                carried = secondCorner < best ? fromSecond : carried;
                best = secondCorner < best ? secondCorner : best;
                rowCarried[x] = carried;
            } else {
                best = std::min({best, straight, firstCorner, secondCorner});
            }
            own[x] = kept;
            row[x] = best;
        }
    } else {
        std::copy(row + from, row + to, own + from);
    }
    // The distance just reached stays at hand for the next pixel: from the source before the
    // pixels, or from the first of them at the row's end.
    const bool atRowEnd = along > 0 ? from == 0 : to == width;
    const int first = along > 0 ? from : to - 1, last = along > 0 ? to - 1 : from;
    int previous = atRowEnd ? row[first] : row[first - along];
    for (int x = atRowEnd ? first + along : first; along > 0 ? x <= last : x >= last; x += along) {
        const int reached = previous + Straight;
        previous = row[x];
        if (reached <= previous && reached < own[x]) {
            previous = row[x] = reached;
            if constexpr (carry)
                rowCarried[x] = rowCarried[x - along];
        }
    }
}

// The distance from each pixel to the nearest source, those whose distance is 0, and what the
// source carries: two passes of a chamfer distance. Where the pixels that are no source are
// known run by run, only those are passed over: a source never changes.
template <bool carry>
void spreadFrom(int width, int height, int *distance, int *carried, const std::vector<Run> *runs)
{
    thread_local std::vector<int> own;
    own.resize(std::size_t(width));
    const auto rowAt = [&](int y) { return distance + std::ptrdiff_t(y) * width; };
    const auto carriedAt = [&](int y) {
        return carry ? carried + std::ptrdiff_t(y) * width : nullptr;
    };
    const auto forward = [&](int y, int from, int to) {
        spreadRow<carry, 1>(width, from, to, rowAt(y), carriedAt(y), y > 0 ? rowAt(y - 1) : nullptr,
                            y > 0 ? carriedAt(y - 1) : nullptr, own.data());
    };
    const auto backward = [&](int y, int from, int to) {
        spreadRow<carry, -1>(width, from, to, rowAt(y), carriedAt(y),
                             y + 1 < height ? rowAt(y + 1) : nullptr,
                             y + 1 < height ? carriedAt(y + 1) : nullptr, own.data());
    };
    if (runs) {
        for (const Run &run : *runs)
            forward(run.row, run.start, run.end);
        for (auto run = runs->rbegin(); run != runs->rend(); ++run)
            backward(run->row, run->start, run->end);
        return;
    }
    for (int y = 0; y < height; ++y)
        forward(y, 0, width);
    for (int y = height - 1; y >= 0; --y)
        backward(y, 0, width);
}

void spread(int width, int height, std::vector<int> &distance, std::vector<int> &carried,
            const std::vector<Run> *runs = nullptr)
{
    spreadFrom<true>(width, height, distance.data(), carried.data(), runs);
}

void spread(int width, int height, std::vector<int> &distance, const std::vector<Run> *runs)
{
    spreadFrom<false>(width, height, distance.data(), nullptr, runs);
}

// The distance from each pixel to the nearest source as spread() finds it where it is at most
// limit, and Far beyond. So near, the shortest path is straight: a source d pixels along a row and
// e across costs Straight * max(d, e) + (Corner - Straight) * min(d, e), so the nearest source
// along each of a few rows is all that counts. Each step reads many pixels at once.
void spreadNear(int width, int height, std::vector<int> &distance, int limit)
{
    static_assert(Straight == 3 && Corner == 4);
    const int reach = limit / Straight, none = reach + 1;
    const std::ptrdiff_t padded = width + 2 * reach;
    thread_local std::vector<std::uint8_t> source, along, row;
    source.assign(padded * height, 0);
    along.resize(distance.size());
    row.resize(std::size_t(width));
    for (int y = 0; y < height; ++y) {
        const int *from = distance.data() + std::ptrdiff_t(y) * width;
        std::uint8_t *to = source.data() + y * padded + reach;
        // A source's byte is all ones, so that a mask picks its distance.
        for (int x = 0; x < width; ++x)
            to[x] = from[x] == 0 ? 0xFF : 0;
    }
    // Pixels to the nearest source along the row, none where it lies beyond reach.
    for (int y = 0; y < height; ++y) {
        const std::uint8_t *from = source.data() + y * padded + reach;
        std::uint8_t *to = along.data() + std::ptrdiff_t(y) * width;
        std::fill(to, to + width, std::uint8_t(none));
        for (int k = -reach; k <= reach; ++k) {
            const auto pixels = std::uint8_t(none - std::abs(k));
            for (int x = 0; x < width; ++x)
                to[x] = std::min(to[x], std::uint8_t(none - (from[x + k] & pixels)));
        }
    }
    for (int y = 0; y < height; ++y) {
        std::uint8_t *best = row.data();
        std::fill(best, best + width, std::uint8_t(255));
        for (int across = -reach; across <= reach; ++across) {
            if (y + across < 0 || y + across >= height)
                continue;
            const std::uint8_t *from = along.data() + std::ptrdiff_t(y + across) * width;
            const auto rows = std::uint8_t(std::abs(across));
            for (int x = 0; x < width; ++x) {
                // 3 * longer + shorter, in sums alone.
                const std::uint8_t pixels = from[x], longer = std::max(pixels, rows);
                const auto cost = std::uint8_t(longer + longer + pixels + rows);
                best[x] = std::min(best[x], cost);
            }
        }
        int *to = distance.data() + std::ptrdiff_t(y) * width;
        for (int x = 0; x < width; ++x)
            to[x] = best[x] <= limit ? best[x] : Far;
    }
}

// Keys sorted by the 24 bits above the lowest 32, a byte at a time.
void sortByCode(std::vector<std::uint64_t> &keys, std::vector<std::uint64_t> &spare)
{
    spare.resize(keys.size());
    for (const int shift : {32, 40, 48}) {
        std::array<std::size_t, 257> start{};
        for (const std::uint64_t key : keys)
            ++start[((key >> shift) & 0xFF) + 1];
        for (std::size_t i = 1; i < start.size(); ++i)
            start[i] += start[i - 1];
        for (const std::uint64_t key : keys)
            spare[start[(key >> shift) & 0xFF]++] = key;
        keys.swap(spare);
    }
}

// Each pixel's neighbourhood, nine pixels square, averaged over the pixels counted: what lies
// behind a stroke over grain. Where none is counted, the pixel keeps what it had.
template <typename Counted>
void blur(const std::vector<QRgb> &codes, int width, int height, std::vector<QRgb> &blurred,
          std::vector<std::uint64_t> &sums, Counted counted)
{
    const int stride = width + 1;
    sums.assign(std::size_t(stride) * (height + 1) * 4, 0);
    const auto at = [&](int x, int y, int channel) -> std::uint64_t & {
        return sums[(std::size_t(y) * stride + x) * 4 + channel];
    };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::size_t i = std::size_t(y) * width + x;
            const QRgb code = codes[i];
            const bool in = counted(i);
            const int channels[4] = {in ? qRed(code) : 0, in ? qGreen(code) : 0,
                                     in ? qBlue(code) : 0, in ? 1 : 0};
            for (int c = 0; c < 4; ++c)
                at(x + 1, y + 1, c) = channels[c] + at(x, y + 1, c) + at(x + 1, y, c) - at(x, y, c);
        }
    blurred.resize(codes.size());
    constexpr int reach = 4;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int left = std::max(x - reach, 0), right = std::min(x + reach + 1, width),
                      top = std::max(y - reach, 0), bottom = std::min(y + reach + 1, height);
            std::uint64_t channels[4];
            for (int c = 0; c < 4; ++c)
                channels[c] = at(right, bottom, c) - at(left, bottom, c) - at(right, top, c) +
                              at(left, top, c);
            if (channels[3] == 0)
                continue;
            blurred[std::size_t(y) * width + x] =
                qRgb(int(channels[0] / channels[3]), int(channels[1] / channels[3]),
                     int(channels[2] / channels[3])) &
                RGB_MASK;
        }
}

// The piece's pixels without alpha, and the color they show as a whole: what lies behind
// everything where no surface shows at all. None where they are all of one color.
std::optional<QRgb> readCodes(const QImage &image, std::vector<QRgb> &codes)
{
    const int width = image.width(), height = image.height();
    codes.resize(std::size_t(width) * height);
    const QRgb first = QRgb(image.pixel(0, 0)) & RGB_MASK;
    QRgb differs = 0;
    qint64 red = 0, green = 0, blue = 0;
    for (int y = 0; y < height; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        QRgb *to = codes.data() + qsizetype(y) * width;
        // A row's sums fit in 32 bits, which the loop adds many at a time.
        int rowRed = 0, rowGreen = 0, rowBlue = 0;
        for (int x = 0; x < width; ++x) {
            const QRgb code = line[x] & RGB_MASK;
            to[x] = code;
            differs |= code ^ first;
            rowRed += qRed(code);
            rowGreen += qGreen(code);
            rowBlue += qBlue(code);
        }
        red += rowRed;
        green += rowGreen;
        blue += rowBlue;
    }
    if (differs == 0)
        return std::nullopt;
    const auto count = qint64(codes.size());
    return qRgb(int(red / count), int(green / count), int(blue / count));
}

// For each of n pixels, a word that is 0 where no channel differs from the other pixel's by more
// than Alike: a byte of a channel at a time without a branch, so that it runs on many at once.
void gaps(const QRgb *from, const QRgb *to, int n, std::uint32_t *gap)
{
    const auto *one = reinterpret_cast<const std::uint8_t *>(from),
               *other = reinterpret_cast<const std::uint8_t *>(to);
    auto *bytes = reinterpret_cast<std::uint8_t *>(gap);
    for (int k = 0; k < 4 * n; ++k) {
        const std::uint8_t p = one[k], q = other[k];
        bytes[k] = std::uint8_t(std::max(p, q) - std::min(p, q)) > Alike;
    }
}

// Flat pixels: alike with every neighbour. Each row's gaps are found first.
void findFlat(const std::vector<QRgb> &codes, int width, int height,
              std::vector<std::uint8_t> &flat)
{
    flat.resize(codes.size());
    std::vector<std::uint32_t> right(width + 1), above(width), below(width);
    for (int y = 0; y < height; ++y) {
        const QRgb *line = codes.data() + qsizetype(y) * width;
        std::uint8_t *to = flat.data() + qsizetype(y) * width;
        // right[x + 1] holds the gap between x and x + 1; right[0] and right[width] stay 0.
        gaps(line, line + 1, width - 1, right.data() + 1);
        if (y + 1 < height)
            gaps(line, line + width, width, below.data());
        else
            std::fill(below.begin(), below.end(), 0);
        for (int x = 0; x < width; ++x)
            to[x] = (right[x] | right[x + 1] | above[x] | below[x]) == 0;
        above.swap(below);
    }
}

// The pixels beside one along its sides, -1 past the piece's edge.
std::array<int, 4> sidesOf(int x, int y, int width, int height)
{
    const int i = y * width + x;
    return {x > 0 ? i - 1 : -1, x + 1 < width ? i + 1 : -1, y > 0 ? i - width : -1,
            y + 1 < height ? i + width : -1};
}

// The eight pixels around one, -1 past the piece's edge.
std::array<int, 8> aroundOf(int x, int y, int width, int height)
{
    std::array<int, 8> around{};
    std::size_t n = 0;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (dx != 0 || dy != 0) {
                const int nx = x + dx, ny = y + dy;
                around[n++] =
                    nx >= 0 && ny >= 0 && nx < width && ny < height ? ny * width + nx : -1;
            }
    return around;
}

// The runs of the pixels that belong within each of the spans, in order. Where each begins and
// ends is listed without a branch: where a run ends follows no pattern.
template <typename Belongs>
void runsWithin(int width, const std::vector<Run> &spans, Belongs belongs, std::vector<Run> &runs)
{
    runs.clear();
    thread_local std::vector<int> ends;
    ends.resize(std::size_t(width) + 1);
    for (const Run &span : spans) {
        const int row = span.row * width;
        std::size_t n = 0;
        bool was = false;
        for (int x = span.start; x < span.end; ++x) {
            const bool is = belongs(row + x);
            ends[n] = x;
            n += is != was;
            was = is;
        }
        ends[n] = span.end;
        n += was;
        for (std::size_t k = 0; k < n; k += 2)
            runs.push_back({ends[k], ends[k + 1], span.row});
    }
}

// The runs of the pixels that belong, row by row.
template <typename Belongs>
void runsOf(int width, int height, Belongs belongs, std::vector<Run> &runs)
{
    thread_local std::vector<Run> rows;
    rows.clear();
    for (int y = 0; y < height; ++y)
        rows.push_back({0, width, y});
    runsWithin(width, rows, belongs, runs);
}

// Runs joined where they touch a run of the row above: along a side, or across a corner too.
void joinRuns(int height, const std::vector<Run> &runs, bool corners, std::vector<int> &parent)
{
    parent.resize(runs.size());
    std::iota(parent.begin(), parent.end(), 0);
    const int reach = corners ? 1 : 0;
    std::size_t above = 0, aboveEnd = 0, k = 0;
    for (int y = 0; y < height; ++y) {
        const std::size_t rowStart = k;
        for (; k < runs.size() && runs[k].row == y; ++k) {
            while (above < aboveEnd && runs[above].end + reach <= runs[k].start)
                ++above;
            for (std::size_t j = above; j < aboveEnd && runs[j].start < runs[k].end + reach; ++j)
                if (runs[j].label == runs[k].label)
                    unite(parent, int(k), int(j));
        }
        above = rowStart;
        aboveEnd = k;
    }
}

struct Region
{
    qsizetype pixels = 0;
    int depth = 0;
    // The color deepest inside it, a stroke's own where the region is a stroke's core.
    QRgb deepest = 0;
    // The range of each channel: a stroke is of one color, a gradient is not.
    std::array<int, 3> low{255, 255, 255}, high{0, 0, 0};
    // Pixels on the piece's own edge.
    qsizetype rim = 0;
    // The sum of each channel, for the color it shows as a whole.
    std::array<qint64, 3> sum{};
    QRgb mean() const
    {
        const qint64 n = std::max<qint64>(pixels, 1);
        return qRgb(int((sum[0] + n / 2) / n), int((sum[1] + n / 2) / n),
                    int((sum[2] + n / 2) / n)) &
               RGB_MASK;
    }
    bool uniform() const
    {
        return high[0] - low[0] <= Alike && high[1] - low[1] <= Alike && high[2] - low[2] <= Alike;
    }
};

// A color that may be a text's, and the surface it lies on.
struct Candidate
{
    QRgb code;
    QRgb surface;
    qsizetype pixels;
    // How many separate pieces its strokes make.
    int pieces;
    // A thick stroke is a surface of its own, thinner than the one around it.
    bool thick;
    // The surface its thin strokes mostly lie on, and the regions of its thick ones.
    int lyingOn = -1;
    std::vector<int> strokes{};
    // Where its cores are among the sorted keys.
    std::size_t coresFrom = 0, coresTo = 0;
    // Every surface that a good share of its thin strokes lie on, a row of buttons, and that each
    // of its thick ones lies on.
    std::vector<int> lyingOnEach{};
};

// The pixels of a text of one color and what lies next to them, gathered in one pass.
struct Gathered
{
    FoundText found;
    double leastRatio = Far, mostRatio = 0;
    // The range of each channel next to the strokes.
    std::array<int, 3> low{255, 255, 255}, high{0, 0, 0};
    qsizetype beyond = 0;
    // The last color seen next to the strokes, its ratio and how many pixels in a row held it:
    // most are the same surface's, and only a new color can change the range or the extremes.
    QRgb lastSeen = ~QRgb(0);
    double lastRatio = 0;
    qsizetype lastSeenPixels = 0;
    std::vector<int> heights;
    std::vector<float> widths;

    void see(QRgb text, QRgb seen)
    {
        if (seen != lastSeen) {
            count();
            lastSeen = seen;
            lastRatio = ContrastRatio(channelsOf(text), channelsOf(seen));
            for (int c = 0; c < 3; ++c) {
                low[c] = std::min(low[c], channelsOf(seen)[c]);
                high[c] = std::max(high[c], channelsOf(seen)[c]);
            }
            if (lastRatio < leastRatio) {
                leastRatio = lastRatio;
                found.pair.background = channelsOf(seen);
            }
            if (lastRatio > mostRatio) {
                mostRatio = lastRatio;
                found.mostContrast = channelsOf(seen);
            }
        }
        ++lastSeenPixels;
    }
    // The pixels of the last color seen, counted in.
    void count()
    {
        found.edge += lastSeenPixels;
        for (int level = 0; level < 3; ++level)
            found.edgeBelow[level] +=
                lastRatio < std::array{3.0, 4.5, 7.0}[level] ? lastSeenPixels : 0;
        lastSeenPixels = 0;
    }
};

double median(std::vector<float> &values)
{
    if (values.empty())
        return 0;
    const auto middle = values.begin() + std::ptrdiff_t(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// The size from the heights of the strokes' separate pieces: the tallest that is no outlier is a
// capital's, an ascender's or a descender's. Text of small letters alone reads smaller than it is,
// which asks for more contrast, never less.
std::optional<TextSize> sizeOf(std::vector<int> heights, double strokeWidth, qreal scale)
{
    heights.erase(std::remove_if(heights.begin(), heights.end(), [](int h) { return h < 3; }),
                  heights.end());
    if (heights.size() < 2)
        return std::nullopt;
    std::sort(heights.begin(), heights.end());
    const int middle = heights[heights.size() / 2];
    int tallest = middle;
    for (const int height : heights)
        if (height * 10 <= middle * 18)
            tallest = height;
    const double devicePixels = tallest / CapHeight;
    const bool bold = strokeWidth >= BoldStroke * devicePixels;
    return TextSize{int(std::lround(devicePixels / scale)), bold};
}
} // namespace

TextReading ReadTextIn(const QImage &area)
{
    const QImage image = area.convertToFormat(QImage::Format_RGB32);
    const int width = image.width(), height = image.height();
    const int count = width * height;
    if (count == 0)
        return {std::nullopt, NoTextFoundMessage, {}};
    Buffers &b = buffers();
    const std::optional<QRgb> average = readCodes(image, b.codes);
    if (!average)
        return {std::nullopt, NoTextFoundMessage, {}};
    const std::vector<QRgb> &codes = b.codes;
    findFlat(codes, width, height, b.flat);

    // Regions of flat pixels, joined run by run, and how deep each reaches from its edge.
    std::vector<Run> runs;
    std::vector<int> &runParent = b.runParent;
    runsOf(
        width, height, [&](int i) { return b.flat[i] != 0; }, runs);
    joinRuns(height, runs, false, runParent);
    b.depth.resize(count);
    std::transform(b.flat.begin(), b.flat.end(), b.depth.begin(),
                   [](std::uint8_t flat) { return flat ? Far : 0; });
    spread(width, height, b.depth, &runs);
    b.region.assign(count, -1);
    std::vector<Region> regions;
    std::vector<int> regionOfRun(runs.size());
    for (std::size_t k = 0; k < runs.size(); ++k) {
        const int root = findRoot(runParent, int(k));
        if (root == int(k)) {
            regionOfRun[k] = int(regions.size());
            regions.emplace_back();
        } else {
            regionOfRun[k] = regionOfRun[root];
        }
        Region &region = regions[regionOfRun[k]];
        const Run &run = runs[k];
        const int rowStart = run.row * width;
        region.pixels += run.end - run.start;
        region.rim += run.row == 0 || run.row == height - 1 ? run.end - run.start
                                                            : (run.start == 0) + (run.end == width);
        QRgb previous = ~QRgb(0);
        for (int i = rowStart + run.start; i < rowStart + run.end; ++i) {
            b.region[i] = regionOfRun[k];
            region.sum[0] += qRed(codes[i]);
            region.sum[1] += qGreen(codes[i]);
            region.sum[2] += qBlue(codes[i]);
            if (b.depth[i] > region.depth || region.deepest == 0) {
                region.depth = b.depth[i];
                region.deepest = codes[i] | 0xFF000000;
            }
            if (codes[i] != previous) {
                previous = codes[i];
                const int channels[3] = {qRed(previous), qGreen(previous), qBlue(previous)};
                for (int c = 0; c < 3; ++c) {
                    region.low[c] = std::min(region.low[c], channels[c]);
                    region.high[c] = std::max(region.high[c], channels[c]);
                }
            }
        }
    }
    for (Region &region : regions)
        region.deepest &= RGB_MASK;
    // A region along much of the piece's edge is the page a drag began and ended on, such as the
    // margin around a box, and never a stroke: a stroke cut by the edge meets it along its width.
    const qsizetype perimeter = 2 * qsizetype(width + height);
    std::vector<std::uint8_t> framing(regions.size());
    for (std::size_t r = 0; r < regions.size(); ++r)
        framing[r] = regions[r].rim * 8 >= perimeter;
    const auto frames = [&](int r) { return framing[r] != 0; };
    // The largest region is a surface however narrow, and so is every region of its color: the
    // page between letters, and within them. Where no flat region covers a tenth of the piece, as
    // over a photo's grain, the only flat regions are thick strokes, and no surface shows at all.
    int largest = -1;
    for (std::size_t r = 0; r < regions.size(); ++r) {
        if (largest < 0 || regions[r].pixels > regions[largest].pixels)
            largest = int(r);
    }
    // A photo in a box on the page: the page around it is flat, and most of the rest is not.
    qsizetype inside = 0, flat = 0;
    for (std::size_t r = 0; r < regions.size(); ++r) {
        flat += regions[r].pixels;
        if (!frames(int(r)))
            inside = std::max(inside, regions[r].pixels);
    }
    const bool framedGrain = inside * 10 < qsizetype(count) && (count - flat) * 2 >= count;
    // A piece smaller than a click's holds too few pixels to tell grain from edges.
    const bool grain =
        (largest < 0 || regions[largest].pixels * 10 < qsizetype(count) || framedGrain) &&
        count >= 32 * 32;
    if (grain)
        largest = -1;
    std::vector<std::uint8_t> surface(regions.size());
    for (std::size_t r = 0; r < regions.size(); ++r)
        surface[r] = grain ? frames(int(r))
                           : regions[r].depth >= SurfaceDepth || frames(int(r)) ||
                                 channelGap(regions[r].deepest, regions[largest].deepest) <= Alike;
    if (grain)
        blur(codes, width, height, b.blurred, b.sums, [](std::size_t) { return true; });

    // The nearest surface pixel to every pixel: what lies behind it.
    // Each pixel on a surface, and on one that frames the piece.
    constexpr std::uint8_t OnSurface = 1, FramingSurface = 2;
    const auto onSurface = [&](int i) { return b.onSurface[i] != 0; };
    b.onSurface.resize(count);
    b.surfaceDistance.resize(count);
    b.nearestSurface.resize(count);
    // The pixels off the surfaces, run by run, for the passes that look at those alone.
    qsizetype offSurface = 0;
    const auto findSurfaces = [&] {
        // What each region is, at its index + 1, and 0 for a pixel in none.
        std::vector<std::uint8_t> kind(regions.size() + 1);
        for (std::size_t r = 0; r < regions.size(); ++r)
            kind[r + 1] = !surface[r] ? 0 : frames(int(r)) ? FramingSurface : OnSurface;
        std::transform(b.region.begin(), b.region.end(), b.onSurface.begin(),
                       [&](int region) { return kind[region + 1]; });
        std::transform(b.onSurface.begin(), b.onSurface.end(), b.surfaceDistance.begin(),
                       [](std::uint8_t on) { return on ? 0 : Far; });
        for (int i = 0, n = count; i < n; ++i)
            b.nearestSurface[i] = b.onSurface[i] ? i : -1;
        offSurface = std::count(b.onSurface.begin(), b.onSurface.end(), 0);
        runsOf(
            width, height, [&](int i) { return !onSurface(i); }, b.offSurface);
        spread(width, height, b.surfaceDistance, b.nearestSurface, &b.offSurface);
    };
    const auto forOffSurface = [&](auto f) {
        for (const Run &run : b.offSurface)
            for (int x = run.start; x < run.end; ++x)
                f(run.row * width + x, x, run.row);
    };
    findSurfaces();
    // A surface of one color is the color it shows as a whole throughout, though its pixels next
    // to a stroke may hold a blend within a few steps of it; a few pixels within a step of the
    // page's color, too thin to be a box, are the page. A surface that varies, a gradient, is its
    // own pixels.
    constexpr QRgb Varies = ~QRgb(0);
    std::vector<QRgb> colorOf(regions.size(), Varies);
    for (std::size_t r = 0; r < regions.size(); ++r)
        if (regions[r].uniform())
            colorOf[r] = largest >= 0 && regions[r].depth < SurfaceDepth &&
                                 regions[largest].uniform() &&
                                 channelGap(regions[r].deepest, regions[largest].deepest) <= Alike
                             ? regions[largest].mean()
                             : regions[r].mean();
    // What lies behind each pixel, found once for the passes that ask it of every pixel.
    const auto findBehind = [&] {
        if (grain)
            return;
        b.behind.resize(count);
        for (int i = 0, n = count; i < n; ++i) {
            const int nearest = b.nearestSurface[i];
            const QRgb color = nearest < 0 ? *average : colorOf[b.region[nearest]];
            b.behind[i] = nearest >= 0 && color == Varies ? codes[nearest] : color;
        }
    };
    findBehind();
    const auto behind = [&](int i) { return grain ? b.blurred[i] : b.behind[i]; };
    const auto surfaceUnder = [&](int i) {
        return b.nearestSurface[i] >= 0 ? b.region[b.nearestSurface[i]] : -1;
    };

    // Thin strokes: off the surfaces, colors whose pixels lie farther from the surface behind
    // them than any neighbour.
    b.keys.clear();
    forOffSurface([&](int i, int x, int y) {
        const QRgb code = codes[i], back = behind(i);
        if (channelGap(code, back) <= Alike)
            return;
        const int own = squaredDistance(code, back);
        // The rim of a surface of its own color, a box's edge, is no stroke.
        const auto outdone = [&](int j) {
            return squaredDistance(codes[j], back) > own ||
                   (onSurface(j) && channelGap(codes[j], code) <= Alike);
        };
        // Away from the piece's edge, without a test of the edge for each neighbour: most pixels
        // of a piece lie there.
        const bool awayFromEdge = x > 0 && y > 0 && x + 1 < width && y + 1 < height;
        const auto around = awayFromEdge
                                ? std::array{i - width - 1, i - width, i - width + 1, i - 1, i + 1,
                                             i + width - 1, i + width, i + width + 1}
                                : aroundOf(x, y, width, height);
        const bool core =
            std::none_of(around.begin(), around.end(), [&](int j) { return j >= 0 && outdone(j); });
        if (core)
            b.keys.push_back(std::uint64_t(code) << 32 | std::uint32_t(i));
    });
    sortByCode(b.keys, b.sorted);
    // Each of a color's cores, f(i, x, y): they are listed in the order of the pixels, so that
    // where each lies takes no division.
    const auto forCores = [&](std::size_t from, std::size_t to, auto f) {
        int y = 0, rowStart = 0;
        for (std::size_t k = from; k < to; ++k) {
            const int i = int(b.keys[k] & 0xFFFF'FFFF);
            for (; i >= rowStart + width; rowStart += width)
                ++y;
            f(i, i - rowStart, y);
        }
    };
    // How many separate pieces the cores of one color make: their runs, joined across corners.
    std::vector<Run> &coreRuns = b.coreRuns;
    const auto piecesOf = [&](std::size_t from, std::size_t to) {
        coreRuns.clear();
        forCores(from, to, [&](int, int x, int y) {
            if (!coreRuns.empty() && coreRuns.back().row == y && coreRuns.back().end == x)
                ++coreRuns.back().end;
            else
                coreRuns.push_back({x, x + 1, y});
        });
        joinRuns(height, coreRuns, true, b.coreParent);
        int pieces = 0;
        for (std::size_t k = 0; k < coreRuns.size(); ++k)
            pieces += b.coreParent[k] == int(k);
        return pieces;
    };
    // The surface behind a thin candidate's cores, the one most of them lie on, and each that a
    // tenth of them lie on, leaving out those asked.
    std::vector<int> &under = b.under;
    std::vector<int> &lying = b.lying;
    lying.assign(regions.size() + 1, 0);
    const auto lieOf = [&](Candidate &candidate, auto leftOut) {
        std::array<qint64, 3> sum{};
        qint64 n = 0;
        under.clear();
        for (std::size_t k = candidate.coresFrom; k < candidate.coresTo; ++k) {
            const int i = int(b.keys[k] & 0xFFFF'FFFF);
            if (leftOut(i))
                continue;
            const QRgb back = behind(i);
            sum[0] += qRed(back);
            sum[1] += qGreen(back);
            sum[2] += qBlue(back);
            ++n;
            // How many lie on each surface, at its index + 1 and at 0 on none; each once in under.
            if (lying[surfaceUnder(i) + 1]++ == 0)
                under.push_back(surfaceUnder(i));
        }
        candidate.surface = qRgb(int(sum[0] / n), int(sum[1] / n), int(sum[2] / n));
        std::sort(under.begin(), under.end());
        int longest = 0;
        candidate.lyingOnEach.clear();
        const int share = std::max(3, int(n / 10));
        for (const int on : under) {
            const int cores = std::exchange(lying[on + 1], 0);
            if (cores > longest) {
                longest = cores;
                candidate.lyingOn = on;
            }
            if (cores >= share && on >= 0)
                candidate.lyingOnEach.push_back(on);
        }
    };
    // The rim of a photo where it meets a page or box of one color lies between the two: a
    // stroke lies on what is around it. Such a color is no text, though its blends are its own.
    const auto alongASurfacesEdge = [&](const Candidate &candidate) {
        qsizetype rim = 0;
        forCores(candidate.coresFrom, candidate.coresTo, [&](int, int x, int y) {
            std::optional<QRgb> plain, varied;
            for (const auto &[dx, dy] : {std::pair{-2, 0}, {2, 0}, {0, -2}, {0, 2}}) {
                const int nx = x + dx, ny = y + dy;
                if (nx < 0 || ny < 0 || nx >= width || ny >= height)
                    continue;
                const int j = ny * width + nx, there = surfaceUnder(j);
                const QRgb back = behind(j);
                if (there < 0 || channelGap(back, candidate.code) <= Alike)
                    continue;
                (colorOf[there] == Varies ? varied : plain) = back;
            }
            rim += plain && varied && channelGap(*plain, *varied) > 2 * Alike;
        });
        return !candidate.thick && rim * 2 >= qsizetype(candidate.coresTo - candidate.coresFrom);
    };
    std::vector<Candidate> candidates;
    bool rareOnly = false;
    // A color with three cores or more; where none has, as in small text with colored fringes
    // and no pixel of its own color, one core is enough.
    for (const int fewest : {3, 1}) {
        for (std::size_t from = 0; from < b.keys.size();) {
            const auto code = QRgb(b.keys[from] >> 32);
            std::size_t to = from;
            while (to < b.keys.size() && QRgb(b.keys[to] >> 32) == code)
                ++to;
            const auto cores = qsizetype(to - from);
            // A line along the piece's edge, a sliver of a shadow or of the page that a drag
            // took in, is no text: a text that the edge cuts meets it along its strokes' width.
            const auto alongTheEdge = [&] {
                // A piece smaller than a click's is all edge.
                if (width < 32 || height < 32)
                    return false;
                qsizetype near = 0;
                forCores(from, to, [&](int, int x, int y) {
                    near += x < 2 || y < 2 || x >= width - 2 || y >= height - 2;
                });
                return near * 2 >= cores;
            };
            if (cores >= fewest && !alongTheEdge()) {
                candidates.push_back({code, 0, cores, piecesOf(from, to), false, -1, {}, from, to});
                lieOf(candidates.back(), [](int) { return false; });
            }
            from = to;
        }
        if (!candidates.empty())
            break;
    }
    // A text covers at least 3 pixels and 0.2% of what is not surface, counted off the surfaces:
    // a counter of a box's color is not the box.
    const auto enough = [&](qsizetype pixels) { return pixels >= 3 && pixels * 500 >= offSurface; };
    {
        std::vector<qsizetype> pixels(candidates.size());
        const ColorIndex candidateAt(candidates);
        forOffSurface([&](int i, int, int) {
            if (const int c = candidateAt(codes[i]); c >= 0)
                ++pixels[c];
        });
        std::vector<Candidate> common;
        for (std::size_t c = 0; c < candidates.size(); ++c)
            if (enough(pixels[c])) {
                common.push_back(candidates[c]);
                common.back().pixels = pixels[c];
            }
        rareOnly = !candidates.empty() && common.empty();
        candidates.swap(common);
    }

    // Two surfaces meet directly where the edge between them holds their blends alone: a stroke
    // of a third color between them is no meeting of theirs.
    const auto meetsDirectly = [&](int i, int j) {
        const QRgb one = codes[b.nearestSurface[i]], other = codes[b.nearestSurface[j]];
        return channelGap(one, other) > 2 * Alike && between(codes[i], one, other, 2) &&
               between(codes[j], one, other, 2);
    };
    // Thick strokes: where two surfaces meet across a narrow edge, the thinner one.
    std::unordered_map<std::uint64_t, int> meetings;
    const auto meet = [&](int i, int j) {
        const int di = b.surfaceDistance[i], dj = b.surfaceDistance[j];
        // Neighbours both on surfaces are on one.
        if ((di | dj) == 0 || di > 3 * Straight || dj > 3 * Straight)
            return;
        const int a = surfaceUnder(i), c = surfaceUnder(j);
        if (a != c && a >= 0 && c >= 0 && meetsDirectly(i, j))
            ++meetings[std::uint64_t(std::min(a, c)) << 32 | std::uint32_t(std::max(a, c))];
    };
    // Surfaces all of one color never meet.
    const bool severalColors =
        largest >= 0 && std::any_of(regions.begin(), regions.end(), [&](const Region &region) {
            return region.depth >= SurfaceDepth &&
                   channelGap(region.deepest, regions[largest].deepest) > 2 * Alike;
        });
    for (int y = 0; y < height && severalColors; ++y)
        for (int x = 0; x < width; ++x) {
            const int i = y * width + x;
            if (x + 1 < width)
                meet(i, i + 1);
            if (y + 1 < height)
                meet(i, i + width);
        }
    std::unordered_map<int, std::pair<int, int>> backOf; // front region: back region, edge
    for (const auto &[key, edge] : meetings) {
        const int a = int(key >> 32), c = int(key & 0xFFFF'FFFF);
        if (channelGap(regions[a].deepest, regions[c].deepest) <= 2 * Alike)
            continue;
        const Region &ra = regions[a], &rc = regions[c];
        // The page lies behind whatever lies on it, though its margin around a box is thinner.
        const auto page = [&](int r) { return r == largest || frames(r); };
        int front;
        if (page(a) != page(c))
            front = page(a) ? c : a;
        else if (ra.depth * 5 <= rc.depth * 3)
            front = a;
        else if (rc.depth * 5 <= ra.depth * 3)
            front = c;
        else
            front = ra.pixels < rc.pixels ? a : c;
        if (page(front) || !regions[front].uniform())
            continue;
        const int back = front == a ? c : a;
        auto &best = backOf[front];
        if (edge > best.second)
            best = {back, edge};
    }
    std::unordered_map<QRgb, std::size_t> thickOf;
    for (const auto &[front, back] : backOf) {
        const Region &region = regions[front];
        // A counter of a thick letter shows what lies behind the letter: no stroke of that color.
        // A letter is at most three times as thick as its counters, where a counter a pixel
        // across is flat, and a box is far thicker than the letters on it.
        const auto behindBack = backOf.find(back.first);
        if (behindBack != backOf.end() && regions[back.first].depth <= 3 * region.depth &&
            channelGap(region.deepest, regions[behindBack->second.first].deepest) <= Alike)
            continue;
        const auto [same, fresh] = thickOf.try_emplace(region.deepest, candidates.size());
        if (!fresh) {
            Candidate &thick = candidates[same->second];
            thick.pixels += region.pixels;
            ++thick.pieces;
            thick.strokes.push_back(front);
            thick.lyingOnEach.push_back(back.first);
        } else {
            candidates.push_back({region.deepest,
                                  regions[back.first].deepest,
                                  region.pixels,
                                  1,
                                  true,
                                  back.first,
                                  {front},
                                  0,
                                  0,
                                  {back.first}});
        }
    }
    // What the regions of each color mostly lie on, by their pixels: the letters of a text lie on
    // its surface, though a box's piece between two letters lies on the letters.
    std::unordered_map<QRgb, std::unordered_map<QRgb, qsizetype>> backsOf;
    for (const auto &[front, back] : backOf)
        backsOf[regions[front].deepest][regions[back.first].deepest] += regions[front].pixels;
    std::unordered_map<QRgb, QRgb> mostlyOn;
    for (const auto &[code, backs] : backsOf)
        mostlyOn[code] =
            std::max_element(backs.begin(), backs.end(), [](const auto &a, const auto &c) {
                return a.second < c.second || (a.second == c.second && a.first > c.first);
            })->first;
    // A surface broad enough to hold text, and whether a color shows in thick strokes on one.
    const auto broad = [&](int region) { return regions[region].depth >= 4 * Straight; };
    const auto shownBroad = [&](QRgb code) {
        const auto thick = thickOf.find(code);
        if (thick == thickOf.end())
            return false;
        const std::vector<int> &backs = candidates[thick->second].lyingOnEach;
        return std::any_of(backs.begin(), backs.end(), broad);
    };
    // The page showing through the small counters of a bold letter, where none of it is flat, is
    // no text on the letter. Where a text of a color shows with thick strokes on a broad surface,
    // its cores on a stroke too narrow to hold text, of a color whose strokes lie on its own, say
    // nothing of where it lies.
    for (Candidate &candidate : candidates) {
        if (candidate.thick || largest < 0 || !shownBroad(candidate.code))
            continue;
        const auto counter = [&](int i) {
            const int on = surfaceUnder(i);
            if (on < 0 || on == largest || !backOf.contains(on) ||
                regions[on].depth < SurfaceDepth || broad(on) ||
                channelGap(regions[on].deepest, regions[largest].deepest) <= Alike)
                return false;
            const auto letterOn = mostlyOn.find(regions[on].deepest);
            return letterOn != mostlyOn.end() &&
                   channelGap(letterOn->second, candidate.code) <= Alike;
        };
        std::size_t counted = 0;
        for (std::size_t k = candidate.coresFrom; k < candidate.coresTo; ++k)
            counted += counter(int(b.keys[k] & 0xFFFF'FFFF));
        // A few cores left are too few to tell where the text lies.
        if (counted > 0 && counted + 3 <= candidate.coresTo - candidate.coresFrom)
            lieOf(candidate, counter);
    }
    // A thick text covers as much as a thin one: a few pixels of a box's rim where it meets the
    // page are no text.
    std::erase_if(candidates, [&](const Candidate &c) { return c.thick && !enough(c.pixels); });
    // A color between a farther one and its surface is that one's edge.
    std::sort(candidates.begin(), candidates.end(),
              [](const auto &a, const auto &c) { return a.pixels > c.pixels; });
    if (candidates.size() > MostCandidates)
        candidates.resize(MostCandidates);
    // The clusters of pixels off the surfaces: a glyph, or a word whose letters touch, joined run
    // by run. Made when first asked for: most pieces hold no lighter text that could be an edge.
    const std::vector<Run> &spans = b.offSurface;
    bool clustered = false;
    // Each pixel off the surfaces holds the cluster it lies in, as every core does.
    const auto cluster = [&] {
        if (std::exchange(clustered, true))
            return;
        joinRuns(height, spans, true, b.cluster);
        b.clusterAt.resize(count);
        for (std::size_t k = 0; k < spans.size(); ++k) {
            const Run &span = spans[k];
            std::fill_n(b.clusterAt.begin() + span.row * width + span.start, span.end - span.start,
                        findRoot(b.cluster, int(k)));
        }
    };
    const auto clusterOf = [&](int i) { return b.clusterAt[i]; };
    // Which clusters hold a text's cores, for the few texts asked about.
    constexpr std::size_t MostAsked = 16;
    std::vector<std::pair<QRgb, std::vector<bool>>> holding;
    holding.reserve(MostAsked);
    const auto clustersHolding = [&](const Candidate &text) -> const std::vector<bool> * {
        for (const auto &[asked, clusters] : holding)
            if (asked == text.code)
                return &clusters;
        if (holding.size() >= MostAsked)
            return nullptr;
        cluster();
        std::vector<bool> clusters(spans.size());
        for (std::size_t k = text.coresFrom; k < text.coresTo; ++k)
            clusters[clusterOf(int(b.keys[k] & 0xFFFF'FFFF))] = true;
        holding.emplace_back(text.code, std::move(clusters));
        return &holding.back().second;
    };
    // A lighter text of its own, a link beside a white one or a paragraph around a mark, lies in
    // glyphs that hold no core of the darker text; an edge lies in the glyphs of its text.
    // The edge of a thick stroke lies right next to it. Which candidate each region is a thick
    // stroke of is looked up in one step.
    std::vector<int> thickStrokeOf(regions.size(), -1);
    for (std::size_t c = 0; c < candidates.size(); ++c)
        for (const int region : candidates[c].strokes)
            thickStrokeOf[region] = int(c);
    const auto besideThick = [&](const Candidate &lighter, std::size_t thick) {
        const std::size_t cores = lighter.coresTo - lighter.coresFrom;
        const std::size_t step = std::max<std::size_t>(1, cores / 64);
        std::size_t tried = 0, beside = 0;
        for (std::size_t k = lighter.coresFrom; k < lighter.coresTo; k += step) {
            const int i = int(b.keys[k] & 0xFFFF'FFFF), x = i % width, y = i / width;
            bool found = false;
            for (int ny = std::max(y - 2, 0); ny <= std::min(y + 2, height - 1) && !found; ++ny)
                for (int nx = std::max(x - 2, 0); nx <= std::min(x + 2, width - 1) && !found;
                     ++nx) {
                    const int region = b.region[ny * width + nx];
                    found = region >= 0 && thickStrokeOf[region] == int(thick);
                }
            ++tried;
            beside += found;
        }
        return beside * 10 >= tried;
    };
    const auto apart = [&](const Candidate &lighter, std::size_t d) {
        const Candidate &darker = candidates[d];
        // A text of its own is more than a piece or two: a glyph or two whose strokes hold no
        // pixel of their text's own color are its edge wherever they lie.
        if (lighter.coresTo == lighter.coresFrom || lighter.pieces < 3)
            return false;
        if (darker.thick)
            return !besideThick(lighter, d);
        if (darker.coresTo == darker.coresFrom)
            return false;
        const std::vector<bool> *clusters = clustersHolding(darker);
        if (!clusters)
            return false;
        std::size_t shared = 0;
        for (std::size_t k = lighter.coresFrom; k < lighter.coresTo; ++k)
            shared += (*clusters)[clusterOf(int(b.keys[k] & 0xFFFF'FFFF))];
        return shared * 10 < lighter.coresTo - lighter.coresFrom;
    };
    std::vector<Candidate> texts;
    for (const Candidate &candidate : candidates) {
        const int own = squaredDistance(candidate.code, candidate.surface);
        bool edge = false;
        for (std::size_t d = 0; d < candidates.size() && !candidate.thick && !edge; ++d) {
            const Candidate &t = candidates[d];
            edge = t.code != candidate.code && squaredDistance(t.code, candidate.surface) > own &&
                   between(candidate.code, t.code, candidate.surface, 2) && !apart(candidate, d);
        }
        const auto same = std::find_if(texts.begin(), texts.end(),
                                       [&](const auto &t) { return t.code == candidate.code; });
        if (same != texts.end()) {
            same->pixels += candidate.pixels;
            same->pieces += candidate.pieces;
            same->thick = same->thick || candidate.thick;
            same->strokes.insert(same->strokes.end(), candidate.strokes.begin(),
                                 candidate.strokes.end());
            same->lyingOnEach.insert(same->lyingOnEach.end(), candidate.lyingOnEach.begin(),
                                     candidate.lyingOnEach.end());
        } else if (!edge && !alongASurfacesEdge(candidate)) {
            texts.push_back(candidate);
        }
    }
    // Two colors each on the other: a text on a box of the page's color, or a thick stroke and
    // the counters it holds. A box holds many pieces of text, a letter two counters at most; where
    // the pieces do not tell, the strokes outnumber the counters.
    // Which text each region is a stroke of, looked up in one step however many regions there are.
    std::vector<int> strokeOf(regions.size(), -1);
    for (std::size_t t = 0; t < texts.size(); ++t) {
        for (const int region : texts[t].strokes)
            strokeOf[region] = int(t);
        std::vector<int> &each = texts[t].lyingOnEach;
        std::sort(each.begin(), each.end());
        each.erase(std::unique(each.begin(), each.end()), each.end());
    }
    const auto lies = [&](std::size_t a, std::size_t c) {
        const auto on = [&](int region) { return region >= 0 && strokeOf[region] == int(c); };
        return on(texts[a].lyingOn) ||
               std::any_of(texts[a].lyingOnEach.begin(), texts[a].lyingOnEach.end(), on);
    };
    const auto mutual = [&](std::size_t a, std::size_t c) {
        return (channelGap(texts[a].surface, texts[c].code) <= Alike &&
                channelGap(texts[c].surface, texts[a].code) <= Alike) ||
               lies(a, c) || lies(c, a);
    };
    const auto wins = [](const Candidate &a, const Candidate &c) {
        if (a.pieces >= 3 * c.pieces || c.pieces >= 3 * a.pieces)
            return a.pieces > c.pieces;
        return a.pixels >= c.pixels;
    };
    // A box holds more pieces of text than it has regions, twice as many at least: a letter holds
    // two counters at most.
    const auto holds = [&](std::size_t box, std::size_t text) {
        return texts[box].thick && lies(text, box) &&
               std::size_t(texts[text].pieces) >= 2 * texts[box].strokes.size();
    };
    // What shows through a letter's counters is what lies behind the letter: a color close to the
    // letter's surface that lies on the letter's strokes is no text of its own.
    const auto counters = [&](std::size_t letter, std::size_t other) {
        return lies(other, letter) &&
               channelGap(texts[other].code, texts[letter].surface) <= 2 * Alike &&
               channelGap(texts[other].surface, texts[letter].code) <= Alike;
    };
    std::vector<bool> dropped(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i)
        for (std::size_t j = i + 1; j < texts.size(); ++j) {
            if (dropped[i] || dropped[j] || !mutual(i, j))
                continue;
            if (holds(i, j) != holds(j, i))
                dropped[holds(i, j) ? i : j] = true;
            else if (counters(i, j) != counters(j, i))
                dropped[counters(i, j) ? j : i] = true;
            else
                dropped[wins(texts[i], texts[j]) ? j : i] = true;
        }
    // A surface that a text lies on is no text itself.
    for (std::size_t i = 0; i < texts.size(); ++i)
        for (std::size_t j = 0; j < texts.size(); ++j)
            if (i != j && !dropped[j] && lies(j, i))
                dropped[i] = true;
    {
        std::vector<Candidate> kept;
        for (std::size_t i = 0; i < texts.size(); ++i)
            if (!dropped[i])
                kept.push_back(texts[i]);
        texts.swap(kept);
    }
    if (texts.empty())
        return {std::nullopt, rareOnly ? NoTextColorMessage : NoStrokesMessage, {}};
    std::sort(texts.begin(), texts.end(),
              [](const auto &a, const auto &c) { return a.pixels > c.pixels; });
    if (texts.size() > MostTexts)
        texts.resize(MostTexts);

    // A stroke thick enough to be a surface is a text's, not one behind a text.
    bool thickText = false;
    for (std::size_t r = 0; r < regions.size(); ++r)
        if (surface[r] && int(r) != largest && !frames(int(r)) &&
            std::any_of(texts.begin(), texts.end(), [&](const auto &t) {
                return channelGap(t.code, regions[r].deepest) <= Alike;
            })) {
            surface[r] = false;
            thickText = true;
        }
    if (thickText) {
        findSurfaces();
        findBehind();
    }

    // Every text's pixels, and the distance from each pixel to the nearest of them.
    const ColorIndex textAt(texts);
    b.inkDistance.resize(count);
    b.inkOf.resize(count);
    // A surface of a text's color, the page under a white text on a box, is no stroke, nor is
    // its edge, along a side or across a corner: the corner of a box, a gradient's end in a
    // link's color, is the box's. Over grain, what lies around a thick stroke is mostly the stroke
    // itself, so every pixel of a text's color is the text's.
    const auto edgeOfItsSurface = [&](int i, int x, int y) {
        for (const int j : aroundOf(x, y, width, height))
            if (j >= 0 && onSurface(j) && channelGap(codes[j], codes[i]) <= Alike)
                return true;
        return false;
    };
    // The page around a box reaches into the pixels of its color that are no surface, such as a
    // sliver of it along the piece's edge: those are the page's too.
    b.page.assign(count, 0);
    bool framed = false;
    // The one color every framing pixel holds, where they hold one.
    std::optional<QRgb> pageColor;
    bool pageOfOneColor = true;
    for (std::size_t r = 0; r < regions.size(); ++r) {
        if (!surface[r] || !frames(int(r)))
            continue;
        framed = true;
        const Region &region = regions[r];
        pageOfOneColor = pageOfOneColor && region.low == region.high &&
                         (!pageColor || *pageColor == region.deepest);
        pageColor = region.deepest;
    }
    if (framed && pageOfOneColor) {
        // Every pixel the page reaches is then of about that color, whichever it is reached
        // from: the page is each run of such pixels that joins, along a side, one beside it.
        std::vector<Run> &near = b.pageRuns;
        std::vector<std::uint32_t> &gap = b.gap;
        gap.resize(count);
        {
            const std::vector<QRgb> page(width, *pageColor);
            for (int y = 0; y < height; ++y)
                gaps(codes.data() + y * width, page.data(), width, gap.data() + y * width);
        }
        runsWithin(
            width, b.offSurface, [&](int i) { return gap[i] == 0; }, near);
        joinRuns(height, near, false, b.pageParent);
        const auto besidePage = [&](int i) {
            return i >= 0 && i < count && b.onSurface[i] == FramingSurface;
        };
        std::vector<std::uint8_t> reaches(near.size());
        for (std::size_t k = 0; k < near.size(); ++k) {
            const Run &run = near[k];
            const int row = run.row * width;
            bool beside = (run.start > 0 && besidePage(row + run.start - 1)) ||
                          (run.end < width && besidePage(row + run.end));
            for (int i = row + run.start; i < row + run.end && !beside; ++i)
                beside = besidePage(i - width) || besidePage(i + width);
            reaches[findRoot(b.pageParent, int(k))] |= beside;
        }
        for (std::size_t k = 0; k < near.size(); ++k)
            if (reaches[findRoot(b.pageParent, int(k))]) {
                const Run &run = near[k];
                std::fill_n(b.page.begin() + run.row * width + run.start, run.end - run.start, 1);
            }
    } else if (framed) {
        // Each flood carries the color of the pixel beside the page that it began from.
        struct Reached
        {
            int x, y;
            QRgb color;
        };
        std::vector<Reached> reached;
        forOffSurface([&](int i, int x, int y) {
            // Only a pixel beside a surface along a side lies a step from one.
            if (b.surfaceDistance[i] != Straight)
                return;
            for (const int j : sidesOf(x, y, width, height))
                if (j >= 0 && b.onSurface[j] == FramingSurface &&
                    channelGap(codes[i], codes[j]) <= Alike) {
                    b.page[i] = 1;
                    reached.push_back({x, y, codes[j]});
                    break;
                }
        });
        while (!reached.empty()) {
            const Reached from = reached.back();
            reached.pop_back();
            const std::array<std::pair<int, int>, 4> sides{{{from.x - 1, from.y},
                                                            {from.x + 1, from.y},
                                                            {from.x, from.y - 1},
                                                            {from.x, from.y + 1}}};
            for (const auto &[x, y] : sides) {
                if (x < 0 || y < 0 || x >= width || y >= height)
                    continue;
                const int j = y * width + x;
                if (!b.page[j] && !onSurface(j) && channelGap(codes[j], from.color) <= Alike) {
                    b.page[j] = 1;
                    reached.push_back({x, y, from.color});
                }
            }
        }
    }
    std::fill(b.inkOf.begin(), b.inkOf.end(), -1);
    std::fill(b.inkDistance.begin(), b.inkDistance.end(), Far);
    // Colors that touch along much of their length are one text's: the colored fringes of
    // subpixel anti-aliasing, where a stroke may hold no pixel of its own color. Its color is the
    // one farthest from the surface, and every color of the group is its. Each pixel is taken
    // after those before it, so it counts where it touches the one before it and the one above.
    std::vector<qsizetype> own(texts.size());
    std::map<std::pair<int, int>, qsizetype> touching;
    forOffSurface([&](int i, int x, int y) {
        const int t = textAt(codes[i]);
        if (t < 0 || b.page[i] || (!grain && channelGap(codes[i], behind(i)) <= Alike))
            return;
        if (edgeOfItsSurface(i, x, y))
            return;
        b.inkOf[i] = t;
        b.inkDistance[i] = 0;
        ++own[t];
        for (const int j : {x > 0 ? i - 1 : -1, y > 0 ? i - width : -1})
            if (j >= 0 && b.inkOf[j] >= 0 && b.inkOf[j] != t)
                ++touching[std::minmax(t, b.inkOf[j])];
    });
    // Over grain, what lies behind a blend is the grain around it without the text's own pixels,
    // which would lighten a white text's surroundings.
    if (grain)
        blur(codes, width, height, b.blurred, b.sums,
             [&](std::size_t i) { return b.inkOf[i] < 0; });
    std::vector<int> group(texts.size());
    for (std::size_t t = 0; t < texts.size(); ++t)
        group[t] = int(t);
    for (const auto &[pair, edge] : touching)
        if (edge * 5 >= std::min(own[pair.first], own[pair.second]))
            unite(group, pair.first, pair.second);
    std::vector<std::array<qint64, 4>> groupSurface(texts.size());
    for (std::size_t t = 0; t < texts.size(); ++t) {
        auto &sum = groupSurface[findRoot(group, int(t))];
        sum[0] += qRed(texts[t].surface) * own[t];
        sum[1] += qGreen(texts[t].surface) * own[t];
        sum[2] += qBlue(texts[t].surface) * own[t];
        sum[3] += own[t];
    }
    std::vector<int> leader(texts.size(), -1);
    for (std::size_t t = 0; t < texts.size(); ++t) {
        const auto &sum = groupSurface[findRoot(group, int(t))];
        const qint64 weight = std::max<qint64>(sum[3], 1);
        const QRgb shared = qRgb(int(sum[0] / weight), int(sum[1] / weight), int(sum[2] / weight));
        int &l = leader[findRoot(group, int(t))];
        if (l < 0 ||
            squaredDistance(texts[t].code, shared) > squaredDistance(texts[l].code, shared))
            l = int(t);
    }
    std::vector<int> leaderOf(texts.size());
    for (std::size_t t = 0; t < texts.size(); ++t)
        leaderOf[t] = leader[findRoot(group, int(t))];
    // A stroke is every pixel it covers at least half of, where a thin one holds no pixel of its
    // own color.
    std::vector<int> leaders;
    for (std::size_t t = 0; t < texts.size(); ++t)
        if (leaderOf[t] == int(t))
            leaders.push_back(int(t));
    // How far a color lies from the surface towards the text, the text's own at 1. The products
    // are whole numbers, and so is their sum, which a double holds exactly.
    const auto towards = [](QRgb code, QRgb text, QRgb back) {
        const int whole = squaredDistance(text, back);
        return whole == 0 ? 0.0 : double(alongOf(code, text, back)) / whole;
    };
    const auto coverageOf = [&](QRgb code, QRgb text, QRgb back) {
        return std::clamp(towards(code, text, back), 0.0, 1.0);
    };
    // Whether the text covers at least half of a pixel, in whole numbers: a quotient's rounding
    // never reaches a half from below, so this is coverageOf(...) >= 0.5.
    const auto halfCovered = [](QRgb code, QRgb text, QRgb back) {
        const int whole = squaredDistance(text, back);
        return whole > 0 && 2 * alongOf(code, text, back) >= whole;
    };
    if (leaders.size() < texts.size())
        std::transform(b.inkOf.begin(), b.inkOf.end(), b.inkOf.begin(),
                       [&](int ink) { return ink >= 0 ? leaderOf[ink] : ink; });
    // Which text is nearest needs a search only where there are several: with one, only how near
    // it is, and that only up to a few pixels.
    const auto spreadFromInk = [&](std::vector<int> &distance, std::vector<int> &nearest,
                                   int limit) {
        if (leaders.size() > 1) {
            nearest = b.inkOf;
            spread(width, height, distance, nearest);
            return;
        }
        const bool any = std::find(distance.begin(), distance.end(), 0) != distance.end();
        nearest.assign(count, any ? leaders.front() : -1);
        spreadNear(width, height, distance, limit);
    };
    // A blend of a dark text lies between a lighter text and the surface too, and covers more of
    // the lighter one: it is the text's whose own pixels lie nearest, and no other's. Far from
    // every text's own pixels, where there are several texts or the text holds its own color along
    // its strokes, lies a blend of two surfaces, as a button's rim. Where few pixels hold a text's
    // own color, as in thin strokes, a blend is the text's that it covers most.
    std::vector<qsizetype> ownOfLeader(texts.size());
    for (std::size_t t = 0; t < texts.size(); ++t)
        ownOfLeader[leaderOf[t]] += own[t];
    std::transform(b.inkOf.begin(), b.inkOf.end(), b.depth.begin(),
                   [](int ink) { return ink >= 0 ? 0 : Far; });
    spreadFromInk(b.depth, b.nearestText, NearText);
    // Over grain, a speck between a text's color and the mean around it is a blend of the text
    // only where it touches a pixel of the text's own.
    const auto touches = [&](int x, int y, int t) {
        for (const int j : aroundOf(x, y, width, height))
            if (j >= 0 && b.depth[j] == 0 && b.nearestText[j] == t)
                return true;
        return false;
    };
    forOffSurface([&](int i, int x, int y) {
        if (b.inkOf[i] >= 0 || b.page[i])
            return;
        const QRgb code = codes[i], back = behind(i);
        if (b.nearestText[i] >= 0 && !grain) {
            if (b.depth[i] > NearText &&
                (leaders.size() > 1 || ownOfLeader[b.nearestText[i]] >= DenseText))
                return;
            const QRgb text = texts[b.nearestText[i]].code;
            if (between(code, text, back, 2)) {
                if (halfCovered(code, text, back)) {
                    b.inkOf[i] = b.nearestText[i];
                    b.inkDistance[i] = 0;
                }
                return;
            }
        }
        double most = 0.5;
        for (const int t : leaders)
            if (between(code, texts[t].code, back, 2) && (!grain || touches(x, y, t))) {
                const double coverage = coverageOf(code, texts[t].code, back);
                if (coverage >= most) {
                    most = coverage;
                    b.inkOf[i] = t;
                    b.inkDistance[i] = 0;
                }
            }
    });
    // Over grain, a blend that covers a pixel at least half is its text's where it touches one of
    // the text's pixels, of its own color or a blend taken before: a thin curve may hold no pixel
    // of the text's own color. A speck of the grain touches none.
    if (grain) {
        std::vector<int> joined;
        for (int i = 0; i < count; ++i)
            if (b.inkOf[i] >= 0)
                joined.push_back(i);
        while (!joined.empty()) {
            const int i = joined.back(), t = b.inkOf[i], x = i % width, y = i / width;
            joined.pop_back();
            for (const int j : aroundOf(x, y, width, height)) {
                if (j < 0 || b.inkOf[j] >= 0 || onSurface(j) || b.page[j])
                    continue;
                const QRgb code = codes[j], back = behind(j), text = texts[t].code;
                if (between(code, text, back, 2) && halfCovered(code, text, back)) {
                    b.inkOf[j] = t;
                    b.inkDistance[j] = 0;
                    joined.push_back(j);
                }
            }
        }
    }
    spreadFromInk(b.inkDistance, b.inkOf, EdgeTo);
    // The colors next to the strokes: what a blend of text and surface hides is the surface's.
    std::vector<Gathered> gathered(texts.size());
    const auto nearInk = [&](QRgb code) {
        return std::any_of(texts.begin(), texts.end(),
                           [&](const auto &t) { return channelGap(code, t.code) <= Alike; });
    };
    // Where the surface varies, a gradient or a photo, the surface nearest to a stroke's edge may
    // lie pixels away and differ from what lies there. A pixel two pixels or more from every
    // stroke, of about its surface's color and no more than two steps from it towards the text,
    // shows what lies there. Next to a stroke, what a blend hides is read from the one of those
    // beside it that lies farthest from the text, and a pixel within a step of that is no blend
    // and shows itself.
    const auto clear = [&](int j, QRgb text, QRgb back) {
        if (j < 0 || b.inkDistance[j] < 2 * Straight || channelGap(codes[j], back) > Alike ||
            nearInk(codes[j]))
            return false;
        const qint64 along = alongOf(codes[j], text, back);
        return along <= 0 || along * along <= 4 * qint64(squaredDistance(text, back));
    };
    // A surface that varies as a whole, such as a box and the page joined by its rim, may be of
    // one color where a stroke lies on it.
    std::vector<std::int8_t> &flatAt = b.flatAt;
    bool flatAtCleared = false;
    const auto flatAround = [&](int n) {
        if (!std::exchange(flatAtCleared, true))
            flatAt.assign(count, -1);
        if (flatAt[n] < 0) {
            const int x = n % width, y = n / width;
            bool same = true;
            for (int ny = std::max(y - 2, 0); ny <= std::min(y + 2, height - 1) && same; ++ny)
                for (int nx = std::max(x - 2, 0); nx <= std::min(x + 2, width - 1) && same; ++nx)
                    same = !onSurface(ny * width + nx) || codes[ny * width + nx] == codes[n];
            flatAt[n] = same;
        }
        return flatAt[n] != 0;
    };
    bool surfacesVary = false;
    for (std::size_t r = 0; r < regions.size(); ++r)
        surfacesVary = surfacesVary || (surface[r] && colorOf[r] == Varies);
    const auto shownNear = [&](int i, QRgb text, QRgb back) {
        const int nearest = b.nearestSurface[i];
        if (!surfacesVary || colorOf[b.region[nearest]] != Varies || flatAround(nearest))
            return back;
        if (clear(i, text, back))
            return codes[i];
        std::optional<QRgb> beside;
        for (const int j : aroundOf(i % width, i / width, width, height))
            if (clear(j, text, back) &&
                (!beside || alongOf(codes[j], text, back) < alongOf(*beside, text, back)))
                beside = codes[j];
        if (!beside)
            return back;
        return channelGap(codes[i], *beside) <= 1 ? codes[i] : *beside;
    };
    b.coverage.assign(count, 0);
    for (int i = 0; i < count; ++i) {
        const int d = b.inkDistance[i];
        if (d > EdgeTo || b.inkOf[i] < 0)
            continue;
        const int t = b.inkOf[i];
        const QRgb text = texts[t].code, code = codes[i], back = behind(i);
        if (code == text) {
            b.coverage[i] = 1;
        } else if (d <= Corner) {
            const double along = towards(code, text, back);
            b.coverage[i] = float(std::clamp(along, 0.0, 1.0));
            // A pixel beyond the text's color: the color read is a blend.
            gathered[t].beyond += along >= 1.1;
        }
        if (d < EdgeFrom)
            continue;
        // Next to a stroke, a blend hides the surface nearest to it. Over grain, a pixel is taken
        // as it is: a blend reads as less contrast than the grain behind it, never more.
        const bool surfaceNear =
            !grain && b.nearestSurface[i] >= 0 &&
            (b.surfaceDistance[i] <= SurfaceReach || between(code, text, back, 1));
        if (!surfaceNear && nearInk(code))
            continue;
        gathered[t].see(text, surfaceNear ? shownNear(i, text, back) : code);
    }
    for (Gathered &g : gathered)
        g.count();

    // The strokes' pieces, where they cover at least half of a pixel, and their width across:
    // the coverage along each row and each column through a pixel, partial edges included.
    const auto inked = [&](int i) { return b.coverage[i] >= 0.5f; };
    b.across.resize(count);
    b.down.resize(count);
    std::vector<Run> &inkedRuns = b.inkedRuns, &pieces = b.inkRuns;
    runsOf(width, height, inked, inkedRuns);
    pieces.clear();
    for (const Run &run : inkedRuns) {
        const int row = run.row * width;
        for (int x = run.start; x < run.end;) {
            const int t = b.inkOf[row + x];
            int end = x;
            float sum = x > 0 ? b.coverage[row + x - 1] : 0;
            while (end < run.end && b.inkOf[row + end] == t)
                sum += b.coverage[row + end++];
            if (end < width)
                sum += b.coverage[row + end];
            std::fill(b.across.begin() + row + x, b.across.begin() + row + end, sum);
            pieces.push_back({x, end, run.row, t});
            x = end;
        }
    }
    // Down each column through the pieces' runs, then back up: each pixel's share of its column's.
    for (const Run &run : pieces)
        for (int i = run.row * width + run.start; i < run.row * width + run.end; ++i) {
            const bool joined = run.row > 0 && inked(i - width) && b.inkOf[i - width] == run.label;
            b.down[i] = b.coverage[i] + (joined                             ? b.down[i - width]
                                         : run.row > 0 && !inked(i - width) ? b.coverage[i - width]
                                                                            : 0.0f);
        }
    for (auto run = pieces.rbegin(); run != pieces.rend(); ++run)
        for (int i = run->row * width + run->start; i < run->row * width + run->end; ++i) {
            const bool last = run->row + 1 == height;
            if (!last && inked(i + width) && b.inkOf[i + width] == run->label)
                b.down[i] = b.down[i + width];
            else if (!last && !inked(i + width))
                b.down[i] += b.coverage[i + width];
            gathered[run->label].widths.push_back(std::min(b.across[i], b.down[i]));
        }
    joinRuns(height, pieces, true, b.parent);
    std::vector<int> &bottom = b.surfaceDistance;
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        const int root = findRoot(b.parent, int(k));
        bottom[root] = root == int(k) ? pieces[k].row : std::max(bottom[root], pieces[k].row);
    }
    for (std::size_t k = 0; k < pieces.size(); ++k)
        if (b.parent[k] == int(k))
            gathered[pieces[k].label].heights.push_back(bottom[k] - pieces[k].row + 1);

    TextReading reading;
    for (std::size_t t = 0; t < texts.size(); ++t) {
        Gathered &g = gathered[t];
        // A color within the range of what lies around it is a piece of a gradient, not a text.
        const RGBComponents color = channelsOf(texts[t].code);
        const bool within = g.found.edge > 0 && [&] {
            for (int c = 0; c < 3; ++c)
                if (color[c] < g.low[c] - 1 || color[c] > g.high[c] + 1)
                    return false;
            return true;
        }();
        if (leaderOf[t] != int(t) || within)
            continue;
        FoundText &found = g.found;
        found.pair.text = channelsOf(texts[t].code);
        found.pixels = own[t];
        if (found.edge == 0)
            found.pair.background = found.mostContrast = channelsOf(texts[t].surface);
        const double strokeWidth = median(g.widths);
        found.size = sizeOf(g.heights, strokeWidth, image.devicePixelRatio());
        // Strokes about a pixel wide, or pixels beyond the color read: that color is a blend.
        found.thin = !texts[t].thick && (g.beyond > 0 || strokeWidth < ThinStroke);
        reading.texts.push_back(found);
    }
    std::stable_sort(reading.texts.begin(), reading.texts.end(), [](const auto &a, const auto &c) {
        return ContrastHundredths(a.pair.text, a.pair.background) <
               ContrastHundredths(c.pair.text, c.pair.background);
    });
    if (reading.texts.empty())
        return {std::nullopt, NoStrokesMessage, {}};
    reading.pair = reading.texts.front().pair;
    return reading;
}

std::optional<TextOnBackground> FindTextOnBackground(const QImage &area)
{
    return ReadTextIn(area).pair;
}

namespace {
QString codeOf(const RGBComponents &color)
{
    return RGBToHexText(color[0], color[1], color[2]);
}

QString ratioText(const RGBComponents &text, const RGBComponents &background)
{
    return RatioText(ContrastHundredths(text, background)) + QStringLiteral(":1");
}

bool large(const TextSize &size)
{
    return size.cssPixels >= 24 || (size.bold && size.cssPixels * 100 >= 1866);
}
} // namespace

TextFindings FindingsOf(const TextReading &reading)
{
    TextFindings findings;
    if (reading.texts.empty())
        return findings;
    const FoundText &taken = reading.texts.front();
    findings.size = taken.size;
    if (taken.thin)
        findings.notes << QStringLiteral("Its strokes are thinner than a screen pixel, so it reads "
                                         "lighter than drawn: its contrast is at least this.");
    if (taken.pair.background != taken.mostContrast && taken.edge > 0) {
        const int level = !taken.size || !large(*taken.size) ? 1 : 0;
        const qsizetype below = taken.edgeBelow[level];
        findings.notes << QStringLiteral("Background varies, %1 to %2: contrast %3 to %4, %5% of "
                                         "the text's edge below %6:1.")
                              .arg(codeOf(taken.pair.background), codeOf(taken.mostContrast),
                                   ratioText(taken.pair.text, taken.pair.background),
                                   ratioText(taken.pair.text, taken.mostContrast))
                              .arg(below * 100 / taken.edge)
                              .arg(level == 1 ? QStringLiteral("4.5") : QStringLiteral("3"));
    }
    if (reading.texts.size() > 1) {
        constexpr std::size_t shown = 4;
        for (std::size_t t = 0; t < std::min(shown, reading.texts.size()); ++t) {
            const TextOnBackground &pair = reading.texts[t].pair;
            findings.notes << QStringLiteral("Text %1 on %2: %3%4")
                                  .arg(codeOf(pair.text), codeOf(pair.background),
                                       ratioText(pair.text, pair.background),
                                       t == 0 ? QStringLiteral(", the lowest, taken") : QString());
        }
        if (reading.texts.size() > shown)
            findings.notes
                << QStringLiteral("And %1 more text colors.").arg(reading.texts.size() - shown);
    }
    return findings;
}

QString TextLevelLine(const TextFindings &findings, const RGBComponents &text,
                      const RGBComponents &background)
{
    if (!findings.size)
        return QStringLiteral("The text's size could not be told from that area: the levels "
                              "for normal and large text follow.");
    const TextSize &size = *findings.size;
    const bool isLarge = large(size);
    const ContrastLevel aa = isLarge ? Level3 : Level4_5, aaa = isLarge ? Level4_5 : Level7;
    const QString needed = isLarge ? QStringLiteral("3") : QStringLiteral("4.5");
    const bool passesAA = ReachesLevel(text, background, aa),
               passesAAA = ReachesLevel(text, background, aaa);
    return QStringLiteral("About %1 px %2%3: needs %4:1 for AA. It has %5: %6.")
        .arg(size.cssPixels)
        .arg(size.bold ? QStringLiteral("bold") : QStringLiteral("regular"),
             isLarge ? QStringLiteral(", large text") : QString(), needed,
             ratioText(text, background),
             !passesAA   ? QStringLiteral("fails AA")
             : passesAAA ? QStringLiteral("passes AA and AAA")
                         : QStringLiteral("passes AA, not AAA"));
}
