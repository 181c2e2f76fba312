#include "Geometry.h"
#include "Extended.h"

#include <bit>
#include <cstdint>

namespace {

// Whether x is a multiple of 2^-12 below 2^12 in magnitude, as the entries of
// the usual views are (0, 1, halves, quarters ...).
bool isCoarse(double x)
{
    const auto bits = std::bit_cast<std::uint64_t>(x);
    if ((bits << 1) == 0)
        return true; // +0 or -0
    const int exponent = static_cast<int>((bits >> 52) & 0x7FF) - 1023;
    if (exponent < -12 || exponent > 11)
        return false;
    // The fraction's bits worth less than 2^-12.
    const std::uint64_t finer = (std::uint64_t{1} << (40 - exponent)) - 1;
    return (bits & finer) == 0;
}

bool allCoarse(const TVector &V, const TMatrix &M)
{
    bool coarse = true;
    for (std::size_t i = 0; i < 4; ++i) {
        coarse = coarse && isCoarse(V[i]);
        for (double entry : M[i])
            coarse = coarse && isCoarse(entry);
    }
    return coarse;
}

} // namespace

void MulVectorMatrix(TVector V, TMatrix M, TVector &R)
{
    // With coarse entries every product is a multiple of 2^-24 below 2^24 and
    // every sum of four one below 2^26: 50 bits, exact in a double, so plain
    // doubles give what the 64-bit significand gives, sooner.
    if (allCoarse(V, M)) {
        for (std::size_t j = 0; j < 4; ++j)
            R[j] = V[0] * M[0][j] + V[1] * M[1][j] + V[2] * M[2][j] + V[3] * M[3][j];
        return;
    }
    for (std::size_t j = 0; j < 4; ++j) {
        // Products and partial sums with a 64-bit significand, added left to
        // right; the component is rounded to double once, when it is stored.
        const Extended sum = Extended::Product(V[0], M[0][j]) + Extended::Product(V[1], M[1][j])
                + Extended::Product(V[2], M[2][j]) + Extended::Product(V[3], M[3][j]);
        R[j] = sum.ToDouble();
    }
}
