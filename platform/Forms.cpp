#include "Forms.h"
#include "FormWidget.h"
#include "Placement.h"
#include "QtColors.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

namespace {

// The stored descriptions measure a form by its outer frame, drawn by the
// original platform with 4-pixel borders and a 19-pixel caption. On Linux the
// window manager draws the frame, so the client area is what is kept.
constexpr int FrameBorder = 4;
constexpr int FrameCaption = 19;

// The form's outer frame as stored: its place and its client area with the
// original platform's frame around it.
QRect storedFrame(const QWidget &form)
{
    return {form.pos(), form.size() + QSize(2 * FrameBorder, FrameCaption + 2 * FrameBorder)};
}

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

TCustomForm::TCustomForm(TComponent *Owner)
    : TControl(Owner, new FormWidget)
    , m_window(static_cast<FormWidget *>(Widget()))
{ }

void TCustomForm::Close()
{
    m_window->close();
}

void TCustomForm::Show()
{
    // The stored place was chosen on one large screen; on this desktop's
    // screens the whole frame must stay within reach.
    QList<QRect> areas;
    for (const QScreen *screen : QGuiApplication::screens())
        areas.append(screen->availableGeometry());
    m_window->move(placeFrame(storedFrame(*m_window), areas));
    m_window->show();
}

std::string TCustomForm::Caption() const
{
    return m_window->windowTitle().toStdString();
}

TForm::TForm(TComponent *Owner, const TFormDescription &Description)
    : TCustomForm(Owner)
    , m_description(Description)
{
    Name = Description.Name;
    QWidget *form = Widget();
    form->setWindowTitle(QString::fromStdString(Description.Caption));
    form->move(Description.Left, Description.Top);
    form->resize(Description.Width - 2 * FrameBorder,
                 Description.Height - FrameCaption - 2 * FrameBorder);
    QPalette palette = form->palette();
    palette.setColor(QPalette::Window, toQColor(Description.Color));
    form->setPalette(palette);
    form->setFont(toQFont(Description.Font));

    std::vector<const TControlDescription *> tabOrder;
    for (const TControlDescription &control : Description.Controls) {
        TControl *made = makeControl(this, control);
        made->Name = control.Name;
        made->Widget()->setParent(form);
        made->SetBounds(control.Left, control.Top, control.Width, control.Height);
        made->Widget()->setAccessibleName(QString::fromStdString(control.AccessibleName));
        made->Widget()->setAccessibleDescription(
                QString::fromStdString(control.AccessibleDescription));
        if (control.TabOrder >= 0)
            tabOrder.push_back(&control);
    }

    std::stable_sort(tabOrder.begin(), tabOrder.end(),
                     [](auto *a, auto *b) { return a->TabOrder < b->TabOrder; });
    QWidget *previous = nullptr;
    for (const TControlDescription *control : tabOrder) {
        QWidget *next = static_cast<TControl *>(FindComponent(control->Name))->Widget();
        if (previous)
            QWidget::setTabOrder(previous, next);
        else
            next->setFocus(); // the first in tab order has the focus when shown
        previous = next;
    }
}

void TForm::Publish(const std::string &handlerName, const TNotifyEvent &handler)
{
    for (const TControlDescription &control : m_description.Controls) {
        if (control.OnClick == handlerName)
            static_cast<TButton *>(FindComponent(control.Name))->OnClick = handler;
    }
}
