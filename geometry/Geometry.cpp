#include "Geometry.h"

void MulVectorMatrix(TVector V, TMatrix M, TVector &R)
{
    for (std::size_t j = 0; j < 4; ++j) {
        // Products and partial sums in extended precision, added left to right;
        // the component is rounded to double once, when it is stored.
        long double sum = static_cast<long double>(V[0]) * M[0][j];
        sum += static_cast<long double>(V[1]) * M[1][j];
        sum += static_cast<long double>(V[2]) * M[2][j];
        sum += static_cast<long double>(V[3]) * M[3][j];
        R[j] = static_cast<double>(sum);
    }
}
