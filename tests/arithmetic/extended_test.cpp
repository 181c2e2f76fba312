// Each rounding of the 64-bit-significand type on inputs made so that one
// bit the rounding reads decides the result: the guard bit (half a unit of the
// last kept place), the round bit below it, and the sticky bits further down,
// alone. The expected values are worked out by hand in exact binary (and the
// x87 gives the same). The random stream seldom meets such inputs.
#include "Extended.h"
#include "Geometry.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

namespace {

using Bits = Extended::X87Bits;

std::string show(const Bits &bits)
{
    char text[32];
    std::snprintf(text, sizeof text, "%04X:%016llX", static_cast<unsigned>(bits.signAndExponent),
                  static_cast<unsigned long long>(bits.significand));
    return text;
}

constexpr auto byName = [](const auto &info) { return std::string(info.param.name); };

// 1 + 2^-63 ... and 2^-64 + 2^-127 are products of two doubles, exact in 64
// bits: 2^63 + 1 = 119537721 * 77158673929.
constexpr double T1 = 0x1.c8000e4p-38; // 119537721 * 2^-64
constexpr double T2 = 0x1.1f703ee09p-27; // 77158673929 * 2^-63, T1 * T2 = 2^-64 + 2^-127
// (2^32 - 1) * (2^32 + 1) = 2^64 - 1: all 64 bits set.
constexpr double AllOnesLow = 0x1.fffffffep-1; // (2^32 - 1) * 2^-32
constexpr double AllOnesHigh = 0x1.00000001p+0; // (2^32 + 1) * 2^-32

// Widening is exact: a double's 53 bits, normalised, subnormals too.
struct WideningRow {
    const char *name;
    double value;
    Bits expected;
};

// A failing row is named, not dumped.
void PrintTo(const WideningRow &row, std::ostream *os)
{
    *os << row.name;
}

class WideningTest : public testing::TestWithParam<WideningRow>
{
};

TEST_P(WideningTest, KeepsEveryBit)
{
    const WideningRow &row = GetParam();
    EXPECT_EQ(show(Extended(row.value).Bits()), show(row.expected));
}

INSTANTIATE_TEST_SUITE_P(
        Cases, WideningTest,
        testing::Values(WideningRow{"One", 1.0, {0x3FFF, 0x8000000000000000}},
                        WideningRow{"NegativeOneAndAHalf", -1.5, {0xBFFF, 0xC000000000000000}},
                        WideningRow{"NegativeZero", -0.0, {0x8000, 0}},
                        WideningRow{"SmallestSubnormal", 0x1p-1074, {0x3BCD, 0x8000000000000000}},
                        WideningRow{"LargestSubnormal",
                                    0x0.fffffffffffffp-1022,
                                    {0x3C00, 0xFFFFFFFFFFFFF000}},
                        WideningRow{"SmallestNormal", 0x1p-1022, {0x3C01, 0x8000000000000000}},
                        WideningRow{"Largest",
                                    std::numeric_limits<double>::max(),
                                    {0x43FE, 0xFFFFFFFFFFFFF800}}),
        byName);

// A product of two doubles has up to 106 bits. (1 + 2^-41) * (1 + f) drops
// the bits of f * 2^-41 below 2^-63: f's bits below 2^-22.
struct ProductRow {
    const char *name;
    double a, b;
    Bits expected;
};

void PrintTo(const ProductRow &row, std::ostream *os)
{
    *os << row.name;
}

class ProductTest : public testing::TestWithParam<ProductRow>
{
};

TEST_P(ProductTest, RoundsToNearestEven)
{
    const ProductRow &row = GetParam();
    EXPECT_EQ(show(Extended::Product(row.a, row.b).Bits()), show(row.expected));
}

INSTANTIATE_TEST_SUITE_P(
        Cases, ProductTest,
        testing::Values(
                // f = 2^-23: exactly half a unit; the kept part is even.
                ProductRow{"TieKeptEven",
                           0x1.00000000008p0,
                           0x1.000002p0,
                           {0x3FFF, 0x8000010000400000}},
                ProductRow{"TieKeptOdd",
                           0x1.00000000008p0,
                           0x1.000006p0,
                           {0x3FFF, 0x8000030000400002}},
                ProductRow{"NegativeTieKeptOdd",
                           -0x1.00000000008p0,
                           0x1.000006p0,
                           {0xBFFF, 0x8000030000400002}},
                // Half a unit and 2^-52 * 2^-41 far below it.
                ProductRow{"TieAndStickyBit",
                           0x1.00000000008p0,
                           0x1.0000020000001p0,
                           {0x3FFF, 0x8000010000400801}},
                ProductRow{"GuardAndRoundBits",
                           0x1.00000000008p0,
                           0x1.000003p0,
                           {0x3FFF, 0x8000018000400001}},
                // Just under half a unit: round and sticky bits, no guard bit.
                ProductRow{"RoundAndStickyBits",
                           0x1.00000000008p0,
                           0x1.000001fffffffp0,
                           {0x3FFF, 0x80000100003FF800}},
                ProductRow{"ExactInSixtyFourBits", T1, T2, {0x3FBF, 0x8000000000000001}}),
        byName);

// Sums of two products. The smaller term is aligned to the larger; the bits
// it loses on the way must still count as sticky.
struct SumRow {
    const char *name;
    double a1, b1, a2, b2;
    Bits expected;
};

void PrintTo(const SumRow &row, std::ostream *os)
{
    *os << row.name;
}

class SumTest : public testing::TestWithParam<SumRow>
{
};

TEST_P(SumTest, RoundsToNearestEven)
{
    const SumRow &row = GetParam();
    const Extended sum = Extended::Product(row.a1, row.b1) + Extended::Product(row.a2, row.b2);
    EXPECT_EQ(show(sum.Bits()), show(row.expected));
}

INSTANTIATE_TEST_SUITE_P(
        Cases, SumTest,
        testing::Values(
                // 1 + 2^-64: half a unit of 1's last place.
                SumRow{"TieKeptEven", 1, 1, 0x1p-64, 1, {0x3FFF, 0x8000000000000000}},
                // (1 + 2^-52)(1 + 2^-11) ends in 2^-63, odd.
                SumRow{"TieKeptOdd",
                       0x1.0000000000001p0,
                       0x1.002p0,
                       0x1p-64,
                       1,
                       {0x3FFF, 0x8010000000000802}},
                SumRow{"GuardAndRoundBits", 1, 1, 0x1.8p-64, 1, {0x3FFF, 0x8000000000000001}},
                SumRow{"RoundAndStickyBits",
                       1,
                       1,
                       0x1.0000000000001p-65,
                       1,
                       {0x3FFF, 0x8000000000000000}},
                // 1 + (2^-64 + 2^-127): the term's last bit falls off when it
                // is aligned, and only it tells this from a tie.
                SumRow{"TieWithBitsShiftedOut", 1, 1, T1, T2, {0x3FFF, 0x8000000000000001}},
                // (1 + 2^-30 + 2^-62) - (2^-64 + 2^-127): just under the tie
                // above 1 + 2^-30 + 2^-63, again told only by the lost bit.
                SumRow{"DifferenceTieWithBitsShiftedOut",
                       0x1.00000002p0,
                       0x1.00000002p0,
                       -T1,
                       T2,
                       {0x3FFF, 0x8000000200000001}},
                // 2 - 2^-63 + 2^-64 rounds up to 2: the exponent goes up.
                SumRow{"RoundingCarriesIntoTheExponent",
                       AllOnesLow,
                       2 * AllOnesHigh,
                       0x1p-64,
                       1,
                       {0x4000, 0x8000000000000000}},
                SumRow{"SumCarriesIntoTheExponent",
                       AllOnesLow,
                       2 * AllOnesHigh,
                       0x1p-63,
                       1,
                       {0x4000, 0x8000000000000000}},
                // (1 + 2^-31)^2 - (1 + 2^-30) = 2^-62: 62 leading bits cancel.
                SumRow{"DifferenceCancelsLeadingBits",
                       0x1.00000002p0,
                       0x1.00000002p0,
                       -1,
                       0x1.00000004p0,
                       {0x3FC1, 0x8000000000000000}}),
        byName);

// A product times or by an integer. a = (1 + 2^-32)(1 + 2^-30) / 2, whose
// significand is 8000000280000002.
struct IntegerRow {
    const char *name;
    double a, b;
    int n;
    Bits expected;
};

void PrintTo(const IntegerRow &row, std::ostream *os)
{
    *os << row.name;
}

constexpr double IntA = 0x1.00000001p0;
constexpr double IntB = 0x1.00000004p-1;

class TimesIntegerTest : public testing::TestWithParam<IntegerRow>
{
};

TEST_P(TimesIntegerTest, RoundsToNearestEven)
{
    const IntegerRow &row = GetParam();
    EXPECT_EQ(show((Extended::Product(row.a, row.b) * row.n).Bits()), show(row.expected));
}

INSTANTIATE_TEST_SUITE_P(
        Cases, TimesIntegerTest,
        testing::Values(
                // The significand times 5 has 67 bits; the three dropped are 100.
                IntegerRow{"TieKeptEven", IntA, IntB, 5, {0x4000, 0xA000000320000002}},
                IntegerRow{"TieKeptOdd", IntA, IntB, 7, {0x4000, 0xE000000460000004}},
                IntegerRow{"NegativeTieKeptOdd", IntA, IntB, -7, {0xC000, 0xE000000460000004}},
                IntegerRow{"TieAndStickyBit", IntA, IntB, 21, {0x4002, 0xA800000348000003}},
                IntegerRow{"GuardAndRoundBits", IntA, IntB, 11, {0x4001, 0xB000000370000003}},
                IntegerRow{"RoundAndStickyBits", IntA, IntB, 9, {0x4001, 0x90000002D0000002}}),
        byName);

class ByIntegerTest : public testing::TestWithParam<IntegerRow>
{
};

TEST_P(ByIntegerTest, RoundsToNearestEven)
{
    const IntegerRow &row = GetParam();
    EXPECT_EQ(show((Extended::Product(row.a, row.b) / row.n).Bits()), show(row.expected));
}

INSTANTIATE_TEST_SUITE_P(
        Cases, ByIntegerTest,
        testing::Values(
                // A quotient is never exactly half-way: where its first
                // dropped bits read 1000..., the remainder alone says it is
                // above half.
                IntegerRow{"HalfAndARemainderKeptEven",
                           IntA,
                           IntB,
                           2091764047,
                           {0x3FDF, 0x8368DC80BAE031A5}},
                IntegerRow{"HalfAndARemainderKeptOdd",
                           IntA,
                           IntB,
                           1485509139,
                           {0x3FDF, 0xB90A1E63CB6C6FC2}},
                IntegerRow{"GuardAndRoundBits", IntA, IntB, 7, {0x3FFB, 0x9249249524924927}},
                IntegerRow{"RoundAndStickyBits", IntA, IntB, 15, {0x3FFA, 0x8888888B33333335}},
                IntegerRow{"ByFour", IntA, IntB, 4, {0x3FFC, 0x8000000280000002}},
                IntegerRow{"ByTheLeastInt",
                           IntA,
                           IntB,
                           std::numeric_limits<int>::min(),
                           {0xBFDF, 0x8000000280000002}}),
        byName);

// A sum of two products stored as a double: 53 of the 64 bits kept, or fewer
// in the subnormal range.
struct ToDoubleRow {
    const char *name;
    double a1, b1, a2, b2;
    double expected;
};

void PrintTo(const ToDoubleRow &row, std::ostream *os)
{
    *os << row.name;
}

class ToDoubleTest : public testing::TestWithParam<ToDoubleRow>
{
};

TEST_P(ToDoubleTest, RoundsToNearestEven)
{
    const ToDoubleRow &row = GetParam();
    const Extended sum = Extended::Product(row.a1, row.b1) + Extended::Product(row.a2, row.b2);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(sum.ToDouble()),
              std::bit_cast<std::uint64_t>(row.expected))
            << sum.ToDouble() << " instead of " << row.expected;
}

constexpr double Largest = std::numeric_limits<double>::max();
constexpr double Infinity = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(
        Cases, ToDoubleTest,
        testing::Values(ToDoubleRow{"TieKeptEven", 1, 1, 0x1p-53, 1, 1},
                        ToDoubleRow{"TieKeptOdd", 0x1.0000000000001p0, 1, 0x1p-53, 1,
                                    0x1.0000000000002p0},
                        // 1 + 2^-53 + 2^-63: the last of the 64 bits alone.
                        ToDoubleRow{"TieAndStickyBit", 1, 1, 0x1.004p-53, 1, 0x1.0000000000001p0},
                        ToDoubleRow{"GuardAndRoundBits", 1, 1, 0x1.8p-53, 1, 0x1.0000000000001p0},
                        ToDoubleRow{"RoundAndStickyBits", 1, 1, 0x1.008p-54, 1, 1},
                        ToDoubleRow{"SubnormalTieKeptEven", 0x1p-1074, 0.5, 0, 1, 0},
                        ToDoubleRow{"SubnormalTieKeptOdd", 0x3p-1074, 0.5, 0, 1, 0x2p-1074},
                        ToDoubleRow{"SubnormalTieAndStickyBit", 0x1p-1074, 0x1.0000000000001p-1, 0,
                                    1, 0x1p-1074},
                        ToDoubleRow{"SubnormalBelowHalf", 0x1p-1074, 0x1.fffffffffffffp-2, 0, 1, 0},
                        ToDoubleRow{"SubnormalRoundsUpToNormal", 0x0.fffffffffffffp-1022, 1,
                                    0x1p-1074, 0.5, 0x1p-1022},
                        ToDoubleRow{"TieRoundsUpToInfinity", Largest, 1, 0x1p970, 1, Infinity},
                        ToDoubleRow{"LargestBelowInfinity", Largest, 1, 0x1.ff8p969, 1, Largest}),
        byName);

struct TruncationRow {
    const char *name;
    double a, b;
    std::int32_t expected;
};

void PrintTo(const TruncationRow &row, std::ostream *os)
{
    *os << row.name;
}

class TruncationTest : public testing::TestWithParam<TruncationRow>
{
};

TEST_P(TruncationTest, GoesTowardZero)
{
    const TruncationRow &row = GetParam();
    EXPECT_EQ(Extended::Product(row.a, row.b).TruncateToInt32(), row.expected);
}

constexpr std::int32_t Highest = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t Lowest = std::numeric_limits<std::int32_t>::min();

INSTANTIATE_TEST_SUITE_P(
        Cases, TruncationTest,
        testing::Values(
                // 1 - 2^-64, 2 - 2^-63 and 2^31 - 2^-33: all 64 bits set.
                TruncationRow{"JustBelowOne", AllOnesLow, AllOnesHigh, 0},
                TruncationRow{"JustBelowTwo", AllOnesLow, 2 * AllOnesHigh, 1},
                TruncationRow{"NegativeJustBelowTwo", -AllOnesLow, 2 * AllOnesHigh, -1},
                TruncationRow{"JustBelowTheLimit", AllOnesLow, 0x1p31 * AllOnesHigh, Highest},
                TruncationRow{"NegativeJustBelowTheLimit", -AllOnesLow, 0x1p31 * AllOnesHigh,
                              -Highest},
                TruncationRow{"HalfAboveTwoToThe30", 0x1.00000002p30, 1, 1 << 30},
                TruncationRow{"AtTheLimit", 0x1p31, 1, Highest},
                TruncationRow{"NegativeAtTheLimit", -0x1p31, 1, Lowest},
                TruncationRow{"NegativeBeyondTheLimit", -0x1.00000002p31, 1, Lowest}),
        byName);

// V * M with every column of M the same: where a term with bits below the
// kept ones stands among the four, and where the entries lie either side of
// the bounds within which plain doubles are exact. Those bounds, 2^12 and
// 2^-12, leave three bits to spare in a double; entries two bits beyond
// either make a plain double product differ from the x87's.
struct FourTermRow {
    const char *name;
    TVector v;
    TVector column;
    double expected;
};

void PrintTo(const FourTermRow &row, std::ostream *os)
{
    *os << row.name;
}

class FourTermTest : public testing::TestWithParam<FourTermRow>
{
};

TEST_P(FourTermTest, GivesTheX87sBits)
{
    const FourTermRow &row = GetParam();
    const TMatrix m = {{{row.column[0], row.column[0], row.column[0], row.column[0]},
                        {row.column[1], row.column[1], row.column[1], row.column[1]},
                        {row.column[2], row.column[2], row.column[2], row.column[2]},
                        {row.column[3], row.column[3], row.column[3], row.column[3]}}};
    TVector r;
    MulVectorMatrix(row.v, m, r);
    for (std::size_t j = 0; j < 4; ++j)
        EXPECT_EQ(std::bit_cast<std::uint64_t>(r[j]), std::bit_cast<std::uint64_t>(row.expected))
                << "component " << j << ": " << r[j] << " instead of " << row.expected;
}

constexpr double Coarsest = 0x1.fffffep11; // 2^12 - 2^-12
constexpr double BeyondCoarse = 0x1.ffffff8p13; // 2^14 - 2^-12
constexpr double Finer = 0x1.ffffff8p11; // 2^12 - 2^-14

INSTANTIATE_TEST_SUITE_P(
        Cases, FourTermTest,
        testing::Values(
                // 1 + (2^-64 + 2^-127) - 1: 2^-63, not 0 (plain doubles: 0).
                FourTermRow{"StickyTermInTheMiddle", {1, T1, 1, 0.5}, {1, T2, -1, 0}, 0x1p-63},
                // 1 + 2^-53 + (2^-64 + 2^-127): above the tie, 1 + 2^-52.
                FourTermRow{
                        "StickyTermLast", {1, 0x1p-53, 0, T1}, {1, 1, 0, T2}, 0x1.0000000000001p0},
                // 1 + 2^-52 + 2^-53 - (2^-64 + 2^-127): below the tie.
                FourTermRow{"DifferenceStickyTermLast",
                            {0x1.0000000000001p0, 0x1p-53, 0, -T1},
                            {1, 1, 0, T2},
                            0x1.0000000000001p0},
                // 3 c^2 - c^2 with c = 2^12 - 2^-12: exact either way.
                FourTermRow{"LargestCoarseEntries",
                            {Coarsest, Coarsest, Coarsest, Coarsest},
                            {Coarsest, Coarsest, Coarsest, -Coarsest},
                            0x1.fffffc000002p24},
                FourTermRow{"SmallestCoarseEntries",
                            {Coarsest, 0x1p-12, Coarsest, 0x1p-12},
                            {Coarsest, 0x1p-12, -Coarsest, 0x3p-12},
                            0x1p-22},
                // 3 c^2 needs 54 bits for c = 2^14 - 2^-12 or 2^12 - 2^-14.
                FourTermRow{"EntriesBeyondTheMagnitudeBound",
                            {BeyondCoarse, BeyondCoarse, BeyondCoarse, BeyondCoarse},
                            {BeyondCoarse, BeyondCoarse, BeyondCoarse, -BeyondCoarse},
                            0x1.ffffff0000002p28},
                FourTermRow{"EntriesFinerThanTheBound",
                            {Finer, Finer, Finer, Finer},
                            {Finer, Finer, Finer, -Finer},
                            0x1.ffffff0000002p24}),
        byName);

} // namespace
