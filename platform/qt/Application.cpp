#include "FormWidget.h"
#include "Forms.h"
#include "PlatformErrors.h"
#include "QtPeers.h"

#include <QApplication>

#include <vector>

namespace {
TApplication theApplication;
} // namespace

TApplication *Application = &theApplication;

struct TApplication::Private {
    std::unique_ptr<QApplication> app; // only when Initialize made it
    TCustomForm *mainForm = nullptr;
    std::vector<std::function<void()>> forgetForms;
};

TApplication::TApplication()
    : TComponent(nullptr)
    , d(std::make_unique<Private>())
{ }

TApplication::~TApplication() = default;

void TApplication::Initialize()
{
    if (QApplication::instance())
        return; // a host such as a test runner made it already
    installPlatformErrorHandler();
    static int argc = 1;
    static char name[] = "axes";
    static char *argv[] = {name, nullptr};
    QGuiApplication::setDesktopFileName(QStringLiteral(AXES_APP_ID));
    d->app = std::make_unique<QApplication>(argc, argv);
    platformStarted();
}

void TApplication::Adopt(TCustomForm *form, std::function<void()> forget)
{
    d->forgetForms.push_back(std::move(forget));
    if (d->mainForm)
        return;
    d->mainForm = form;
    static_cast<FormWidget *>(widgetOf(form))->onClosed = [] { QApplication::exit(0); };
}

void TApplication::Run()
{
    if (d->mainForm) {
        d->mainForm->Show();
        // Where no window manager hands it the focus, take it: the keyboard
        // works on the new window right away.
        widgetOf(d->mainForm)->activateWindow();
        // The main form's closing ends the run, and nothing else does: not
        // the last of the other windows closing while it is hidden.
        QApplication::setQuitOnLastWindowClosed(false);
        QApplication::exec();
    }
    DestroyComponents();
    for (const auto &forget : d->forgetForms)
        forget();
    d->forgetForms.clear();
    d->mainForm = nullptr;
    d->app.reset();
}

TCustomForm *TApplication::MainForm() const
{
    return d->mainForm;
}
