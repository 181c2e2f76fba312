/*
 * Implements forms on a FormWidget owned by the control's peer; caption, colours, font and
 * geometry are kept in that widget. Backend measures a form with frameOf and the screens with
 * availableAreas, then positions it with placeForm or showAt.
 */
#include "Forms.h"
#include "Backend.h"
#include "FormWidget.h"
#include "QtColors.h"
#include "QtPeers.h"

#include <QGuiApplication>
#include <QScreen>

TCustomForm::TCustomForm(TComponent *Owner)
    : TControl(Owner, std::make_unique<ControlPeer>(new FormWidget))
{ }

void TCustomForm::Close()
{
    // Sends a close event, so this ends in FormWidget::closeEvent and its onClosed, just as the
    // window's own close box does.
    widgetOf(this)->close();
}

// The window manager draws the frame, and says how until the window is shown.
ScreenRect Backend::frameOf(const TCustomForm &form)
{
    // For a window, x() and y() give the frame's corner, while width() and height() leave the
    // frame out.
    const QWidget *window = widgetOf(&form);
    return frameAround({window->x(), window->y()}, {window->width(), window->height()});
}

std::vector<ScreenRect> Backend::availableAreas()
{
    std::vector<ScreenRect> areas;
    for (const QScreen *screen : QGuiApplication::screens()) {
        // Leaves out the space the desktop reserves for panels. Screens share one coordinate
        // system, so a second one may start at x = 1920 rather than 0.
        const QRect area = screen->availableGeometry();
        areas.push_back({area.x(), area.y(), area.width(), area.height()});
    }
    return areas;
}

void Backend::showAt(TCustomForm &form, TPoint place)
{
    QWidget *window = widgetOf(&form);
    // Moved before it is shown, so that the window doesn't appear elsewhere first.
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
    // Changes a copy of the widget's palette, which keeps its other colour roles.
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, toQColor(color));
    window->setPalette(palette);
}

void TCustomForm::SetFont(const TFont &font)
{
    widgetOf(this)->setFont(toQFont(font));
}

void Backend::placeForm(TCustomForm &form, TPoint frameAt, ClientSize client)
{
    QWidget *window = widgetOf(&form);
    window->move(frameAt.X, frameAt.Y);
    // resize() takes the client size without the frame, whereas move() places the frame's corner.
    window->resize(client.width, client.height);
}

void TCustomForm::SetTabOrder(const std::vector<TControl *> &order)
{
    // Controls missing from the order can't take the focus by Tab or click. Only direct children
    // are reset, so the controls need their parent before this is called.
    for (QWidget *child : widgetOf(this)->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        child->setFocusPolicy(Qt::NoFocus);
    QWidget *previous = nullptr;
    for (const TControl *control : order) {
        QWidget *next = widgetOf(control);
        next->setFocusPolicy(Qt::StrongFocus);
        // Links neighbours in pairs: A, B, C gives (A, B), then (B, C).
        if (previous)
            QWidget::setTabOrder(previous, next);
        else
            next->setFocus(); // the first in tab order has the focus when shown
        previous = next;
    }
}
