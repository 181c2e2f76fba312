/*
 * Builds the button on a QPushButton held by its peer, which also stores the caption. Qt's clicked
 * signal leads to Click, and so to OnClick.
 */
#include "Button.h"
#include "QtPeers.h"

#include <QPushButton>

namespace {

QPushButton *pushButtonOf(const TButton *button)
{
    // The cast holds because the constructor below gives each TButton a QPushButton.
    return static_cast<QPushButton *>(widgetOf(button));
}

} // namespace

TButton::TButton(TComponent *Owner)
    : TControl(Owner, std::make_unique<ControlPeer>(new QPushButton))
{
    QPushButton *button = pushButtonOf(this);
    // Outside a dialog a push button ignores Enter unless it is auto-default.
    button->setAutoDefault(true);
    QObject::connect(button, &QPushButton::clicked, button, [this] { Click(); });
}

void TButton::SetCaption(const std::string &caption)
{
    pushButtonOf(this)->setText(QString::fromStdString(caption));
}

std::string TButton::Caption() const
{
    return pushButtonOf(this)->text().toStdString();
}
