#pragma once

#include <QImage>
#include <QRect>
#include <QRgb>

#include <cmath>

// Relative luminance and contrast ratio as WCAG 2 defines them, to tell
// whether ink on the screen can be read.
inline double luminance(QRgb pixel)
{
    const auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(pixel)) + 0.7152 * linear(qGreen(pixel))
            + 0.0722 * linear(qBlue(pixel));
}

inline double contrastOnWhite(QRgb pixel)
{
    return 1.05 / (luminance(pixel) + 0.05);
}

// The contrast text needs to be read (WCAG's level AA for body text).
inline constexpr double LegibleContrast = 4.5;

// How many pixels of the cell can be read on white.
inline int legiblePixels(const QImage &picture, const QRect &cell)
{
    int legible = 0;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x)
            legible += contrastOnWhite(picture.pixel(x, y)) >= LegibleContrast;
    return legible;
}
