#pragma once

#include "Rgb32Image.h"

#include <QImage>

#include <functional>

class TImage;

// Tests run on Qt's offscreen platform unless a display was asked for: with
// neither DISPLAY nor WAYLAND_DISPLAY set and no QT_QPA_PLATFORM chosen, a
// QApplication would abort (also when a test runner merely lists the tests).
void preferOffscreenPlatform();

// The bitmap an image control shows; null before its first drawing.
const QImage &BitmapOf(TImage *image);

// A picture's pixels as the shared checks read them.
Rgb32Image toRgb32(const QImage &picture);

// The picture the draw button makes in the real main window, rendered here on
// this process's QApplication: for comparing draws with one another only;
// whether it is right, AxesPicture tells.
QImage ReferencePicture();

// Runs the program's message loop (Application->Run) with `drive` called from
// inside it once it has started. Returns false when the run had not ended
// after `timeoutMs`; it is then stopped.
bool RunDrivenBy(const std::function<void()> &drive, int timeoutMs);
