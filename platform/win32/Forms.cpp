/*
 * Makes the top-level windows, handles their messages, and places, shows and styles them. The
 * window procedure finds the form's peer through the window and works on the state kept there:
 * background brush, font, resolution and last focused control. Button notifications arrive at the
 * form, which passes clicks on to the button's own peer. Closing only hides the window and calls
 * onClosed; the window itself lasts as long as its peer. Sizes are given at 96 pixels to the inch
 * and scaled to the peer's resolution, while frame positions are screen pixels.
 */
#include "Forms.h"
#include "Backend.h"
#include "Colors.h"
#include "Fonts.h"
#include "Text.h"
#include "Win32Peers.h"

namespace {

// Used both to make the window and to work out its frame in placeForm; the two must agree or the
// client area gets the wrong size. WS_CLIPCHILDREN keeps the form's erasing off its controls.
constexpr DWORD FormStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
constexpr DWORD FormExStyle = WS_EX_CONTROLPARENT;

FormPeer &peerOf(const TCustomForm *form)
{
    return static_cast<FormPeer &>(form->Peer());
}

std::unique_ptr<ControlPeer> makeFormWindow()
{
    if (!Win32::registerClasses())
        Win32::failToStart(L"cannot register the window classes");
    HWND window = CreateWindowExW(FormExStyle, Win32::FormClass, L"", FormStyle, CW_USEDEFAULT,
                                  CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    if (!window)
        Win32::failToStart(L"cannot make the window");
    auto peer = std::make_unique<FormPeer>(window);
    peer->dpi = dpiOf(window);
    return peer;
}

// The window has moved to a monitor of another resolution: it takes the
// place Windows suggests, and its controls and font scale to the new one.
void changeResolution(FormPeer &form, int dpi, const RECT &suggested)
{
    // The old resolution is the divisor for rescaling: going from 96 to 144, a control 100 wide
    // becomes 150.
    const int before = form.dpi;
    form.dpi = dpi;
    HFONT font = makeFont(form.fontDescription, dpi);
    for (HWND child = GetWindow(form.hwnd, GW_CHILD); child;
         child = GetWindow(child, GW_HWNDNEXT)) {
        RECT place{};
        GetWindowRect(child, &place);
        // GetWindowRect answers in screen coordinates, but MoveWindow places a child relative to
        // its parent's client area.
        MapWindowPoints(nullptr, form.hwnd, reinterpret_cast<POINT *>(&place), 2);
        const auto rescale = [&](LONG value) { return MulDiv(value, dpi, before); };
        MoveWindow(child, rescale(place.left), rescale(place.top),
                   rescale(place.right - place.left), rescale(place.bottom - place.top), FALSE);
        SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    // Deleted only now that the children have been given the new font.
    if (form.font)
        DeleteObject(form.font);
    form.font = font;
    SetWindowPos(form.hwnd, nullptr, suggested.left, suggested.top,
                 suggested.right - suggested.left, suggested.bottom - suggested.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(form.hwnd, nullptr, TRUE);
}

BOOL CALLBACK addWorkArea(HMONITOR monitor, HDC, LPRECT, LPARAM areas)
{
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (GetMonitorInfoW(monitor, &info)) {
        const RECT &work = info.rcWork;
        // The list is the one availableAreas passes in; the enumeration ends before that call
        // returns, so the pointer stays valid.
        reinterpret_cast<std::vector<ScreenRect> *>(areas)->push_back(
                {work.left, work.top, work.right - work.left, work.bottom - work.top});
    }
    // Goes on to the next monitor, even when this one gave no information.
    return TRUE;
}

// The focused push button is the one Enter presses, and looks it.
void markDefault(HWND button, bool isDefault)
{
    SendMessageW(button, BM_SETSTYLE, isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
}

} // namespace

FormPeer::~FormPeer()
{
    // Only a brush made for a plain colour belongs to the peer; a system colour's brush is shared.
    if (ownsBackground)
        DeleteObject(background);
    if (font)
        DeleteObject(font);
}

LRESULT CALLBACK Win32::formProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Null while the window is still being made, once its peer has let go of it, and for the
    // parking window, which uses this class without a peer. The default handling serves in those
    // cases.
    auto *form = dynamic_cast<FormPeer *>(ControlPeer::of(window));
    if (!form)
        return DefWindowProcW(window, message, wParam, lParam);
    switch (message) {
    case WM_COMMAND: {
        // Null when the command comes from a menu or an accelerator key.
        HWND control = reinterpret_cast<HWND>(lParam);
        ControlPeer *peer = control ? ControlPeer::of(control) : nullptr;
        if (!peer)
            break;
        switch (HIWORD(wParam)) {
        case BN_CLICKED:
            if (peer->onClick)
                peer->onClick();
            return 0;
        case BN_SETFOCUS:
            // Kept so that WM_SETFOCUS and showAt can give the focus back to this control.
            form->lastFocus = control;
            markDefault(control, true);
            return 0;
        case BN_KILLFOCUS:
            markDefault(control, false);
            return 0;
        default:
            break;
        }
        break;
    }
    // IsDialogMessageW asks this when Enter is pressed. Naming the focused control by its id makes
    // Enter press that one, which is why SetParent gives each control a different id.
    case DM_GETDEFID: {
        HWND focus = GetFocus();
        if (focus && GetParent(focus) == window && ControlPeer::of(focus))
            return MAKELRESULT(GetDlgCtrlID(focus), DC_HASDEFID);
        return 0;
    }
    case WM_SETFOCUS:
        // Back to the control that had the focus when the window was left.
        if (form->lastFocus && IsWindow(form->lastFocus))
            SetFocus(form->lastFocus);
        return 0;
    case WM_ERASEBKGND: {
        RECT client{};
        GetClientRect(window, &client);
        FillRect(reinterpret_cast<HDC>(wParam), &client, form->background);
        // Nonzero says that the background has been erased.
        return 1;
    }
    case WM_CTLCOLORBTN:
        // The brush a button paints behind itself, so that its edges match the form.
        return reinterpret_cast<LRESULT>(form->background);
    case WM_DPICHANGED:
        changeResolution(*form, HIWORD(wParam), *reinterpret_cast<const RECT *>(lParam));
        return 0;
    // Returns without DefWindowProcW, which would destroy the window while its peer still holds
    // it.
    case WM_CLOSE:
        // The close box, Alt+F4 and the system menu's Close all come here.
        ShowWindow(window, SW_HIDE);
        if (form->onClosed)
            form->onClosed();
        return 0;
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

TCustomForm::TCustomForm(TComponent *Owner)
    : TControl(Owner, makeFormWindow())
{ }

void TCustomForm::Close()
{
    // Sent, not posted: the window is hidden and onClosed has run by the time this returns.
    SendMessageW(hwndOf(this), WM_CLOSE, 0, 0);
}

ScreenRect Backend::frameOf(const TCustomForm &form)
{
    RECT frame{};
    GetWindowRect(hwndOf(&form), &frame);
    return {frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top};
}

// The monitors' work areas.
std::vector<ScreenRect> Backend::availableAreas()
{
    std::vector<ScreenRect> areas;
    EnumDisplayMonitors(nullptr, nullptr, addWorkArea, reinterpret_cast<LPARAM>(&areas));
    return areas;
}

void Backend::showAt(TCustomForm &form, TPoint place)
{
    HWND window = hwndOf(&form);
    RECT frame{};
    GetWindowRect(window, &frame);
    if (place.X != frame.left || place.Y != frame.top)
        SetWindowPos(window, nullptr, place.X, place.Y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ShowWindow(window, SW_SHOWNORMAL);
    SetForegroundWindow(window);
    // Until the user has moved the focus, this is the first control of the tab order.
    if (HWND first = peerOf(&form).lastFocus)
        SetFocus(first);
    UpdateWindow(window);
}

std::string TCustomForm::Caption() const
{
    return windowText(hwndOf(this));
}

void TCustomForm::SetCaption(const std::string &caption)
{
    SetWindowTextW(hwndOf(this), toWide(caption).c_str());
}

void TCustomForm::SetColor(TColor color)
{
    FormPeer &peer = peerOf(this);
    if (peer.ownsBackground)
        DeleteObject(peer.background);
    // A system colour's brush follows the desktop's colour scheme.
    HBRUSH system = systemBrush(color);
    // Records who deletes the brush, for the next SetColor and for the destructor.
    peer.ownsBackground = system == nullptr;
    peer.background = system ? system : CreateSolidBrush(toColorRef(color));
    InvalidateRect(peer.hwnd, nullptr, TRUE);
}

void TCustomForm::SetFont(const TFont &font)
{
    FormPeer &peer = peerOf(this);
    if (peer.font)
        DeleteObject(peer.font);
    // Controls receive the font when SetParent puts them in the form, so it has to be set before
    // they are added. The description is kept to make the font again at another resolution.
    peer.fontDescription = font;
    peer.font = makeFont(font, peer.dpi);
}

void Backend::placeForm(TCustomForm &form, TPoint frameAt, ClientSize client)
{
    const int dpi = peerOf(&form).dpi;
    // A client area of 400 by 300 at 144 dots per inch becomes 600 by 450. The next call widens
    // the rectangle by the frame, which moves left and top below zero, so the outer size is taken
    // as differences.
    RECT frame{0, 0, MulDiv(client.width, dpi, 96), MulDiv(client.height, dpi, 96)};
    AdjustWindowRectExForDpi(&frame, FormStyle, FALSE, FormExStyle, static_cast<UINT>(dpi));
    SetWindowPos(hwndOf(&form), nullptr, frameAt.X, frameAt.Y, frame.right - frame.left,
                 frame.bottom - frame.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void TCustomForm::SetTabOrder(const std::vector<TControl *> &order)
{
    // The dialog keys go through the children in their z-order. The others
    // stay above: windows are repainted from the top, so the picture drawn
    // by a click is shown before the buttons' own repainting.
    HWND window = hwndOf(this);
    // Clears the tab stop from every child first, so that only the controls in the list keep one.
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        SetWindowLongPtrW(child, GWL_STYLE, GetWindowLongPtrW(child, GWL_STYLE) & ~WS_TABSTOP);
    for (const TControl *control : order) {
        HWND next = hwndOf(control);
        SetWindowLongPtrW(next, GWL_STYLE, GetWindowLongPtrW(next, GWL_STYLE) | WS_TABSTOP);
        // Sending each in turn to the bottom leaves them in list order: after A, B and C, the
        // z-order ends in A, B, C.
        SetWindowPos(next, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    peerOf(this).lastFocus = order.empty() ? nullptr : hwndOf(order.front());
}
