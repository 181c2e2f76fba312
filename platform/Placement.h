#pragma once

#include "Graphics.h"

#include <vector>

// A rectangle on the desktop, in pixels.
struct ScreenRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Where a window's frame goes on this desktop: at its stored place where the
// whole frame fits in the available area of the screen it falls on, the one
// holding its top-left corner or else the nearest; otherwise moved the least
// that brings it inside, and where it is larger than the area, to the area's
// top-left corner.
TPoint placeFrame(const ScreenRect &frame, const std::vector<ScreenRect> &availableAreas);
