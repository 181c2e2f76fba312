// Where the window's frame goes on screens of every size.
#include "Placement.h"
#include "WindowFacts.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// The stored frame: 663 x 444 at (858, 117); the cases' answers are counted
// from these.
constexpr ScreenRect Stored{WindowFacts::Frame.x, WindowFacts::Frame.y, WindowFacts::Frame.width,
                            WindowFacts::Frame.height};

struct PlacementCase {
    // Also serves as the last part of the test's name, so it must be unique in the list and keep
    // to letters and digits.
    const char *name;
    ScreenRect frame;
    // The areas share the frame's coordinates; they need not begin at (0, 0), and the list may be
    // empty.
    std::vector<ScreenRect> areas;
    TPoint expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PlacementCase; without it a failure would show the struct as raw bytes.
void PrintTo(const PlacementCase &c, std::ostream *out)
{
    *out << c.name;
}

class Placement : public testing::TestWithParam<PlacementCase>
{
};

TEST_P(Placement, KeepsTheWholeFrameOnOneScreen)
{
    const PlacementCase &c = GetParam();
    const TPoint placed = placeFrame(c.frame, c.areas);
    // Compared as pairs, which have equality and which GoogleTest can print, so a failure shows
    // both coordinates.
    EXPECT_EQ(std::pair(placed.X, placed.Y), std::pair(c.expected.X, c.expected.Y));
}

// The stored frame ends at 858 + 663 = 1521 and 117 + 444 = 561. An area of 1521 x 561 therefore
// leaves it alone, and one of width 1520 moves it left by 1. On 1024 x 768 the answer is x = 1024
// - 663 = 361. Where the frame is larger than the area, the area's left or top edge wins: a width
// of 600 gives 0, not -63. With several areas the answers go with the frame's top-left corner, not
// with the larger overlap: AcrossTwoScreens stays on the first, though 497 of its 663 columns lie
// on the second.
INSTANTIATE_TEST_SUITE_P(
        Frame, Placement,
        testing::Values(
                PlacementCase{"FitsOnFullHd", Stored, {{0, 0, 1920, 1080}}, {858, 117}},
                PlacementCase{"FitsExactly", Stored, {{0, 0, 1521, 561}}, {858, 117}},
                PlacementCase{"OffRight", Stored, {{0, 0, 1024, 768}}, {361, 117}},
                PlacementCase{"OffRightBy1", Stored, {{0, 0, 1520, 561}}, {857, 117}},
                PlacementCase{"OffBottom", Stored, {{0, 0, 1920, 540}}, {858, 96}},
                PlacementCase{"OffRightAndBottom", Stored, {{0, 0, 960, 540}}, {297, 96}},
                // 2560 x 1600 at a device pixel ratio of 2.
                PlacementCase{"ScaledLaptop", Stored, {{0, 0, 1280, 800}}, {617, 117}},
                PlacementCase{"WiderThanArea", Stored, {{0, 0, 600, 1000}}, {0, 117}},
                PlacementCase{"LargerThanArea", Stored, {{0, 0, 640, 400}}, {0, 0}},
                PlacementCase{"TallerThanArea", Stored, {{0, 0, 1024, 400}}, {361, 0}},
                PlacementCase{"LargerThanOffsetArea", Stored, {{10, 30, 640, 400}}, {10, 30}},
                PlacementCase{"Negative", {-50, -20, 663, 444}, {{0, 0, 1920, 1080}}, {0, 0}},
                PlacementCase{
                        "UnderTopPanel", {100, 10, 663, 444}, {{0, 30, 1024, 738}}, {100, 30}},
                PlacementCase{"NoScreens", Stored, {}, {858, 117}},
                PlacementCase{"OnSecondScreen",
                              {2500, 117, 663, 444},
                              {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}},
                              {2500, 117}},
                PlacementCase{"OffRightOfSecondScreen",
                              {3000, 117, 663, 444},
                              {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}},
                              {2537, 117}},
                // Spilling onto the next screen is not enough: one screen holds it all.
                PlacementCase{"AcrossTwoScreens",
                              Stored,
                              {{0, 0, 1024, 768}, {1024, 0, 1024, 768}},
                              {361, 117}},
                PlacementCase{"BelowTwoScreensNearestFirst",
                              {858, 900, 663, 444},
                              {{0, 0, 1024, 768}, {1024, 0, 1024, 768}},
                              {361, 324}},
                PlacementCase{"LeftOfSecondScreenNearestSecond",
                              {1000, 500, 663, 444},
                              {{0, 0, 800, 600}, {1100, 0, 1024, 768}},
                              {1100, 324}}),
        [](const testing::TestParamInfo<PlacementCase> &c) { return std::string(c.param.name); });

} // namespace
