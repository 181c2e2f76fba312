#pragma once

#include "Graphics.h"

#include <vector>

// A run of pixels along a row (or, for a steep line, a column).
struct PixelRun {
    int x = 0;
    int y = 0;
    int length = 0;
    bool vertical = false;
};

// The pixels a one-pixel solid pen covers from one pixel to another, both
// included, inside a raster of the given size: the ones the Linux program's
// canvas sets for the same line (Qt's aliased lines). Along the line's longer
// extent each step takes one pixel; across it, the pixel holding the line
// there, counted in 1/64 pixel with a 16.16 slope.
std::vector<PixelRun> penLine(TPoint from, TPoint to, int width, int height);
