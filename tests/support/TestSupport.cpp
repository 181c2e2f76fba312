#include "TestSupport.h"

#include "ImageWidget.h"
#include "MainForm.h"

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
    Form1 = &form;
    form.Button2Click(&form);
    QImage picture = BitmapOf(form.Image1).copy();
    Form1 = saved;
    return picture;
}
