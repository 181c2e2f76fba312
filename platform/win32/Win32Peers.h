#pragma once

#include "Accessibility.h"
#include "Controls.h"
#include "Graphics.h"

#include "WindowsApi.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// A control is a window, which its peer owns. The peer is kept in the
// window's GWLP_USERDATA, so messages find their way to it.
class ControlPeer
{
public:
    explicit ControlPeer(HWND window);
    virtual ~ControlPeer();
    ControlPeer(const ControlPeer &) = delete;
    ControlPeer &operator=(const ControlPeer &) = delete;

    static ControlPeer *of(HWND window);

    const HWND hwnd;
    // What a push button does when clicked.
    std::function<void()> onClick;
    // What screen readers are told of it.
    AccessibleFacts accessible;
};

// A canvas draws on a top-down 32-bit DIB section selected into a memory DC,
// at the screen's resolution: dpi pixels per inch, where the canvas counts
// 96 to the inch.
class BitmapPeer
{
public:
    BitmapPeer(int logicalWidth, int logicalHeight, int pixelsPerInch);
    ~BitmapPeer();
    BitmapPeer(const BitmapPeer &) = delete;
    BitmapPeer &operator=(const BitmapPeer &) = delete;

    // In device pixels.
    int device(int logical) const { return MulDiv(logical, dpi, 96); }
    // Selects the font, made at dpi, into dc. It stays selected, and is made
    // again only when the font asked for changes: making one costs more
    // than the drawing it serves.
    void selectFont(const TFont &font);

    const int dpi;
    const int width; // device pixels
    const int height;
    HDC dc = nullptr;
    std::uint32_t *bits = nullptr; // 0x00RRGGBB, row after row

private:
    HBITMAP m_dib = nullptr;
    HGDIOBJ m_previous = nullptr;
    HFONT m_font = nullptr;
    TFont m_fontMade;
    HGDIOBJ m_previousFont = nullptr;
};

// The image area: shows its bitmap, once there is one.
class ImagePeer : public ControlPeer
{
public:
    explicit ImagePeer(HWND window)
        : ControlPeer(window)
    { }

    std::unique_ptr<BitmapPeer> bitmap;
    // Marked for repainting and not yet painted: a drawing's many operations
    // ask the window system once.
    bool repaintPending = false;

    void markForRepaint()
    {
        if (repaintPending)
            return;
        repaintPending = true;
        InvalidateRect(hwnd, nullptr, FALSE);
    }
};

// A top-level window.
class FormPeer : public ControlPeer
{
public:
    explicit FormPeer(HWND window)
        : ControlPeer(window)
    { }
    ~FormPeer() override;

    HBRUSH background = GetSysColorBrush(COLOR_BTNFACE); // a system brush, or the form's own
    bool ownsBackground = false;
    TFont fontDescription;
    HFONT font = nullptr; // made at dpi
    int dpi = 96; // the monitor's the window is laid out for
    HWND lastFocus = nullptr; // given back when the window is active again
    std::function<void()> onClosed;
};

// The window classes, registered on first use, and the parent a control's
// window is made in.
namespace Win32 {
inline constexpr wchar_t FormClass[] = L"AxesForm";
inline constexpr wchar_t ImageClass[] = L"AxesImage";
// Registers the classes; false with the error in GetLastError.
bool registerClasses();
HWND parkingWindow();
// The owner's window where the owner is a control, as a form's controls are
// owned by the form; otherwise the parking window, which holds them until
// they are given a parent.
HWND initialParent(TComponent *owner);
LRESULT CALLBACK formProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK imageProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Ends the program, saying why in one line in a message box; exit code 1.
[[noreturn]] void failToStart(const wchar_t *what);
} // namespace Win32

// Pixels per inch where the window is shown; the layer counts 96.
inline int dpiOf(HWND window)
{
    const UINT dpi = GetDpiForWindow(window);
    return dpi ? static_cast<int>(dpi) : 96;
}

inline HWND hwndOf(const TControl *control)
{
    return control->Peer().hwnd;
}
