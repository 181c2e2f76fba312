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

struct ClientSize {
    int width = 0;
    int height = 0;
};

// The stored descriptions measure a form by its outer frame, drawn by the
// original platform with 4-pixel borders and a 19-pixel caption. The client
// area inside it is what every backend keeps; this desktop's frame, or the
// page's, goes around it.
inline constexpr int FrameBorder = 4;
inline constexpr int FrameCaption = 19;

// The client area inside a frame of the stored descriptions' size.
ClientSize clientInside(int frameWidth, int frameHeight);
// That frame around a client area, from the frame's top-left corner.
ScreenRect frameAround(TPoint frameAt, ClientSize client);

// Where a window's frame goes on this desktop: at its stored place where the
// whole frame fits in the available area of the screen it falls on, the one
// holding its top-left corner or else the nearest; otherwise moved the least
// that brings it inside, and where it is larger than the area, to the area's
// top-left corner.
TPoint placeFrame(const ScreenRect &frame, const std::vector<ScreenRect> &availableAreas);
