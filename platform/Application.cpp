/*
 * Keeps the application's forms from creation to the end of the run. Adopt records each one, and
 * the first becomes the main form. Run shows that form, waits for its closing, then destroys the
 * forms, clears their references and releases the backend.
 */
#include "Backend.h"
#include "Forms.h"

#include <vector>

namespace {
TApplication theApplication;
} // namespace

TApplication *Application = &theApplication;

struct TApplication::Private {
    TCustomForm *mainForm = nullptr;
    // Each clears a reference CreateForm has set.
    std::vector<std::function<void()>> forgetForms;
};

TApplication::TApplication()
    : TComponent(nullptr)
    , d(std::make_unique<Private>())
{ }

TApplication::~TApplication() = default;

void TApplication::Initialize()
{
    Backend::initialize();
}

void TApplication::Adopt(TCustomForm *form, std::function<void()> forget)
{
    // Ahead of the early return, so that later forms' references are cleared too.
    d->forgetForms.push_back(std::move(forget));
    if (d->mainForm)
        return;
    d->mainForm = form;
    Backend::endRunOnClose(*form);
}

void TApplication::Run()
{
    if (d->mainForm) {
        d->mainForm->Show();
        Backend::runUntilClosed(*d->mainForm);
    }
    // Backend::release expects the forms to be gone already.
    DestroyComponents();
    for (const auto &forget : d->forgetForms)
        forget();
    d->forgetForms.clear();
    d->mainForm = nullptr;
    Backend::release();
}

TCustomForm *TApplication::MainForm() const
{
    return d->mainForm;
}
