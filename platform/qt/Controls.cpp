/*
 * Passes each call straight to the QWidget held by the control's peer, so the widget is the one
 * place where size and position are kept.
 */
#include "Controls.h"
#include "QtPeers.h"

int TControl::Width() const
{
    return m_peer->widget->width();
}

int TControl::Height() const
{
    return m_peer->widget->height();
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    m_peer->widget->setGeometry(ALeft, ATop, AWidth, AHeight);
}

void TControl::SetParent(TControl *AParent)
{
    // Qt hides a widget whose parent changes, so a control moved into a visible form stays hidden
    // until it is shown again.
    m_peer->widget->setParent(AParent ? AParent->m_peer->widget : nullptr);
}

void TControl::SetAccessibleName(const std::string &name)
{
    m_peer->widget->setAccessibleName(QString::fromStdString(name));
}

void TControl::SetAccessibleDescription(const std::string &description)
{
    m_peer->widget->setAccessibleDescription(QString::fromStdString(description));
}
