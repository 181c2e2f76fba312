#pragma once

#include <QWidget>

#include <functional>

// The top-level widget of a form; tells its owner when it has been closed.
class FormWidget : public QWidget
{
public:
    std::function<void()> onClosed;

protected:
    void closeEvent(QCloseEvent *event) override;
};
