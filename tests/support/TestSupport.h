#pragma once

#include <QImage>

class TImage;

// Tests run on Qt's offscreen platform unless a display was asked for: with
// neither DISPLAY nor WAYLAND_DISPLAY set and no QT_QPA_PLATFORM chosen, a
// QApplication would abort (also when a test runner merely lists the tests).
void preferOffscreenPlatform();

// The bitmap an image control shows; null before its first drawing.
const QImage &BitmapOf(TImage *image);

// The picture the draw button makes in the real main window, rendered here on
// this process's QApplication.
QImage ReferencePicture();
