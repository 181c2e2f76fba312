#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <chrono>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>

struct _XDisplay;

// An X window id, as Xlib's Window (whose header clashes with Qt's and
// GoogleTest's names, so it stays in XClient.cpp).
using XWindow = unsigned long;

// A connection of the tests' own to an X server: finds top-level windows,
// sends real input through the XTest extension and reads pixels back.
class XClient
{
public:
    // With authorityFile, its cookie is offered to the server.
    explicit XClient(const std::string &displayName, const std::string &authorityFile = {});
    ~XClient();
    XClient(const XClient &) = delete;
    XClient &operator=(const XClient &) = delete;

    // A viewable client window with this WM_NAME, if there is one now; with a
    // window manager it is the child of the manager's frame.
    std::optional<XWindow> findViewableWindow(const std::string &title);
    std::optional<XWindow> waitForViewableWindow(const std::string &title,
                                                 std::chrono::milliseconds timeout);

    // The window's inside (without border) in root coordinates.
    std::optional<QRect> rootGeometry(XWindow window);
    // The outside of the top-level window holding window: a window manager's
    // frame, or without one the window itself, border included.
    std::optional<QRect> frameGeometry(XWindow window);
    // WM_CLASS: instance and class.
    std::optional<std::pair<std::string, std::string>> windowClass(XWindow window);
    // The window with the X keyboard focus; PointerRoot (1) when keys go to
    // whatever window is under the pointer, as on a server without a window
    // manager where no client has taken the focus.
    XWindow inputFocus();
    // The top-level window under the pointer, if any.
    std::optional<XWindow> windowUnderPointer();
    bool acceptsDeleteWindow(XWindow window);
    // Whether a window manager has announced itself (_NET_SUPPORTING_WM_CHECK).
    bool windowManagerRunning();
    // Whether the window manager takes in windows mapped from now on: maps a
    // window of its own until the manager has put it in a frame, then
    // destroys it and waits until the frame is gone. A manager announces
    // itself before it is ready for windows, and openbox loses a window
    // mapped in between.
    bool windowManagerManages(std::chrono::milliseconds timeout);
    // Sets the X resources of the screen (RESOURCE_MANAGER), as xrdb does.
    void setResources(const std::string &resources);

    // Top-level windows mapped from now on are reported by nextMappedWindow.
    void watchMappedWindows();
    // The next top-level window mapped (not override-redirect), in the order
    // the server mapped them; nullopt once the deadline passes.
    std::optional<XWindow> nextMappedWindow(std::chrono::steady_clock::time_point deadline);
    // Forgets the events received so far.
    void discardEvents();

    // The pointer moves to (x, y) of the root window, then button 1 goes down
    // and up there.
    void click(QPoint rootPoint);
    void movePointer(QPoint rootPoint);
    // Button 1 down and up where the pointer is, sent without waiting.
    void pressAndRelease();
    // Button 1 goes down at one point and comes up at another, the pointer
    // moving between them as a hand would.
    void drag(QPoint fromRoot, QPoint toRoot);
    // A key press and release; false if no key of the keyboard map makes keysym.
    bool tapKey(unsigned long keysym);
    // The keys pressed in order and released in reverse, as a hand types
    // Shift+Tab or Alt+F4; false if no key of the keyboard map makes one.
    bool tapChord(std::initializer_list<unsigned long> keysyms);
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
