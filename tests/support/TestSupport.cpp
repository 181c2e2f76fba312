/*
 * Draws the reference picture in a temporary main window, and runs the message loop with a driver
 * callback under a watchdog timer.
 */
#include "TestSupport.h"

#include "AsForm1.h"
#include "MainForm.h"

#include <QApplication>
#include <QTimer>

QImage ReferencePicture()
{
    AsForm1<TForm1> window(nullptr);
    window.form.Button2Click(&window.form);
    return BitmapOf(window.form.Image1).copy();
}

bool RunDrivenBy(const std::function<void()> &drive, int timeoutMs)
{
    bool timedOut = false;
    // The timer fires only when Run processes events, so drive runs inside the loop.
    QTimer::singleShot(0, drive);
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        timedOut = true;
        QApplication::exit(1);
    });
    watchdog.start(timeoutMs);
    Application->Run();
    return !timedOut;
}
