#include "Backend.h"
#include "FormWidget.h"
#include "Forms.h"
#include "PlatformErrors.h"
#include "QtPeers.h"

#include <QApplication>

#include <memory>

namespace {
std::unique_ptr<QApplication> madeHere; // only when initialize made it
} // namespace

void Backend::initialize()
{
    if (QApplication::instance())
        return; // a host such as a test runner made it already
    installPlatformErrorHandler();
    static int argc = 1;
    static char name[] = "axes";
    static char *argv[] = {name, nullptr};
    QGuiApplication::setDesktopFileName(QStringLiteral(AXES_APP_ID));
    madeHere = std::make_unique<QApplication>(argc, argv);
    platformStarted();
}

void Backend::endRunOnClose(TCustomForm &mainForm)
{
    static_cast<FormWidget *>(widgetOf(&mainForm))->onClosed = [] { QApplication::exit(0); };
}

void Backend::runUntilClosed(TCustomForm &mainForm)
{
    // Where no window manager hands it the focus, take it: the keyboard
    // works on the new window right away.
    widgetOf(&mainForm)->activateWindow();
    // The main form's closing ends the run, and nothing else does: not the
    // last of the other windows closing while it is hidden.
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::exec();
}

void Backend::release()
{
    madeHere.reset();
}
