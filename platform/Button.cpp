#include "Button.h"

#include <QPushButton>

TButton::TButton(TComponent *Owner)
    : TControl(Owner, new QPushButton)
{
    auto *button = static_cast<QPushButton *>(Widget());
    // Outside a dialog a push button ignores Enter unless it is auto-default.
    button->setAutoDefault(true);
    QObject::connect(button, &QPushButton::clicked, button, [this] {
        if (OnClick)
            OnClick(this);
    });
}

void TButton::SetCaption(const std::string &caption)
{
    static_cast<QPushButton *>(Widget())->setText(QString::fromStdString(caption));
}

std::string TButton::Caption() const
{
    return static_cast<QPushButton *>(Widget())->text().toStdString();
}
