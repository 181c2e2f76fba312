/*
 * Checks MulVectorMatrix and the axis constants by exact comparison, with no tolerance. Each row
 * of the case table runs through two tests: one compares a product written to a separate vector
 * with the expected value, the other writes the product over its own input and compares it with
 * the separate one. The constants have their own test, because several rows are built from them.
 */
#include "Geometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The offsets go into row 3 because vectors are rows multiplied from the left: {1, 0, 0, 1} under
// translation(0.5, -2, 3) becomes {1 + 0.5, -2, 3, 1}. A fourth component of 0 cancels that row.
TMatrix translation(double a, double b, double c)
{
    TMatrix m = IdentityMatrix;
    m[3] = {a, b, c, 1};
    return m;
}

struct ProductCase {
    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char *name;
    TVector v;
    TMatrix m;
    TVector expected;
};

class MulVectorMatrixTest : public testing::TestWithParam<ProductCase>
{
};

TEST_P(MulVectorMatrixTest, GivesTheRowVectorProduct)
{
    const ProductCase &c = GetParam();
    // No case expects -7, so a component that is never written shows up.
    TVector r = {-7, -7, -7, -7};
    MulVectorMatrix(c.v, c.m, r);
    EXPECT_EQ(r, c.expected);
}

TEST_P(MulVectorMatrixTest, GivesTheSameProductWhenWrittenOverItsInput)
{
    const ProductCase &c = GetParam();
    TVector separate;
    MulVectorMatrix(c.v, c.m, separate);
    TVector inPlace = c.v;
    // Fails if a component is stored before the input is fully read. In ColumnsGiveComponents the
    // first result, 90, would replace the 1, and the second component would come out as 278
    // instead of 100.
    MulVectorMatrix(inPlace, c.m, inPlace);
    EXPECT_EQ(inPlace, separate);
}

// Half the gap between 1 and the next double, so 1 + tiny is a tie that rounds back to 1.
const double tiny = std::ldexp(1.0, -53);
const TMatrix smallColumns
        = {{{1, 1, 1, 1}, {tiny, tiny, tiny, tiny}, {tiny, tiny, tiny, tiny}, {0, 0, 0, 0}}};

// In ColumnsGiveComponents a column-vector product would start with 1 + 4 + 9 + 16 = 30, not 90.
INSTANTIATE_TEST_SUITE_P(
        Cases, MulVectorMatrixTest,
        testing::Values(ProductCase{"XUnderIdentity", AxisX, IdentityMatrix, {1, 0, 0, 1}},
                        ProductCase{"YUnderIdentity", AxisY, IdentityMatrix, {0, 1, 0, 1}},
                        ProductCase{"ZUnderIdentity", AxisZ, IdentityMatrix, {0, 0, 1, 1}},
                        ProductCase{"PointIsTranslatedByRowThree",
                                    {1, 0, 0, 1},
                                    translation(0.5, -2, 3),
                                    {1.5, -2, 3, 1}},
                        ProductCase{"DirectionIsNotTranslated",
                                    {1, 0, 0, 0},
                                    translation(0.5, -2, 3),
                                    {1, 0, 0, 0}},
                        // Column j of M gives component j: a matrix that is not symmetric tells
                        // a row-vector product from a column-vector one.
                        ProductCase{
                                "ColumnsGiveComponents",
                                {1, 2, 3, 4},
                                {{{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}}},
                                {90, 100, 110, 120}},
                        // In double each 2^-53 added to 1 rounds away; carried in extended
                        // precision the two add up to 2^-52 before the single rounding.
                        ProductCase{"SumsInExtendedPrecision",
                                    {1, 1, 1, 0},
                                    smallColumns,
                                    {1 + std::ldexp(1.0, -52), 1 + std::ldexp(1.0, -52),
                                     1 + std::ldexp(1.0, -52), 1 + std::ldexp(1.0, -52)}}),
        [](const testing::TestParamInfo<ProductCase> &row) { return std::string(row.param.name); });

TEST(AxisConstants, AreUnitPoints)
{
    EXPECT_EQ(AxisX, (TVector{1, 0, 0, 1}));
    EXPECT_EQ(AxisY, (TVector{0, 1, 0, 1}));
    EXPECT_EQ(AxisZ, (TVector{0, 0, 1, 1}));
    for (std::size_t row = 0; row < 4; ++row)
        for (std::size_t column = 0; column < 4; ++column)
            EXPECT_EQ(IdentityMatrix[row][column], row == column ? 1.0 : 0.0);
}

} // namespace
