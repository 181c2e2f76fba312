/*
 * Ties a control to a page element that is created with its peer and removed with it. Calls go to
 * the page by element number.
 */
#include "Controls.h"
#include "Dom.h"
#include "WebPeers.h"

// make gets the pointer while the peer is still being constructed, so it may be kept for later
// events but not used yet.
ControlPeer::ControlPeer(int (*make)(ControlPeer *peer))
    : element(make(this))
{ }

ControlPeer::~ControlPeer()
{
    dom_remove(element);
}

int TControl::Width() const
{
    return m_peer->width;
}

int TControl::Height() const
{
    return m_peer->height;
}

// CSS pixels are the descriptions' pixels at 96 per inch; the browser scales
// them to the screen.
void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    // Width() and Height() answer from these copies without asking the page.
    m_peer->width = AWidth;
    m_peer->height = AHeight;
    dom_set_bounds(m_peer->element, ALeft, ATop, AWidth, AHeight);
}

void TControl::SetParent(TControl *AParent)
{
    dom_set_parent(m_peer->element, AParent ? AParent->m_peer->element : 0);
}

void TControl::SetAccessibleName(const std::string &name)
{
    dom_set_accessible_name(m_peer->element, name.c_str());
}

void TControl::SetAccessibleDescription(const std::string &description)
{
    dom_set_accessible_description(m_peer->element, description.c_str());
}
