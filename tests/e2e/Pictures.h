#pragma once

#include <QImage>
#include <QPoint>

#include <optional>
#include <string>

// The first pixel, row by row, where two pictures differ (in RGB), or where
// their sizes differ; nullopt when they are equal.
std::optional<QPoint> firstDifference(const QImage &actual, const QImage &expected);

// A readable account of how actual differs from expected, for failure messages.
std::string describeDifference(const QImage &actual, const QImage &expected);

// The one colour every pixel has, if there is one.
std::optional<QRgb> uniformColour(const QImage &image);

std::string colourName(QRgb colour);
