#include "Forms.h"
#include "FormWidget.h"
#include "Placement.h"
#include "QtColors.h"
#include "QtPeers.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

// The stored descriptions measure a form by its outer frame, drawn by the
// original platform with 4-pixel borders and a 19-pixel caption. On Linux the
// window manager draws the frame, so the client area is what is kept.
constexpr int FrameBorder = 4;
constexpr int FrameCaption = 19;

} // namespace

TCustomForm::TCustomForm(TComponent *Owner)
    : TControl(Owner, std::make_unique<ControlPeer>(new FormWidget))
{ }

void TCustomForm::Close()
{
    widgetOf(this)->close();
}

void TCustomForm::Show()
{
    // The stored place was chosen on one large screen; on this desktop's
    // screens the whole frame must stay within reach.
    QWidget *window = widgetOf(this);
    std::vector<ScreenRect> areas;
    for (const QScreen *screen : QGuiApplication::screens()) {
        const QRect area = screen->availableGeometry();
        areas.push_back({area.x(), area.y(), area.width(), area.height()});
    }
    const ScreenRect frame{window->x(), window->y(), window->width() + 2 * FrameBorder,
                           window->height() + FrameCaption + 2 * FrameBorder};
    const TPoint place = placeFrame(frame, areas);
    window->move(place.X, place.Y);
    window->show();
}

std::string TCustomForm::Caption() const
{
    return widgetOf(this)->windowTitle().toStdString();
}

void TCustomForm::SetCaption(const std::string &caption)
{
    widgetOf(this)->setWindowTitle(QString::fromStdString(caption));
}

void TCustomForm::SetColor(TColor color)
{
    QWidget *window = widgetOf(this);
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, toQColor(color));
    window->setPalette(palette);
}

void TCustomForm::SetFont(const TFont &font)
{
    widgetOf(this)->setFont(toQFont(font));
}

void TCustomForm::SetFrameBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    QWidget *window = widgetOf(this);
    window->move(ALeft, ATop);
    window->resize(AWidth - 2 * FrameBorder, AHeight - FrameCaption - 2 * FrameBorder);
}

void TCustomForm::SetTabOrder(const std::vector<TControl *> &order)
{
    for (QWidget *child : widgetOf(this)->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        child->setFocusPolicy(Qt::NoFocus);
    QWidget *previous = nullptr;
    for (const TControl *control : order) {
        QWidget *next = widgetOf(control);
        next->setFocusPolicy(Qt::StrongFocus);
        if (previous)
            QWidget::setTabOrder(previous, next);
        else
            next->setFocus(); // the first in tab order has the focus when shown
        previous = next;
    }
}
