/*
 * Talks to one X server over a single Xlib connection, opened and checked for XTEST in the
 * constructor and closed in the destructor. Queries walk the window tree or read properties, and
 * report a vanished window as an empty result, which relies on the error handler the constructor
 * installs. Input goes through XTest and is mostly followed by XSync, so the server has handled it
 * when the method returns. Mapped windows come from the connection's event queue:
 * watchMappedWindows must run before the windows of interest are mapped, then nextMappedWindow
 * takes them from the queue.
 */
#include "XClient.h"

#include "Subprocess.h"

#include <X11/Xatom.h>
#include <X11/Xauth.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <poll.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

// A window can vanish between listing and asking about it; such errors are
// answers here, not reasons to end the test process.
int ignoreError(Display *, XErrorEvent *)
{
    // Xlib ignores the returned value. What matters is that the handler returns at all, since
    // Xlib's default one exits the process; the failed call then reports a zero status or null to
    // its caller.
    return 0;
}

// Position of the mask's lowest set bit, such as 11 for 0xF800. A zero mask gives 0, because
// countr_zero would return the full width of the type and shifting by that is undefined.
int shiftOf(unsigned long mask)
{
    return mask ? std::countr_zero(mask) : 0;
}

// Scales one colour channel of a pixel to 0..255, whatever the depth of the visual. With the 5-bit
// mask 0xF800, the pixel 0x8000 gives the value 16, and 16 * 255 / 31 is 131.
int channel(unsigned long pixel, unsigned long mask)
{
    if (!mask)
        return 0;
    // Relies on the mask's bits being contiguous, as they are in TrueColor visuals.
    const unsigned long value = (pixel & mask) >> shiftOf(mask);
    const int bits = std::popcount(mask);
    // Wider channels lose their low bits: a 10-bit 1023 becomes 1023 >> 2, which is 255. Narrower
    // ones are stretched, so their maximum still becomes 255 and white stays white.
    return bits >= 8 ? static_cast<int>(value >> (bits - 8))
                     : static_cast<int>(value * 255 / ((1ul << bits) - 1));
}

// Opens the display offering the first cookie of authorityFile; Xlib's own
// choice (XAUTHORITY) is restored afterwards.
Display *openWithCookie(const std::string &displayName, const std::string &authorityFile)
{
    // unique_ptr calls its deleter only for a non-null pointer, so a file that failed to open is
    // never passed to fclose; it ends in the same exception as an empty one.
    std::unique_ptr<FILE, int (*)(FILE *)> file(std::fopen(authorityFile.c_str(), "rb"),
                                                std::fclose);
    Xauth *entry = file ? XauReadAuth(file.get()) : nullptr;
    if (!entry)
        throw std::runtime_error("no cookie in " + authorityFile);
    // The authorization is a setting of the whole process, not of one display, so another thread
    // must not open a display until it is reset below. Xlib copies name and data, which is why the
    // entry can be freed before the connection is made.
    XSetAuthorization(entry->name, entry->name_length, entry->data, entry->data_length);
    XauDisposeAuth(entry);
    Display *display = XOpenDisplay(displayName.c_str());
    // Runs whether or not the display opened; a null display is left for the constructor to
    // report.
    XSetAuthorization(nullptr, 0, nullptr, 0);
    return display;
}

// Depth-first search below parent, which itself is not tested. A window's own name is compared
// before its children are searched, so of two nested windows with the same title the outer one is
// returned.
std::optional<Window> findNamed(Display *display, Window parent, const std::string &title)
{
    Window root, grandparent;
    Window *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, parent, &root, &grandparent, &children, &count))
        return std::nullopt;
    // Frees the list on every way out, including the returns from inside the loop.
    std::unique_ptr<Window, int (*)(void *)> owned(children, XFree);
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        // Skipping an unviewable window skips its whole subtree, which loses nothing: no window is
        // viewable while an ancestor is unmapped. A window destroyed since the listing is skipped
        // in the same way.
        if (!XGetWindowAttributes(display, children[i], &attributes)
            || attributes.map_state != IsViewable)
            continue;
        char *name = nullptr;
        if (XFetchName(display, children[i], &name) && name) {
            const bool match = title == name;
            XFree(name);
            if (match)
                return children[i];
        }
        if (const auto found = findNamed(display, children[i], title))
            return found;
    }
    return std::nullopt;
}

// The direct parent, None for the root window, or nullopt if the window no longer exists. Callers
// compare the result with the root to tell whether a window is top-level.
std::optional<Window> parentOf(Display *display, Window window)
{
    Window root, parent;
    Window *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count))
        return std::nullopt;
    // XQueryTree hands over the child list even though only the parent is wanted; it is null for a
    // window without children.
    if (children)
        XFree(children);
    return parent;
}

} // namespace

XClient::XClient(const std::string &displayName, const std::string &authorityFile)
{
    // The handler applies to the whole process and stays in place after this object is gone. It is
    // set before the first request, so no error reaches the default handler.
    XSetErrorHandler(ignoreError);
    m_display = authorityFile.empty() ? XOpenDisplay(displayName.c_str())
                                      : openWithCookie(displayName, authorityFile);
    if (!m_display)
        throw std::runtime_error("cannot open X display " + displayName);
    int eventBase, errorBase, major, minor;
    if (!XTestQueryExtension(m_display, &eventBase, &errorBase, &major, &minor)) {
        // The destructor does not run when a constructor throws, so the connection has to be
        // closed here.
        XCloseDisplay(m_display);
        throw std::runtime_error("the X server " + displayName + " has no XTEST extension");
    }
}

XClient::~XClient()
{
    XCloseDisplay(m_display);
}

std::optional<XWindow> XClient::findViewableWindow(const std::string &title)
{
    return findNamed(m_display, DefaultRootWindow(m_display), title);
}

// Searches the whole tree afresh every 20 ms, so a window that is created, renamed or mapped
// during the wait is found too.
std::optional<XWindow> XClient::waitForViewableWindow(const std::string &title,
                                                      std::chrono::milliseconds timeout)
{
    std::optional<XWindow> found;
    pollUntil([&] { return (found = findViewableWindow(title)).has_value(); }, timeout,
              std::chrono::milliseconds(20));
    return found;
}

std::optional<QRect> XClient::rootGeometry(XWindow window)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(m_display, window, &attributes))
        return std::nullopt;
    int x = 0, y = 0;
    Window child;
    // Translating the window's own origin is needed because attributes.x and y are relative to the
    // parent, which may be a manager's frame. With a client at (4, 20) inside a borderless frame
    // at (100, 100), this gives (104, 120).
    if (!XTranslateCoordinates(m_display, window, DefaultRootWindow(m_display), 0, 0, &x, &y,
                               &child))
        return std::nullopt;
    return QRect(x, y, attributes.width, attributes.height);
}

std::optional<QRect> XClient::frameGeometry(XWindow window)
{
    const Window rootWindow = DefaultRootWindow(m_display);
    Window top = window;
    // Climbs until the parent is the root. Passing the root itself ends in nullopt: its parent is
    // None, and asking for the parent of None fails.
    for (;;) {
        const std::optional<Window> parent = parentOf(m_display, top);
        if (!parent)
            return std::nullopt;
        if (*parent == rootWindow)
            break;
        top = *parent;
    }
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(m_display, top, &attributes))
        return std::nullopt;
    // X gives the position of the border's outer corner but the size without the border, so only
    // the size is adjusted: a width of 300 with a border of 1 becomes 302.
    const int border = attributes.border_width;
    return QRect(attributes.x, attributes.y, attributes.width + 2 * border,
                 attributes.height + 2 * border);
}

std::optional<std::pair<std::string, std::string>> XClient::windowClass(XWindow window)
{
    XClassHint hint{};
    if (!XGetClassHint(m_display, window, &hint))
        return std::nullopt;
    // Either half of WM_CLASS may be null, and a std::string cannot be built from a null pointer.
    std::pair<std::string, std::string> names(hint.res_name ? hint.res_name : "",
                                              hint.res_class ? hint.res_class : "");
    XFree(hint.res_name);
    XFree(hint.res_class);
    return names;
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
    // For a query on the root, child is the root's direct child under the pointer, so with a
    // window manager it is the frame and not the client. None means the pointer is over the bare
    // root.
    Window root, child;
    int rootX, rootY, x, y;
    unsigned int mask;
    if (!XQueryPointer(m_display, DefaultRootWindow(m_display), &root, &child, &rootX, &rootY, &x,
                       &y, &mask)
        || child == None)
        return std::nullopt;
    return child;
}

bool XClient::acceptsDeleteWindow(XWindow window)
{
    const Atom deleteWindow = XInternAtom(m_display, "WM_DELETE_WINDOW", False);
    Atom *protocols = nullptr;
    int count = 0;
    // Fails when the window has no WM_PROTOCOLS property, which counts as not accepting.
    if (!XGetWMProtocols(m_display, window, &protocols, &count))
        return false;
    bool found = false;
    for (int i = 0; i < count; ++i)
        found = found || protocols[i] == deleteWindow;
    XFree(protocols);
    return found;
}

bool XClient::windowManagerRunning()
{
    const Atom check = XInternAtom(m_display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    if (XGetWindowProperty(m_display, DefaultRootWindow(m_display), check, 0, 1, False, XA_WINDOW,
                           &type, &format, &count, &after, &data)
                != Success
        || !data)
        return false;
    // A property of another type comes back with a count of 0, so the count is checked before the
    // data is read. Xlib delivers 32-bit items as longs, which makes the cast to Window fit.
    const Window announced = count == 1 ? *reinterpret_cast<Window *>(data) : None;
    XFree(data);
    XWindowAttributes attributes;
    // The property can outlive the manager that set it, so the window it names must still exist.
    return announced != None && XGetWindowAttributes(m_display, announced, &attributes);
}

bool XClient::windowManagerManages(std::chrono::milliseconds timeout)
{
    using namespace std::chrono_literals;
    const Window rootWindow = DefaultRootWindow(m_display);
    const Window probe = XCreateSimpleWindow(m_display, rootWindow, 0, 0, 10, 10, 0, 0, 0);
    XStoreName(m_display, probe, "window manager probe");
    // One deadline covers both waits: the time spent getting a frame is taken from the time left
    // for its removal.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::optional<Window> frame;
    // A map request the manager lost leaves the window unmapped, so each
    // round asks again; one it got is not repeated to it.
    while (!frame && std::chrono::steady_clock::now() < deadline) {
        XMapWindow(m_display, probe);
        XSync(m_display, False);
        pollUntil(
                [&] {
                    // Being reparented away from the root is the sign that the manager took the
                    // window in, so a manager that does not reparent makes this return false.
                    const auto parent = parentOf(m_display, probe);
                    if (parent && *parent != rootWindow)
                        frame = parent;
                    return frame.has_value();
                },
                250ms);
    }
    // Done before the result is looked at, so the probe does not stay behind on failure either.
    XDestroyWindow(m_display, probe);
    XSync(m_display, False);
    if (!frame)
        return false;
    XWindowAttributes attributes;
    return pollUntil([&] { return !XGetWindowAttributes(m_display, *frame, &attributes); },
                     std::chrono::duration_cast<std::chrono::milliseconds>(
                             deadline - std::chrono::steady_clock::now()));
}

void XClient::setResources(const std::string &resources)
{
    // Xlib reads this property when a display is opened, so it affects programs that connect
    // afterwards. The previous resources are replaced, not merged.
    XChangeProperty(m_display, DefaultRootWindow(m_display), XA_RESOURCE_MANAGER, XA_STRING, 8,
                    PropModeReplace, reinterpret_cast<const unsigned char *>(resources.data()),
                    static_cast<int>(resources.size()));
    XSync(m_display, False);
}

void XClient::watchMappedWindows()
{
    // XSync makes the selection take effect before returning, so a window mapped right after this
    // call is not missed.
    XSelectInput(m_display, DefaultRootWindow(m_display), SubstructureNotifyMask);
    XSync(m_display, False);
}

std::optional<XWindow> XClient::nextMappedWindow(std::chrono::steady_clock::time_point deadline)
{
    for (;;) {
        // XPending comes first because events may already sit in Xlib's queue, where poll on the
        // socket would not see them. The deadline is looked at only when the queue is empty, so
        // events already received are still returned after it.
        while (!XPending(m_display)) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return std::nullopt;
            pollfd ready{ConnectionNumber(m_display), POLLIN, 0};
            ::poll(&ready, 1, static_cast<int>(std::min<long long>(left.count(), 5)));
        }
        XEvent event;
        XNextEvent(m_display, &event);
        // Events of other kinds, and windows that are not direct children of the root, are dropped
        // here.
        if (event.type == MapNotify && event.xmap.event == DefaultRootWindow(m_display)
            && !event.xmap.override_redirect)
            return event.xmap.window;
    }
}

void XClient::discardEvents()
{
    // The round trip brings in events caused by earlier requests as well, and True then throws
    // away the whole queue.
    XSync(m_display, True);
}

void XClient::pressAndRelease()
{
    // The last argument of the XTest calls is a delay in milliseconds; CurrentTime is 0, so there
    // is none.
    XTestFakeButtonEvent(m_display, Button1, True, CurrentTime);
    XTestFakeButtonEvent(m_display, Button1, False, CurrentTime);
    XFlush(m_display);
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
    pressAndRelease();
    XSync(m_display, False);
}

void XClient::drag(QPoint fromRoot, QPoint toRoot)
{
    // The sync after each step lets the server handle the press at the first point before the
    // pointer leaves it. The move itself is a single motion event.
    movePointer(fromRoot);
    XTestFakeButtonEvent(m_display, Button1, True, CurrentTime);
    XSync(m_display, False);
    movePointer(toRoot);
    XTestFakeButtonEvent(m_display, Button1, False, CurrentTime);
    XSync(m_display, False);
}

bool XClient::tapKey(unsigned long keysym)
{
    // The key is found whichever shift level carries the keysym, but no modifier is pressed: the
    // keysym for a capital A types a small one. Use tapChord with Shift for the capital.
    const KeyCode code = XKeysymToKeycode(m_display, keysym);
    if (!code)
        return false;
    XTestFakeKeyEvent(m_display, code, True, CurrentTime);
    XTestFakeKeyEvent(m_display, code, False, CurrentTime);
    XSync(m_display, False);
    return true;
}

bool XClient::tapChord(std::initializer_list<unsigned long> keysyms)
{
    // All keysyms are looked up before any key goes down, so an unknown one cannot leave a
    // modifier held.
    std::vector<KeyCode> codes;
    for (const unsigned long keysym : keysyms) {
        const KeyCode code = XKeysymToKeycode(m_display, keysym);
        if (!code)
            return false;
        codes.push_back(code);
    }
    for (const KeyCode code : codes)
        XTestFakeKeyEvent(m_display, code, True, CurrentTime);
    for (auto code = codes.rbegin(); code != codes.rend(); ++code)
        XTestFakeKeyEvent(m_display, *code, False, CurrentTime);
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
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(m_display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server sends the event to the client that created the window.
    XSendEvent(m_display, window, False, NoEventMask, &event);
    XSync(m_display, False);
}

QImage XClient::grab(XWindow window, QRect area)
{
    XImage *image
            = XGetImage(m_display, window, area.x(), area.y(), static_cast<unsigned>(area.width()),
                        static_cast<unsigned>(area.height()), AllPlanes, ZPixmap);
    // XGetImage also fails for a window that is not viewable or an area reaching outside it, so a
    // null image does not prove that the window is gone.
    if (!image)
        return {};
    QImage result(area.size(), QImage::Format_RGB32);
    for (int y = 0; y < area.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(result.scanLine(y));
        for (int x = 0; x < area.width(); ++x) {
            // XGetPixel takes care of the server's byte order and bits per pixel; the image's
            // masks then say where each channel lies.
            const unsigned long pixel = XGetPixel(image, x, y);
            line[x] = qRgb(channel(pixel, image->red_mask), channel(pixel, image->green_mask),
                           channel(pixel, image->blue_mask));
        }
    }
    XDestroyImage(image);
    return result;
}

bool XClient::serverAnswers(const std::string &displayName)
{
    // Offers no cookie beyond Xlib's own choice, so a server that refuses this client for lack of
    // one counts as not answering.
    Display *display = XOpenDisplay(displayName.c_str());
    if (display)
        XCloseDisplay(display);
    return display != nullptr;
}
