#pragma once

#include <array>

// Points of space in homogeneous form and the 4 x 4 matrices that move them.
// Both are plain values: copied on assignment and when passed.

using TVector = std::array<double, 4>; // x, y, z, w
using TMatrix = std::array<TVector, 4>; // [row][column], row after row

// End points of the unit axes. They are points (w = 1), so a translation moves them.
inline constexpr TVector AxisX = {1, 0, 0, 1};
inline constexpr TVector AxisY = {0, 1, 0, 1};
inline constexpr TVector AxisZ = {0, 0, 1, 1};

inline constexpr TMatrix IdentityMatrix = {{
        {1, 0, 0, 0},
        {0, 1, 0, 0},
        {0, 0, 1, 0},
        {0, 0, 0, 1},
}};

// R = V * M with V as a row vector: column j of M gives component j of R, and
// with w = 1 row 3 of M is the translation. V and M are copies, so R may be V.
void MulVectorMatrix(TVector V, TMatrix M, TVector &R);
