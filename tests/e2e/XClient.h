#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <chrono>
#include <optional>
#include <string>

struct _XDisplay;

// An X window id, as Xlib's Window (whose header clashes with Qt's and
// GoogleTest's names, so it stays in XClient.cpp).
using XWindow = unsigned long;

// This test's own connection to an X server: finds top-level windows, sends
// real input through the XTest extension and reads pixels back.
class XClient
{
public:
    explicit XClient(const std::string &displayName);
    ~XClient();
    XClient(const XClient &) = delete;
    XClient &operator=(const XClient &) = delete;

    // A viewable top-level window with this WM_NAME, if there is one now.
    std::optional<XWindow> findViewableWindow(const std::string &title);
    std::optional<XWindow> waitForViewableWindow(const std::string &title,
                                                 std::chrono::milliseconds timeout);

    // The window's inside (without border) in root coordinates.
    std::optional<QRect> rootGeometry(XWindow window);
    // The window with the X keyboard focus; PointerRoot (1) when keys go to
    // whatever window is under the pointer, as on a server without a window
    // manager where no client has taken the focus.
    XWindow inputFocus();
    // The top-level window under the pointer, if any.
    std::optional<XWindow> windowUnderPointer();
    bool acceptsDeleteWindow(XWindow window);

    // The pointer moves to (x, y) of the root window, then button 1 goes down
    // and up there.
    void click(QPoint rootPoint);
    void movePointer(QPoint rootPoint);
    // Button 1 goes down at one point and comes up at another, the pointer
    // moving between them as a hand would.
    void drag(QPoint fromRoot, QPoint toRoot);
    // A key press and release; false if no key of the keyboard map makes keysym.
    bool tapKey(unsigned long keysym);
    // Without a window manager a client may resize any window itself.
    void resizeWindow(XWindow window, QSize size);
    // What a window manager sends when the close box is used.
    void sendDeleteWindow(XWindow window);

    // The window's pixels in area (window coordinates), RGB32; null if the
    // window is gone.
    QImage grab(XWindow window, QRect area);

    // Whether an X server accepts connections at displayName.
    static bool serverAnswers(const std::string &displayName);

private:
    _XDisplay *m_display = nullptr;
};
