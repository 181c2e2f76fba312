// The picture's arithmetic gives the x87's bits on whatever processor runs
// it: the matrix product and the mapping to pixels on the hard cases and on a
// million random inputs of each.
#include "ArithmeticCases.h"
#include "Mapping.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

namespace {

// Comparing bits tells -0 from +0, which == would not. Every NaN maps to one pattern, because a
// NaN's sign and payload may differ between processors, and a NaN never equals itself.
std::uint64_t bitsOf(double value)
{
    return value != value ? 0x7FF8000000000000 : std::bit_cast<std::uint64_t>(value);
}

class HardProductTest : public testing::TestWithParam<ProductCase>
{
};

TEST_P(HardProductTest, GivesTheX87sBits)
{
    const ProductCase &c = GetParam();
    TVector r;
    MulVectorMatrix(c.v, c.m, r);
    for (std::size_t j = 0; j < 4; ++j)
        EXPECT_EQ(bitsOf(r[j]), bitsOf(c.expected[j]))
                << "component " << j << ": " << r[j] << " instead of " << c.expected[j];
}

// The row's name becomes part of the test's name, so names must be unique within the table and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, HardProductTest, testing::ValuesIn(HardProducts()),
                         [](const auto &row) { return std::string(row.param.name); });

class HardMappingTest : public testing::TestWithParam<MappingCase>
{
};

TEST_P(HardMappingTest, GivesTheX87sPixel)
{
    const MappingCase &c = GetParam();
    EXPECT_EQ(ProjectToPixel(c.c, c.size), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, HardMappingTest, testing::ValuesIn(HardMappings()),
                         [](const auto &row) { return std::string(row.param.name); });

TEST(RandomInputs, GiveTheX87sResults)
{
    RandomInputs inputs;
    Digest digest;
    for (int i = 0; i < RandomProducts; ++i) {
        // Drawn in its own statement: the order in which arguments are evaluated is unspecified,
        // and the digest depends on the order of the draws.
        const TVector v = inputs.NextVector();
        TVector r;
        MulVectorMatrix(v, inputs.NextMatrix(), r);
        for (double component : r)
            digest.Add(component);
    }
    for (int i = 0; i < RandomMappings; ++i) {
        // Must come before NextCoordinate, which places its pixel edges by the size drawn last.
        const int size = inputs.NextSize();
        digest.Add(ProjectToPixel(inputs.NextCoordinate(), size));
    }
    // One differing bit in any result changes the digest, but a mismatch doesn't show which input
    // caused it.
    EXPECT_EQ(digest.Value(), ExpectedRandomDigest);
}

} // namespace
