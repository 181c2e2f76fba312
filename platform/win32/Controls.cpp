#include "Controls.h"
#include "Text.h"
#include "Win32Peers.h"

ControlPeer::ControlPeer(HWND window)
    : hwnd(window)
{
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

ControlPeer::~ControlPeer()
{
    // Messages sent while the window goes no longer reach this peer.
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    DestroyWindow(hwnd);
}

ControlPeer *ControlPeer::of(HWND window)
{
    return reinterpret_cast<ControlPeer *>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

// Places and sizes are counted at 96 pixels per inch, as the descriptions
// are laid out; on the screen they scale with its resolution.
int TControl::Width() const
{
    RECT client{};
    GetClientRect(m_peer->hwnd, &client);
    return MulDiv(client.right - client.left, 96, dpiOf(m_peer->hwnd));
}

int TControl::Height() const
{
    RECT client{};
    GetClientRect(m_peer->hwnd, &client);
    return MulDiv(client.bottom - client.top, 96, dpiOf(m_peer->hwnd));
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    const int dpi = dpiOf(m_peer->hwnd);
    MoveWindow(m_peer->hwnd, MulDiv(ALeft, dpi, 96), MulDiv(ATop, dpi, 96), MulDiv(AWidth, dpi, 96),
               MulDiv(AHeight, dpi, 96), TRUE);
}

void TControl::SetParent(TControl *AParent)
{
    HWND window = m_peer->hwnd;
    HWND parent = AParent ? AParent->m_peer->hwnd : Win32::parkingWindow();
    if (GetParent(window) != parent) // most controls are made in their parent
        ::SetParent(window, parent);
    // An id of its own, by which the dialog keys name the control.
    static LONG_PTR lastId = 100;
    SetWindowLongPtrW(window, GWLP_ID, ++lastId);
    // A child takes its form's font, as a dialog's controls do.
    if (const auto *form = AParent ? dynamic_cast<FormPeer *>(AParent->m_peer.get()) : nullptr)
        SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(form->font), FALSE);
}

void TControl::SetAccessibleName(const std::string &name)
{
    m_peer->accessible.name = toWide(name);
}

void TControl::SetAccessibleDescription(const std::string &description)
{
    m_peer->accessible.description = toWide(description);
}
