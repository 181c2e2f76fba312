/*
 * Accepts each close request, then calls onClosed if it is set.
 */
#include "FormWidget.h"

#include <QCloseEvent>

void FormWidget::closeEvent(QCloseEvent *event)
{
    event->accept();
    if (onClosed)
        onClosed();
}
