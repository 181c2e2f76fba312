/*
 * Draws a picture through a temporary main form and runs the message loop under a timeout, both on
 * the process's QApplication.
 */
#include "TestSupport.h"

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
    return static_cast<ImageWidget *>(image->Widget())->bitmap();
}

QImage ReferencePicture()
{
    TAxesForm *const saved = Form1;
    TForm1 form(nullptr);
    // The global points at the local form while the click runs and is put back before return,
    // since form dies with the call.
    Form1 = &form;
    form.Button2Click(&form);
    QImage picture = BitmapOf(form.Image1).copy();
    Form1 = saved;
    return picture;
}

bool RunDrivenBy(const std::function<void()> &drive, int timeoutMs)
{
    bool timedOut = false;
    // A zero timer fires once the loop is processing events.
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
