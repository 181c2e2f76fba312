#pragma once

#include <QList>
#include <QPoint>
#include <QRect>

// Where a window's frame goes on this desktop: at its stored place where the
// whole frame fits in the available area of the screen it falls on, the one
// holding its top-left corner or else the nearest; otherwise moved the least
// that brings it inside, and where it is larger than the area, to the area's
// top-left corner.
QPoint placeFrame(const QRect &frame, const QList<QRect> &availableAreas);
