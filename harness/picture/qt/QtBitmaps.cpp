/*
 * Reads an image control's bitmap through its Qt widget and turns it into the plain pixel form
 * that the checks compare.
 */
#include "QtBitmaps.h"

#include "Image.h"
#include "ImageWidget.h"
#include "QtPeers.h"

#include <QtGlobal>

void preferOffscreenPlatform()
{
    // A variable that is set but empty counts as unset here.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

const QImage &BitmapOf(TImage *image)
{
    return static_cast<ImageWidget *>(widgetOf(image))->bitmap();
}

Rgb32Image toRgb32(const QImage &picture)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    Rgb32Image pixels{rgb.width(), rgb.height(), {}};
    pixels.pixels.reserve(static_cast<std::size_t>(rgb.width())
                          * static_cast<std::size_t>(rgb.height()));
    // The mask drops the alpha byte, so opaque red 0xFFFF0000 is stored as 0xFF0000, equal to
    // rgb(255, 0, 0).
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            pixels.pixels.push_back(rgb.pixel(x, y) & 0xFFFFFFu);
    return pixels;
}

Rgb32Image PixelsOf(TImage *image)
{
    return toRgb32(BitmapOf(image));
}
