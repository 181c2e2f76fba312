#include "QtColors.h"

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

QFont toQFont(const TFont &font)
{
    // "MS Sans Serif" is rarely installed on Linux; the style hint lets
    // fontconfig fall back to the desktop's plain sans-serif face.
    QFont result(QString::fromStdString(font.Name));
    result.setStyleHint(QFont::SansSerif);
    result.setPixelSize(font.Height);
    return result;
}
