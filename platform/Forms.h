#pragma once

#include "Button.h"
#include "Controls.h"
#include "FormDescription.h"
#include "Image.h"

#include <functional>
#include <memory>
#include <string>

class FormWidget;

// A top-level window.
class TCustomForm : public TControl
{
public:
    // Closes the window as its close box does; closing the main form ends
    // the application's run.
    void Close();
    void Show();
    std::string Caption() const;

protected:
    explicit TCustomForm(TComponent *Owner);

private:
    friend class TApplication;
    FormWidget *m_window;
};

// A window made from its stored description. A derived form publishes its
// fields and handlers by name, and the description's controls and events are
// bound to them.
class TForm : public TCustomForm
{
protected:
    TForm(TComponent *Owner, const TFormDescription &Description);

    template<class TField>
    void Publish(const std::string &name, TField *&field)
    {
        field = dynamic_cast<TField *>(FindComponent(name));
    }
    void Publish(const std::string &handlerName, const TNotifyEvent &handler);

private:
    const TFormDescription &m_description;
};

// The program's application object: starts the platform, makes the forms,
// runs the message loop.
class TApplication : public TComponent
{
public:
    TApplication();
    ~TApplication() override;

    // Connects to the display. Where that is impossible the program ends here
    // with one line on stderr and exit code 1.
    void Initialize();

    // Makes a form and stores it in Reference; the first form made is the
    // main form. Reference is cleared when the application destroys the form.
    template<class TFormClass, class TReference>
    void CreateForm(TReference *&Reference)
    {
        auto *form = new TFormClass(this);
        Reference = form;
        Adopt(form, [&Reference] { Reference = nullptr; });
    }

    // Shows the main form and runs the message loop until it closes; then
    // destroys the forms.
    void Run();

    TCustomForm *MainForm() const;

private:
    void Adopt(TCustomForm *form, std::function<void()> forget);

    struct Private;
    std::unique_ptr<Private> d;
};

extern TApplication *Application;
