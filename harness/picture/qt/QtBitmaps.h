#pragma once

#include "Rgb32Image.h"

#include <QImage>

class TImage;

// A process that draws with the layer runs on Qt's offscreen platform unless
// a display was asked for: with neither DISPLAY nor WAYLAND_DISPLAY set and
// no QT_QPA_PLATFORM chosen, a QApplication would abort (also when a test
// runner merely lists the tests).
void preferOffscreenPlatform();

// The bitmap an image control shows; null before its first drawing.
const QImage &BitmapOf(TImage *image);

// A picture's pixels as the shared checks read them.
Rgb32Image toRgb32(const QImage &picture);
