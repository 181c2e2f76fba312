#pragma once

#include <QWidget>

#include <functional>

// The top-level widget of a form; tells its owner when it has been closed.
class FormWidget : public QWidget
{
    Q_OBJECT

public:
    FormWidget();

    std::function<void()> onClosed;

protected:
    void closeEvent(QCloseEvent *event) override;
};
