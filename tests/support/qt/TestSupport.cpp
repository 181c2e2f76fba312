/*
 * Reads image controls' bitmaps through their Qt widgets, converts them to the neutral picture
 * type, and runs the message loop under a timeout.
 */
#include "TestSupport.h"

#include "AsForm1.h"
#include "ImageWidget.h"
#include "MainForm.h"

#include <QApplication>
#include <QTimer>
#include <QtGlobal>

void preferOffscreenPlatform()
{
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
    // The mask drops the alpha byte, so opaque red 0xFFFF0000 is stored as 0xFF0000; a null
    // picture gives 0 x 0 and no pixels.
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            pixels.pixels.push_back(rgb.pixel(x, y) & 0xFFFFFFu);
    return pixels;
}

Rgb32Image PixelsOf(TImage *image)
{
    return toRgb32(BitmapOf(image));
}

QImage ReferencePicture()
{
    AsForm1<TForm1> window(nullptr);
    window.form.Button2Click(&window.form);
    // The copy outlives window, which is destroyed on return.
    return BitmapOf(window.form.Image1).copy();
}

bool RunDrivenBy(const std::function<void()> &drive, int timeoutMs)
{
    bool timedOut = false;
    QTimer::singleShot(0, drive);
    QTimer watchdog;
    watchdog.setSingleShot(true);
    // Quitting with a flag lets the caller tell a timeout from a run that ended by itself.
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        timedOut = true;
        QApplication::exit(1);
    });
    watchdog.start(timeoutMs);
    Application->Run();
    return !timedOut;
}
