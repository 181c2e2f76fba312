#include "Geometry.h"
#include "Extended.h"

void MulVectorMatrix(TVector V, TMatrix M, TVector &R)
{
    for (std::size_t j = 0; j < 4; ++j) {
        // Products and partial sums with a 64-bit significand, added left to
        // right; the component is rounded to double once, when it is stored.
        const Extended sum = Extended::Product(V[0], M[0][j]) + Extended::Product(V[1], M[1][j])
                + Extended::Product(V[2], M[2][j]) + Extended::Product(V[3], M[3][j]);
        R[j] = sum.ToDouble();
    }
}
