/*
 * Converts between a form's frame and its client area, and fits a frame onto a screen. placeFrame
 * picks the area nearest the frame's top-left corner, then keepInside shifts each axis on its own.
 */
#include "Placement.h"

#include <algorithm>
#include <cstdint>

namespace {

// How far point lies outside area along each axis, squared and summed.
std::int64_t distanceSquared(const ScreenRect &area, int x, int y)
{
    // For an area from 0 of width 1920, x = 1919 gives 0, 1920 gives 1 and -5 gives 5.
    const std::int64_t dx = std::max({area.x - x, 0, x - (area.x + area.width - 1)});
    const std::int64_t dy = std::max({area.y - y, 0, y - (area.y + area.height - 1)});
    return dx * dx + dy * dy;
}

// The start of a span of length size kept inside [low, low + room).
int keepInside(int start, int size, int low, int room)
{
    // The size test comes first because std::clamp is undefined when its upper bound is below its
    // lower. A start of 1800, size 300, in 0 to 1920 gives 1620.
    return size > room ? low : std::clamp(start, low, low + room - size);
}

} // namespace

ClientSize clientInside(int frameWidth, int frameHeight)
{
    return {frameWidth - 2 * FrameBorder, frameHeight - FrameCaption - 2 * FrameBorder};
}

ScreenRect frameAround(TPoint frameAt, ClientSize client)
{
    return {frameAt.X, frameAt.Y, client.width + 2 * FrameBorder,
            client.height + FrameCaption + 2 * FrameBorder};
}

TPoint placeFrame(const ScreenRect &frame, const std::vector<ScreenRect> &availableAreas)
{
    if (availableAreas.empty())
        return {frame.x, frame.y};
    // Of equally near areas the first listed wins.
    const ScreenRect &area = *std::min_element(availableAreas.cbegin(), availableAreas.cend(),
                                               [&](const ScreenRect &a, const ScreenRect &b) {
                                                   return distanceSquared(a, frame.x, frame.y)
                                                           < distanceSquared(b, frame.x, frame.y);
                                               });
    return {keepInside(frame.x, frame.width, area.x, area.width),
            keepInside(frame.y, frame.height, area.y, area.height)};
}
