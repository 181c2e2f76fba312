/*
 * Turns the program's colours and fonts into Qt's. System colours are looked up in the application
 * palette at each call, so a changed palette shows at the next use. Text colours also pass a
 * contrast check against their background, which may replace them.
 */
#include "QtColors.h"

#include <QGuiApplication>
#include <QPalette>

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace {

constexpr double LegibleContrast = 4.5;

// The top bit marks a system colour: it is set in clBtnFace (0x80000001) and clear in clRed
// (0x00FF0000).
bool isSystemColor(TColor color)
{
    return (color & 0x80000000u) != 0;
}

// Relative luminance as WCAG 2 defines it for sRGB.
double luminance(const QColor &color)
{
    const auto linear = [](double c) {
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF())
            + 0.0722 * linear(color.blueF());
}

// Ranges from 1 for equal luminance to 21 for black on white: (1 + 0.05) / (0 + 0.05). The order
// of the arguments does not matter.
double contrast(const QColor &a, const QColor &b)
{
    const double first = luminance(a);
    const double second = luminance(b);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

} // namespace

QColor toQColor(TColor color)
{
    switch (color) {
    case clBtnFace:
        return QGuiApplication::palette().color(QPalette::Button);
    case clWindowText:
        return QGuiApplication::palette().color(QPalette::WindowText);
    default:
        return QColor::fromRgb(color & 0xFFFFFFu);
    }
}

QColor toQTextColor(TColor text, TColor background)
{
    const QColor wanted = toQColor(text);
    const QColor cell = toQColor(background);
    // A plain colour is returned even where it cannot be read; only system colours are replaced.
    if (!isSystemColor(text) || contrast(wanted, cell) >= LegibleContrast)
        return wanted;

    const QPalette palette = QGuiApplication::palette();
    QColor best = wanted;
    for (const QColor &candidate :
         {palette.color(QPalette::Text), palette.color(QPalette::ButtonText)}) {
        // The strict comparison keeps the earlier colour on a tie, beginning with the wanted one.
        if (contrast(candidate, cell) > contrast(best, cell))
            best = candidate;
    }
    if (contrast(best, cell) >= LegibleContrast)
        return best;
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    return contrast(black, cell) >= contrast(white, cell) ? black : white;
}

QFont toQFont(const TFont &font)
{
    // "MS Sans Serif" is rarely installed on Linux; the style hint lets
    // fontconfig fall back to the desktop's plain sans-serif face.
    QFont result(QString::fromStdString(font.Name));
    result.setStyleHint(QFont::SansSerif);
    // A pixel size, unlike a point size, does not vary with the desktop's font DPI.
    result.setPixelSize(font.Height);
    return result;
}
