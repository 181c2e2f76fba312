#pragma once

#include "AxesPicture.h"
#include "WindowFacts.h"

#include <QPoint>
#include <QRect>
#include <QSize>

// The window's facts in Qt's types, for the tests that read Qt's widgets or
// an X server's pixels.
constexpr QPoint toQPoint(WindowFacts::Point point)
{
    return {point.x, point.y};
}

constexpr QSize toQSize(WindowFacts::Size size)
{
    return {size.width, size.height};
}

constexpr QRect toQRect(WindowFacts::Box box)
{
    return {box.x, box.y, box.width, box.height};
}

// An axis's label cell in the image area, as the canvas measures it.
inline QRect labelCellOf(const WindowFacts::Axis &axis)
{
    const AxesPicture::Cell cell = AxesPicture::cellAt({axis.end.x, axis.end.y}, axis.label);
    return {cell.x, cell.y, cell.width, cell.height};
}
