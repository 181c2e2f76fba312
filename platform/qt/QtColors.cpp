#include "QtColors.h"
#include "TextColor.h"

#include <QGuiApplication>
#include <QPalette>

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

std::uint32_t ColorToRGB(TColor color)
{
    return toQColor(color).rgb() & 0xFFFFFFu;
}

std::vector<std::uint32_t> PaletteTextColors()
{
    const QPalette palette = QGuiApplication::palette();
    return {palette.color(QPalette::Text).rgb() & 0xFFFFFFu,
            palette.color(QPalette::ButtonText).rgb() & 0xFFFFFFu};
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
