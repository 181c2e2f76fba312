#include "Image.h"
#include "PenLine.h"
#include "Rgb32Image.h"
#include "WindowFacts.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <utility>
#include <vector>

namespace {

constexpr int Width = WindowFacts::ImageSize.width;
constexpr int Height = WindowFacts::ImageSize.height;

using Pixels = std::set<std::pair<int, int>>;

struct Line {
    TPoint from;
    TPoint to;
};

std::ostream &operator<<(std::ostream &out, const Line &line)
{
    return out << "(" << line.from.X << ", " << line.from.Y << ") to (" << line.to.X << ", "
               << line.to.Y << ")";
}

// The lines under test: the picture's three axes; from the middle to every
// point of a ring around it, which takes in every direction and slope, ties
// between two pixels among them; a point; lines running off the raster or
// wholly outside it.
std::vector<Line> lines()
{
    constexpr TPoint origin{WindowFacts::QuarterPoint.x, WindowFacts::QuarterPoint.y};
    std::vector<Line> all;
    for (const WindowFacts::Axis &axis : WindowFacts::Axes)
        all.push_back({origin, {axis.end.x, axis.end.y}});
    constexpr TPoint middle{Width / 2, Height / 2};
    constexpr int Ring = 24;
    for (int i = -Ring; i < Ring; ++i) {
        all.push_back({middle, {middle.X + i, middle.Y - Ring}});
        all.push_back({middle, {middle.X + Ring, middle.Y + i}});
        all.push_back({middle, {middle.X - i, middle.Y + Ring}});
        all.push_back({middle, {middle.X - Ring, middle.Y - i}});
    }
    all.push_back({{7, 9}, {7, 9}});
    all.push_back({{-60, 10}, {300, 170}});
    all.push_back({{200, -50}, {20, 240}});
    all.push_back({{-20, -20}, {-5, 300}});
    // Where a projected point lies far outside, its pixel saturates.
    all.push_back({origin, {2147483647, middle.Y}});
    all.push_back({{-2147483647 - 1, -2147483647 - 1}, {100, 120}});
    return all;
}

// What the Linux program's canvas sets for the line, in red on white.
Pixels drawnByTheCanvas(const Line &line)
{
    TImage image(nullptr);
    image.SetBounds(0, 0, Width, Height);
    TCanvas *canvas = image.Canvas();
    canvas->Pen->Color = clWhite;
    canvas->Rectangle(0, 0, Width, Height);
    canvas->Pen->Color = clRed;
    canvas->MoveTo(line.from.X, line.from.Y);
    canvas->LineTo(line.to.X, line.to.Y);
    const Rgb32Image shown = PixelsOf(&image);
    Pixels red;
    for (int y = 0; y < shown.height; ++y)
        for (int x = 0; x < shown.width; ++x)
            if (shown.pixel(x, y) == rgb(255, 0, 0))
                red.insert({x, y});
    return red;
}

Pixels coveredByTheRuns(const Line &line)
{
    Pixels covered;
    for (const PixelRun &run : penLine(line.from, line.to, Width, Height))
        for (int step = 0; step < run.length; ++step)
            covered.insert(run.vertical ? std::pair{run.x, run.y + step}
                                        : std::pair{run.x + step, run.y});
    return covered;
}

class PenLineTest : public testing::TestWithParam<Line>
{
};

TEST_P(PenLineTest, CoversThePixelsTheLinuxCanvasSets)
{
    EXPECT_EQ(coveredByTheRuns(GetParam()), drawnByTheCanvas(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Lines, PenLineTest, testing::ValuesIn(lines()));

} // namespace
