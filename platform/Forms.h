#pragma once

#include "Button.h"
#include "Controls.h"
#include "FormDescription.h"
#include "Image.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// A top-level window.
class TCustomForm : public TControl
{
public:
    // Closes the window as its close box does; closing the main form ends
    // the application's run.
    void Close();
    // Shows the window at its stored place, moved where the whole frame is on
    // a screen.
    void Show();
    std::string Caption() const;

protected:
    explicit TCustomForm(TComponent *Owner);

    void SetCaption(const std::string &caption);
    void SetColor(TColor color);
    void SetFont(const TFont &font);
    // The outer frame on the screen, as the stored descriptions measure it.
    void SetFrameBounds(int ALeft, int ATop, int AWidth, int AHeight);
    // The controls that take the focus, in tab order; the first has it when
    // the window is shown. The others take no focus.
    void SetTabOrder(const std::vector<TControl *> &order);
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

    // Connects to the window system. Where that is impossible the program
    // ends here, telling the user why in one line, with exit code 1.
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
