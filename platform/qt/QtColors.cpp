#include "QtColors.h"
#include "Backend.h"

#include <QGuiApplication>
#include <QPalette>

namespace {

std::uint32_t fromQColor(const QColor &color)
{
    return color.rgb() & 0xFFFFFFu;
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
        return toQColor(static_cast<std::uint32_t>(color & 0xFFFFFFu));
    }
}

QColor toQColor(std::uint32_t rgb)
{
    return QColor::fromRgb(rgb);
}

std::uint32_t ColorToRGB(TColor color)
{
    return fromQColor(toQColor(color));
}

std::vector<std::uint32_t> PaletteTextColors()
{
    const QPalette palette = QGuiApplication::palette();
    return {fromQColor(palette.color(QPalette::Text)),
            fromQColor(palette.color(QPalette::ButtonText))};
}

QFont toQFont(const TFont &font)
{
    // "MS Sans Serif" is rarely installed on Linux; the style hint lets
    // fontconfig fall back to the desktop's plain sans-serif face.
    QFont result(QString::fromLatin1(font.Name));
    result.setStyleHint(QFont::SansSerif);
    result.setPixelSize(font.Height);
    return result;
}
