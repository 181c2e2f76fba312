#include "FormWidget.h"

#include <QAccessibleWidget>
#include <QCloseEvent>

namespace {

// Screen readers announce a form as a window with its caption, where a plain
// QWidget would show as a filler.
QAccessibleInterface *accessibleForm(const QString &className, QObject *object)
{
    if (className == QLatin1String("FormWidget") && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Window);
    return nullptr;
}

} // namespace

FormWidget::FormWidget()
{
    static const bool factoryInstalled = (QAccessible::installFactory(accessibleForm), true);
    Q_UNUSED(factoryInstalled);
}

void FormWidget::closeEvent(QCloseEvent *event)
{
    event->accept();
    if (onClosed)
        onClosed();
}
