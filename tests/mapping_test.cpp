/*
 * Checks how WorldToImageX and WorldToImageY turn a projected coordinate into a pixel. The two
 * functions are given no image: they take its size from the form that an AsForm1 object sets up,
 * so each test creates that object before the first call and keeps it until the last. The table
 * covers edges, truncation, saturation and NaN; a separate test resizes the image between calls.
 */
#include "AsForm1.h"
#include "Axes.h"
#include "ImageForm.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

enum class Axis { X, Y };

struct MappingCase {
    const char *name;
    Axis axis;
    double coordinate;
    int size; // of the image along that axis
    std::int32_t expected;
};

class WorldToImageTest : public testing::TestWithParam<MappingCase>
{
};

TEST_P(WorldToImageTest, MapsTheProjectedWindowOntoTheImage)
{
    const MappingCase &c = GetParam();
    // The other side of the image gets a size that would give a different answer.
    AsForm1<ImageForm> image(c.axis == Axis::X ? c.size : 999, c.axis == Axis::Y ? c.size : 999);
    // Taking the wrong side would show: XOfOneIs192 would give 749, from 0.75 * 999 = 749.25.
    const std::int32_t pixel
            = c.axis == Axis::X ? WorldToImageX(c.coordinate) : WorldToImageY(c.coordinate);
    EXPECT_EQ(pixel, c.expected);
}

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();
constexpr std::int32_t lowest = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t highest = std::numeric_limits<std::int32_t>::max();

// The finite cases follow (coordinate + 2) / 4 * size, so -2..2 spans the image. For -3 and 257
// that is -0.25 * 257 = -64.25, which gives -64, where rounding down would give -65. The right
// edge gives 257, one past the last pixel.
INSTANTIATE_TEST_SUITE_P(
        Cases, WorldToImageTest,
        testing::Values(
                MappingCase{"XOfOneIs192", Axis::X, 1, 257, 192}, // 192.75
                MappingCase{"XOfZeroIs128", Axis::X, 0, 257, 128}, // 128.5
                MappingCase{"YOfZeroIs92", Axis::Y, 0, 185, 92}, // 92.5
                MappingCase{"YOfOneIs138", Axis::Y, 1, 185, 138}, // 138.75
                MappingCase{"LeftEdge", Axis::X, -2, 257, 0},
                MappingCase{"RightEdge", Axis::X, 2, 257, 257},
                MappingCase{"TruncatesTowardZeroNotDown", Axis::X, -3, 257, -64}, // -64.25
                MappingCase{"SmallNegativeTruncatesToZero", Axis::X, -2.5, 4, 0}, // -0.5
                // Beyond the 32-bit range the pixel saturates; NaN has no pixel and maps to 0.
                MappingCase{"HugeSaturatesHigh", Axis::X, 1e300, 257, highest},
                MappingCase{"HugeNegativeSaturatesLow", Axis::Y, -1e300, 185, lowest},
                MappingCase{"InfinitySaturates", Axis::X, infinity, 257, highest},
                MappingCase{"NaNIsZero", Axis::Y, nan, 185, 0}),
        [](const testing::TestParamInfo<MappingCase> &row) { return std::string(row.param.name); });

TEST(WorldToImage, ReadsTheImageSizeAtEachCall)
{
    AsForm1<ImageForm> image(257, 185);
    EXPECT_EQ(WorldToImageX(1), 192);
    // Three quarters of the new width is 75; a width remembered from the first call would give 192
    // again.
    image.form.Image1->SetBounds(0, 0, 100, 185);
    EXPECT_EQ(WorldToImageX(1), 75);
}

} // namespace
