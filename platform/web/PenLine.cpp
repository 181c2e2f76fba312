#include "PenLine.h"

#include <cstdint>
#include <cstdlib>
#include <utility>

namespace {

struct End {
    double x;
    double y;
};

// Brings a line's ends to within a pixel of the raster, as the Linux
// program's canvas does before it sets any pixel: first along x, then along y.
// False where nothing of the line is left.
bool clip(End &a, End &b, int width, int height)
{
    const auto clipEnd = [](End &end, const End &other, double End::*along, double End::*across,
                            double low, double high) {
        const double limit = end.*along < low ? low : high;
        end.*across += (other.*across - end.*across) / (other.*along - end.*along)
                * (limit - end.*along);
        end.*along = limit;
    };
    const auto clipAxis = [&](double End::*along, double End::*across, double low, double high) {
        if ((a.*along < low && b.*along <= low) || (a.*along > high && b.*along >= high))
            return false;
        if (a.*along < low || a.*along > high)
            clipEnd(a, b, along, across, low, high);
        if (b.*along < low || b.*along > high)
            clipEnd(b, a, along, across, low, high);
        return true;
    };
    return clipAxis(&End::x, &End::y, -1, width + 1) && clipAxis(&End::y, &End::x, -1, height + 1);
}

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
    const auto inside = [&](int x, int y) { return x >= 0 && y >= 0 && x < width && y < height; };
    if (from == to) {
        if (inside(from.X, from.Y))
            runs.push_back({from.X, from.Y, 1, false});
        return runs;
    }
    End a{double(from.X), double(from.Y)};
    End b{double(to.X), double(to.Y)};
    if (!clip(a, b, width, height))
        return runs;

    // In 1/64 pixel, x along the line's longer extent, going right.
    const auto fixed = [](double v) { return static_cast<std::int64_t>(v * 64); };
    std::int64_t x1 = fixed(a.x), y1 = fixed(a.y), x2 = fixed(b.x), y2 = fixed(b.y);
    const bool vertical = std::abs(x2 - x1) < std::abs(y2 - y1);
    if (vertical) {
        std::swap(x1, y1);
        std::swap(x2, y2);
    }
    if (x1 > x2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    if (x1 == x2)
        return runs;

    // The slope in 16.16, truncated. The pen's square reaches half a pixel
    // beyond each end; each column takes the pixel holding the line there,
    // sampled at the column's centre, or its far edge where the line rises.
    const std::int64_t slope = (y2 - y1) * 65536 / (x2 - x1);
    const std::int64_t start = x1 - 32;
    const std::int64_t first = (start + 32) >> 6;
    const std::int64_t last = (x2 + 32 + 32) >> 6; // one past
    const std::int64_t rounding = slope > 0 ? 32 : 0;
    std::int64_t y = (y1 << 10) - (slope >> 1) + ((((first << 6) + rounding - start) * slope) >> 6);
    for (std::int64_t x = first; x < last; ++x, y += slope) {
        const int along = static_cast<int>(x);
        const int across = static_cast<int>(y >> 16);
        if (vertical ? inside(across, along) : inside(along, across))
            addPixel(runs, along, across, vertical);
    }
    return runs;
}
