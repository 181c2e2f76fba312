// The x87 as the oracle: the 64-bit-significand type, the matrix product and
// the mapping against the hardware's own long double, bit for bit. Also
// checks that the results the other processors are held to are the x87's.
#include "ArithmeticCases.h"
#include "Extended.h"
#include "Mapping.h"
#include "X87Reference.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

TVector x87Product(const TVector &v, const TMatrix &m)
{
    TVector r;
    X87MulVectorMatrix(v, m, r);
    return r;
}

// Takes an x87 long double apart by its bytes: on this little-endian machine the first 8 hold the
// significand and the next 2 the sign and exponent. The rest of sizeof value is padding with no
// defined content, so it must stay out of the comparison. 1.0L gives the significand
// 0x8000000000000000 and signAndExponent 0x3FFF.
Extended::X87Bits bitsOf(long double value)
{
    Extended::X87Bits bits{};
    unsigned char bytes[sizeof value];
    std::memcpy(bytes, &value, sizeof value);
    std::memcpy(&bits.significand, bytes, 8);
    std::memcpy(&bits.signAndExponent, bytes + 8, 2);
    return bits;
}

// The mask drops the sign, so either sign counts. With the exponent all ones, a significand of
// just the top bit is an infinity; any other pattern is taken as a NaN.
bool isNaN(const Extended::X87Bits &bits)
{
    return (bits.signAndExponent & 0x7FFF) == 0x7FFF && bits.significand != std::uint64_t{1} << 63;
}

// Equal bits, where any NaN matches any NaN.
testing::AssertionResult sameValue(const Extended::X87Bits &ours, long double x87)
{
    // Comparing the bits keeps +0 and -0 apart, and shows a difference in the last of the 64
    // significand bits that a double would round away.
    const Extended::X87Bits theirs = bitsOf(x87);
    if (ours == theirs || (isNaN(ours) && isNaN(theirs)))
        return testing::AssertionSuccess();
    return testing::AssertionFailure()
            << std::hex << "ours " << ours.signAndExponent << ":" << ours.significand << ", x87 "
            << theirs.signAndExponent << ":" << theirs.significand;
}

// The bit comparison tells 0.0 from -0.0, which == would not. Only a NaN differs from itself, so
// two NaNs match whatever their payloads.
bool sameDouble(double a, double b)
{
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b) || (a != a && b != b);
}

TEST(X87Oracle, GivesTheExpectedHardProducts)
{
    for (const ProductCase &c : HardProducts()) {
        const TVector x87 = x87Product(c.v, c.m);
        TVector ours;
        MulVectorMatrix(c.v, c.m, ours);
        for (std::size_t j = 0; j < 4; ++j) {
            // The table is held to the hardware first and the portable product to the hardware
            // second, so the message tells which of the two disagrees.
            EXPECT_TRUE(sameDouble(x87[j], c.expected[j]))
                    << c.name << " expects " << c.expected[j] << ", the x87 gives " << x87[j];
            EXPECT_TRUE(sameDouble(ours[j], x87[j]))
                    << c.name << ": " << ours[j] << ", the x87 gives " << x87[j];
        }
    }
}

TEST(X87Oracle, GivesTheExpectedHardMappings)
{
    for (const MappingCase &c : HardMappings()) {
        EXPECT_EQ(X87ProjectToPixel(c.c, c.size), c.expected) << c.name;
        EXPECT_EQ(ProjectToPixel(c.c, c.size), X87ProjectToPixel(c.c, c.size)) << c.name;
    }
}

// Same inputs as arithmetic_test's random run, one by one against the x87,
// and the x87's digest of them is the one every processor is held to.
TEST(X87Oracle, AgreesOnTheRandomInputs)
{
    // The digest depends on the order of the draws: vector before matrix, all products before the
    // mappings, and size before coordinate. Swapping any of them changes the inputs and so the
    // digest.
    RandomInputs inputs;
    Digest x87Digest;
    int mismatches = 0;
    for (int i = 0; i < RandomProducts; ++i) {
        const TVector v = inputs.NextVector();
        const TMatrix m = inputs.NextMatrix();
        const TVector x87 = x87Product(v, m);
        TVector ours;
        MulVectorMatrix(v, m, ours);
        for (std::size_t j = 0; j < 4; ++j) {
            x87Digest.Add(x87[j]);
            // The count goes up only when the values differ, because && stops before the increment
            // otherwise. Every mismatch is counted, but just the first five are printed.
            if (!sameDouble(ours[j], x87[j]) && ++mismatches <= 5)
                ADD_FAILURE() << "product " << i << ", component " << j << ": " << ours[j]
                              << ", the x87 gives " << x87[j];
        }
    }
    for (int i = 0; i < RandomMappings; ++i) {
        const int size = inputs.NextSize();
        const double c = inputs.NextCoordinate();
        const std::int32_t x87 = X87ProjectToPixel(c, size);
        x87Digest.Add(x87);
        // The count carries on from the products: after 5 mismatches there, 5 mappings can still
        // be printed, and after 10 none.
        if (ProjectToPixel(c, size) != x87 && ++mismatches <= 10)
            ADD_FAILURE() << "mapping " << c << " on " << size << ": " << ProjectToPixel(c, size)
                          << ", the x87 gives " << x87;
    }
    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(x87Digest.Value(), ExpectedRandomDigest)
            << std::hex << "the x87's digest is " << x87Digest.Value();
}

// Each operation on its own, on the random stream's doubles and integers.
TEST(X87Oracle, AgreesOnEachOperation)
{
    RandomInputs inputs;
    int mismatches = 0;
    const auto check = [&mismatches](const char *what, const Extended &ours, long double x87) {
        const testing::AssertionResult same = sameValue(ours.Bits(), x87);
        if (!same && ++mismatches <= 10)
            ADD_FAILURE() << what << ": " << same.message();
        if (!sameDouble(ours.ToDouble(), static_cast<double>(x87)) && ++mismatches <= 10)
            ADD_FAILURE() << what << " to double: " << ours.ToDouble() << ", the x87 gives "
                          << static_cast<double>(x87);
    };
    for (int i = 0; i < 1'000'000; ++i) {
        const TVector a = inputs.NextVector();
        const TVector b = inputs.NextMatrix()[0];
        // A drawn size below 2500 makes n negative. One of exactly 2500 makes the division below a
        // division by zero, where both sides must agree on the infinity or NaN.
        const int n = inputs.NextSize() - 2500;
        const Extended widened(a[0]);
        check("widened", widened, a[0]);
        const Extended product = Extended::Product(a[1], b[1]);
        // The cast makes the multiplication run in long double; without it the product of two
        // doubles could be rounded to 53 bits before it is widened.
        const long double x87Product = static_cast<long double>(a[1]) * b[1];
        check("product", product, x87Product);
        const Extended sum = product + Extended::Product(a[2], b[2]);
        const long double x87Sum = x87Product + static_cast<long double>(a[2]) * b[2];
        check("sum", sum, x87Sum);
        check("times an integer", sum * n, x87Sum * n);
        check("by an integer", sum / n, x87Sum / n);
        // Multiplies before dividing, in the same order as sum * n / 4 below, since each step
        // rounds and another order could give other bits.
        const long double scaled = x87Sum * n / 4;
        // Converting a NaN or an out-of-range value to an integer is undefined in C++, so those
        // cases are settled before the cast: NaN gives 0, 3e9 gives 2147483647, and -7.75 reaches
        // the cast and gives -7.
        const std::int32_t x87Whole = std::isnan(scaled) ? 0
                : scaled <= std::numeric_limits<std::int32_t>::min()
                ? std::numeric_limits<std::int32_t>::min()
                : scaled >= std::numeric_limits<std::int32_t>::max()
                ? std::numeric_limits<std::int32_t>::max()
                : static_cast<std::int32_t>(scaled);
        if ((sum * n / 4).TruncateToInt32() != x87Whole && ++mismatches <= 10)
            ADD_FAILURE() << "truncation of " << static_cast<double>(scaled);
    }
    EXPECT_EQ(mismatches, 0);
}

} // namespace
