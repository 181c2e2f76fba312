#pragma once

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
