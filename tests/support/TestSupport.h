#pragma once

#include "QtBitmaps.h"

#include <QImage>

#include <functional>

// The picture the draw button makes in the real main window, rendered here on
// this process's QApplication: for comparing draws with one another only;
// whether it is right, AxesPicture tells.
QImage ReferencePicture();

// Runs the program's message loop (Application->Run) with `drive` called from
// inside it once it has started. Returns false when the run had not ended
// after `timeoutMs`; it is then stopped.
bool RunDrivenBy(const std::function<void()> &drive, int timeoutMs);
