/*
 * Drives an X server over one Xlib connection that lives as long as the object. Windows are looked
 * up among the root's direct children, and their ids then go to the methods that measure, resize,
 * close or grab them. Faked XTEST input takes root coordinates while grab takes window
 * coordinates, so rootGeometry links the two. Methods that send input or requests end in XSync: on
 * return the server has processed them, though the client may not have reacted yet. X errors are
 * swallowed, so a query about a lost window gives an empty result.
 */
#include "XClient.h"

#include "Subprocess.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <bit>
#include <memory>
#include <stdexcept>

namespace {

// A window can vanish between listing and asking about it; such errors are
// answers here, not reasons to end the test process.
int ignoreError(Display *, XErrorEvent *)
{
    return 0;
}

// The position of the mask's lowest set bit: 0xff00 gives 8. For an empty mask countr_zero would
// give the full width of the type, and a shift by that much is undefined.
int shiftOf(unsigned long mask)
{
    return mask ? std::countr_zero(mask) : 0;
}

// Brings one colour channel to 0..255 whatever its width in the pixel. With the 5-bit mask 0xf800,
// pixel 0x8000 gives value 16, and 16 * 255 / 31 = 131. Channels of eight bits or more keep their
// top eight. The mask's bits must be contiguous.
int channel(unsigned long pixel, unsigned long mask)
{
    if (!mask)
        return 0;
    const unsigned long value = (pixel & mask) >> shiftOf(mask);
    const int bits = std::popcount(mask);
    return bits >= 8 ? static_cast<int>(value >> (bits - 8))
                     : static_cast<int>(value * 255 / ((1ul << bits) - 1));
}

} // namespace

XClient::XClient(const std::string &displayName)
{
    // Xlib keeps one error handler for the whole process, not one per connection, so this also
    // covers other Xlib connections in it.
    XSetErrorHandler(ignoreError);
    m_display = XOpenDisplay(displayName.c_str());
    if (!m_display)
        throw std::runtime_error("cannot open X display " + displayName);
    int eventBase, errorBase, major, minor;
    if (!XTestQueryExtension(m_display, &eventBase, &errorBase, &major, &minor)) {
        // The destructor does not run for an object whose constructor throws, so the connection is
        // closed here.
        XCloseDisplay(m_display);
        throw std::runtime_error("the X server " + displayName + " has no XTEST extension");
    }
}

XClient::~XClient()
{
    XCloseDisplay(m_display);
}

// Only the root's direct children are examined, so a window that a window manager has put inside a
// frame is not found by its own title. XQueryTree lists children from bottom to top; of several
// windows with the same title the lowest one wins.
std::optional<XWindow> XClient::findViewableWindow(const std::string &title)
{
    Window root, parent;
    Window *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(m_display, DefaultRootWindow(m_display), &root, &parent, &children, &count))
        return std::nullopt;
    // Frees the list on each way out of the loop; a root without children gives a null list, which
    // unique_ptr leaves alone.
    std::unique_ptr<Window, int (*)(void *)> owned(children, XFree);
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(m_display, children[i], &attributes)
            || attributes.map_state != IsViewable)
            continue;
        char *name = nullptr;
        if (XFetchName(m_display, children[i], &name) && name) {
            const bool match = title == name;
            XFree(name);
            if (match)
                return children[i];
        }
    }
    return std::nullopt;
}

std::optional<XWindow> XClient::waitForViewableWindow(const std::string &title,
                                                      std::chrono::milliseconds timeout)
{
    std::optional<XWindow> found;
    // The lambda stores each lookup in found, so after a timeout it holds the last, empty answer.
    pollUntil([&] { return (found = findViewableWindow(title)).has_value(); }, timeout,
              std::chrono::milliseconds(20));
    return found;
}

std::optional<QRect> XClient::rootGeometry(XWindow window)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(m_display, window, &attributes))
        return std::nullopt;
    // The attributes give a position relative to the parent, so the window's own origin (0, 0) is
    // translated to the root instead.
    int x = 0, y = 0;
    Window child;
    if (!XTranslateCoordinates(m_display, window, DefaultRootWindow(m_display), 0, 0, &x, &y,
                               &child))
        return std::nullopt;
    return QRect(x, y, attributes.width, attributes.height);
}

XWindow XClient::inputFocus()
{
    Window focus = None;
    int revertTo = 0;
    XGetInputFocus(m_display, &focus, &revertTo);
    return focus;
}

std::optional<XWindow> XClient::windowUnderPointer()
{
    Window root, child;
    int rootX, rootY, x, y;
    unsigned int mask;
    if (!XQueryPointer(m_display, DefaultRootWindow(m_display), &root, &child, &rootX, &rootY, &x,
                       &y, &mask)
        || child == None)
        return std::nullopt;
    return child;
}

// Reads the window's WM_PROTOCOLS list; a window without one gives false. Ask this before
// sendDeleteWindow, since a client that does not list the protocol need not act on the message.
bool XClient::acceptsDeleteWindow(XWindow window)
{
    const Atom deleteWindow = XInternAtom(m_display, "WM_DELETE_WINDOW", False);
    Atom *protocols = nullptr;
    int count = 0;
    if (!XGetWMProtocols(m_display, window, &protocols, &count))
        return false;
    bool found = false;
    for (int i = 0; i < count; ++i)
        found = found || protocols[i] == deleteWindow;
    XFree(protocols);
    return found;
}

void XClient::movePointer(QPoint rootPoint)
{
    XTestFakeMotionEvent(m_display, DefaultScreen(m_display), rootPoint.x(), rootPoint.y(),
                         CurrentTime);
    XSync(m_display, False);
}

void XClient::click(QPoint rootPoint)
{
    movePointer(rootPoint);
    XTestFakeButtonEvent(m_display, Button1, True, CurrentTime);
    XTestFakeButtonEvent(m_display, Button1, False, CurrentTime);
    XSync(m_display, False);
}

void XClient::drag(QPoint fromRoot, QPoint toRoot)
{
    movePointer(fromRoot);
    XTestFakeButtonEvent(m_display, Button1, True, CurrentTime);
    // The server has handled the press before the pointer starts to move.
    XSync(m_display, False);
    movePointer(toRoot);
    XTestFakeButtonEvent(m_display, Button1, False, CurrentTime);
    XSync(m_display, False);
}

// Taps the bare key without modifiers: a keysym that needs Shift, such as XK_A, comes out as the
// key's unshifted symbol.
bool XClient::tapKey(unsigned long keysym)
{
    const KeyCode code = XKeysymToKeycode(m_display, keysym);
    if (!code)
        return false;
    XTestFakeKeyEvent(m_display, code, True, CurrentTime);
    XTestFakeKeyEvent(m_display, code, False, CurrentTime);
    XSync(m_display, False);
    return true;
}

void XClient::resizeWindow(XWindow window, QSize size)
{
    XResizeWindow(m_display, window, static_cast<unsigned>(size.width()),
                  static_cast<unsigned>(size.height()));
    XSync(m_display, False);
}

void XClient::sendDeleteWindow(XWindow window)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(m_display, "WM_PROTOCOLS", False);
    // Format 32 means that the data is passed as longs, even where a long has 64 bits.
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(m_display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that created the
    // window.
    XSendEvent(m_display, window, False, NoEventMask, &event);
    XSync(m_display, False);
}

// The area must lie within the window and on the screen. Otherwise XGetImage fails with BadMatch,
// which the error handler swallows, and the result is null just as for a lost window.
QImage XClient::grab(XWindow window, QRect area)
{
    XImage *image
            = XGetImage(m_display, window, area.x(), area.y(), static_cast<unsigned>(area.width()),
                        static_cast<unsigned>(area.height()), AllPlanes, ZPixmap);
    if (!image)
        return {};
    QImage result(area.size(), QImage::Format_RGB32);
    for (int y = 0; y < area.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(result.scanLine(y));
        for (int x = 0; x < area.width(); ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            line[x] = qRgb(channel(pixel, image->red_mask), channel(pixel, image->green_mask),
                           channel(pixel, image->blue_mask));
        }
    }
    XDestroyImage(image);
    return result;
}

// Needs no XClient, so it can probe a display that may not be up, where the constructor would
// throw.
bool XClient::serverAnswers(const std::string &displayName)
{
    Display *display = XOpenDisplay(displayName.c_str());
    if (display)
        XCloseDisplay(display);
    return display != nullptr;
}
