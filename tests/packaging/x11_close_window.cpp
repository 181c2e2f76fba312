// Waits for a mapped top-level X11 window with the given title, prints its
// WM_CLASS as "instance,class" and asks it to close the way a window manager
// does (WM_DELETE_WINDOW). Exits 1 when no such window shows up in time.
//   x11_close_window TITLE TIMEOUT_MS

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

std::string titleOf(Display *display, Window window)
{
    std::string title;
    XTextProperty property{};
    if (XGetWMName(display, window, &property) && property.value) {
        title.assign(reinterpret_cast<const char *>(property.value), property.nitems);
        XFree(property.value);
    }
    return title;
}

Window findMapped(Display *display, const std::string &title)
{
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(display, children[i], &attributes)
            && attributes.map_state == IsViewable && titleOf(display, children[i]) == title)
            found = children[i];
    }
    if (children)
        XFree(children);
    return found;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s TITLE TIMEOUT_MS\n", argv[0]);
        return 2;
    }
    const std::string title = argv[1];
    const auto deadline
            = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::atol(argv[2]));

    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "x11_close_window: cannot open the display\n");
        return 2;
    }

    Window window = 0;
    while (!(window = findMapped(display, title))) {
        if (std::chrono::steady_clock::now() > deadline) {
            std::fprintf(stderr, "x11_close_window: no mapped window \"%s\"\n", title.c_str());
            XCloseDisplay(display);
            return 1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }

    XClassHint hint{};
    if (XGetClassHint(display, window, &hint)) {
        std::printf("%s,%s\n", hint.res_name, hint.res_class);
        XFree(hint.res_name);
        XFree(hint.res_class);
    } else {
        std::printf(",\n");
    }
    std::fflush(stdout);

    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
    XCloseDisplay(display);
    return 0;
}
