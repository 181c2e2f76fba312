#pragma once

#include <cstdint>

// The pixel for a projected coordinate c along an image side of `size`
// pixels: the window from -2 to 2 covers 0 to size. ((c + 2) * size) / 4 with
// a 64-bit significand, truncated toward zero; beyond the 32-bit range the
// pixel saturates, and NaN gives 0.
std::int32_t ProjectToPixel(double c, int size);
