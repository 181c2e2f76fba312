/*
 * Builds a form's controls from a stored description and connects handlers to them by name. The
 * constructor sets the form's own properties, makes each control with the form as owner and
 * parent, then sets the tab order. Both the tab order and Publish find controls again by name, so
 * names must be unique within a form.
 */
#include "Forms.h"

#include <algorithm>

namespace {

TControl *makeControl(TComponent *owner, const TControlDescription &control)
{
    switch (control.Class) {
    case TControlClass::Image:
        return new TImage(owner);
    case TControlClass::Button: {
        auto *button = new TButton(owner);
        button->SetCaption(control.Caption);
        return button;
    }
    }
    return nullptr;
}

} // namespace

TForm::TForm(TComponent *Owner, const TFormDescription &Description)
    : TCustomForm(Owner)
    , m_description(Description)
{
    Name = Description.Name;
    SetCaption(Description.Caption);
    SetColor(Description.Color);
    SetFont(Description.Font);
    SetFrameBounds(Description.Left, Description.Top, Description.Width, Description.Height);

    std::vector<const TControlDescription *> tabOrder;
    for (const TControlDescription &control : Description.Controls) {
        TControl *made = makeControl(this, control);
        made->Name = control.Name;
        made->SetParent(this);
        made->SetBounds(control.Left, control.Top, control.Width, control.Height);
        made->SetAccessibleName(control.AccessibleName);
        made->SetAccessibleDescription(control.AccessibleDescription);
        if (control.TabOrder >= 0)
            tabOrder.push_back(&control);
    }

    // Equal TabOrder values keep the description's order: 2, 0, -1, 0 gives the second, fourth and
    // first control, the third left out.
    std::stable_sort(tabOrder.begin(), tabOrder.end(),
                     [](auto *a, auto *b) { return a->TabOrder < b->TabOrder; });
    std::vector<TControl *> focusable;
    focusable.reserve(tabOrder.size());
    for (const TControlDescription *control : tabOrder)
        focusable.push_back(static_cast<TControl *>(FindComponent(control->Name)));
    SetTabOrder(focusable);
}

void TForm::Publish(const std::string &handlerName, const TNotifyEvent &handler)
{
    // Only Button entries may name a handler, as the cast is unchecked.
    for (const TControlDescription &control : m_description.Controls) {
        if (control.OnClick == handlerName)
            static_cast<TButton *>(FindComponent(control.Name))->OnClick = handler;
    }
}
