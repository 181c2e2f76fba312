#pragma once

#include "Geometry.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

// The picture's arithmetic as the x87 does it, in its own long double: the
// reference for the 64-bit-significand type, in tests and benchmarks on x86.
static_assert(LDBL_MANT_DIG == 64, "the reference is the x87's extended format");

// Products and sums in long double, one rounding to double at the end.
inline void X87MulVectorMatrix(TVector V, TMatrix M, TVector &R)
{
    for (std::size_t j = 0; j < 4; ++j) {
        long double sum = static_cast<long double>(V[0]) * M[0][j];
        sum += static_cast<long double>(V[1]) * M[1][j];
        sum += static_cast<long double>(V[2]) * M[2][j];
        sum += static_cast<long double>(V[3]) * M[3][j];
        R[j] = static_cast<double>(sum);
    }
}

inline std::int32_t X87ProjectToPixel(double c, int size)
{
    const long double pixel = ((static_cast<long double>(c) + 2) * size) / 4;
    if (std::isnan(pixel))
        return 0;
    if (pixel <= std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    if (pixel >= std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(pixel);
}
