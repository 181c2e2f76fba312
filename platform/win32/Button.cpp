#include "Button.h"
#include "Text.h"
#include "Win32Peers.h"

namespace {

std::unique_ptr<ControlPeer> makePushButton()
{
    // BS_NOTIFY: the form hears of focus changes and makes the focused
    // button the one Enter presses.
    HWND button = CreateWindowExW(
            0, L"BUTTON", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | BS_NOTIFY, 0, 0,
            0, 0, Win32::parkingWindow(), nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!button)
        Win32::failToStart(L"cannot make a push button");
    return std::make_unique<ControlPeer>(button);
}

} // namespace

TButton::TButton(TComponent *Owner)
    : TControl(Owner, makePushButton())
{
    Peer().onClick = [this] {
        if (OnClick)
            OnClick(this);
    };
}

void TButton::SetCaption(const std::string &caption)
{
    SetWindowTextW(hwndOf(this), toWide(caption).c_str());
}

std::string TButton::Caption() const
{
    HWND button = hwndOf(this);
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(button)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
            GetWindowTextW(button, text.data(), static_cast<int>(text.size()))));
    return toUtf8(text);
}
