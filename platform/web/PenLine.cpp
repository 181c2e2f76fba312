#include "PenLine.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>

namespace {

// The line with x along its longer extent, going right.
struct Flat {
    std::int64_t x1, y1, x2, y2;
};

void addPixel(std::vector<PixelRun> &runs, int along, int across, bool vertical)
{
    const int x = vertical ? across : along;
    const int y = vertical ? along : across;
    if (!runs.empty()) {
        PixelRun &last = runs.back();
        const bool extends = vertical ? (last.x == x && last.y + last.length == y)
                                      : (last.y == y && last.x + last.length == x);
        if (last.vertical == vertical && extends) {
            ++last.length;
            return;
        }
    }
    runs.push_back({x, y, 1, vertical});
}

} // namespace

std::vector<PixelRun> penLine(TPoint from, TPoint to, int width, int height)
{
    std::vector<PixelRun> runs;
    if (from == to) {
        if (from.X >= 0 && from.Y >= 0 && from.X < width && from.Y < height)
            runs.push_back({from.X, from.Y, 1, false});
        return runs;
    }
    const bool vertical
            = std::abs(std::int64_t(to.X) - from.X) < std::abs(std::int64_t(to.Y) - from.Y);
    Flat line = vertical ? Flat{from.Y, from.X, to.Y, to.X} : Flat{from.X, from.Y, to.X, to.Y};
    if (line.x1 > line.x2) {
        std::swap(line.x1, line.x2);
        std::swap(line.y1, line.y2);
    }
    const int alongSize = vertical ? height : width;
    const int acrossSize = vertical ? width : height;

    // In 1/64 pixel; the slope in 16.16, truncated.
    const std::int64_t dx = (line.x2 - line.x1) * 64;
    const std::int64_t dy = (line.y2 - line.y1) * 64;
    const std::int64_t slope = dy * 65536 / dx;
    // Half a pixel before the first pixel's centre, then up to its far
    // edge, rounding towards the line where it rises.
    const std::int64_t rounding = slope > 0 ? 32 : 0;
    const std::int64_t first = (line.y1 << 16) - (slope >> 1) + (((32 + rounding) * slope) >> 6);

    const std::int64_t begin = std::max<std::int64_t>(line.x1, 0);
    const std::int64_t end = std::min<std::int64_t>(line.x2, alongSize - 1);
    for (std::int64_t x = begin; x <= end; ++x) {
        const std::int64_t y = (first + (x - line.x1) * slope) >> 16;
        if (y >= 0 && y < acrossSize)
            addPixel(runs, int(x), int(y), vertical);
    }
    return runs;
}
