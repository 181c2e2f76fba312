#include "Controls.h"

TControl::TControl(TComponent *Owner, ControlPeer *peer, PeerDeleter deleter)
    : TComponent(Owner)
    , m_peer(peer, deleter)
{ }

TControl::~TControl()
{
    DestroyComponents(); // while this control is still on the screen to hold them
}
