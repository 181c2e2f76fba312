#include "Button.h"
#include "Text.h"
#include "Win32Peers.h"

namespace {

// The procedure a button had before it was replaced. Buttons share one window class, so one
// variable serves them all.
WNDPROC standardButtonProcedure = nullptr;

// The standard push button, answering screen readers itself: a push button
// whose default action presses it.
LRESULT CALLBACK buttonProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // An answer of 0 or a missing peer falls through to the standard procedure.
    if (message == WM_GETOBJECT)
        if (const ControlPeer *peer = ControlPeer::of(window))
            if (const LRESULT answer = answerGetObject(window, wParam, lParam, peer->accessible))
                return answer;
    return CallWindowProcW(standardButtonProcedure, window, message, wParam, lParam);
}

std::unique_ptr<ControlPeer> makePushButton(TComponent *owner)
{
    // BS_NOTIFY: the form hears of focus changes and makes the focused
    // button the one Enter presses.
    HWND button = CreateWindowExW(
            0, L"BUTTON", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | BS_NOTIFY, 0, 0,
            0, 0, Win32::initialParent(owner), nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!button)
        Win32::failToStart(L"cannot make a push button");
    standardButtonProcedure = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(button, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(buttonProcedure)));
    auto peer = std::make_unique<ControlPeer>(button);
    peer->accessible.role = ROLE_SYSTEM_PUSHBUTTON;
    peer->accessible.defaultAction = L"Press";
    return peer;
}

} // namespace

TButton::TButton(TComponent *Owner)
    : TControl(Owner, makePushButton(Owner))
{
    Peer().onClick = [this] { Click(); };
}

void TButton::SetCaption(const std::string &caption)
{
    SetWindowTextW(hwndOf(this), toWide(caption).c_str());
}

std::string TButton::Caption() const
{
    return windowText(hwndOf(this));
}
