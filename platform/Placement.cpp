#include "Placement.h"

#include <algorithm>

namespace {

// How far point lies outside area along each axis, squared and summed.
qint64 distanceSquared(const QRect &area, QPoint point)
{
    const qint64 dx = std::max({area.left() - point.x(), 0, point.x() - area.right()});
    const qint64 dy = std::max({area.top() - point.y(), 0, point.y() - area.bottom()});
    return dx * dx + dy * dy;
}

// The start of a span of length size kept inside [low, low + room).
int keepInside(int start, int size, int low, int room)
{
    return size > room ? low : std::clamp(start, low, low + room - size);
}

} // namespace

QPoint placeFrame(const QRect &frame, const QList<QRect> &availableAreas)
{
    if (availableAreas.isEmpty())
        return frame.topLeft();
    const QRect area = *std::min_element(
            availableAreas.cbegin(), availableAreas.cend(), [&](const QRect &a, const QRect &b) {
                return distanceSquared(a, frame.topLeft()) < distanceSquared(b, frame.topLeft());
            });
    return {keepInside(frame.x(), frame.width(), area.x(), area.width()),
            keepInside(frame.y(), frame.height(), area.y(), area.height())};
}
