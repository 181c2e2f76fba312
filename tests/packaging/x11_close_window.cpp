// Waits for a mapped top-level X11 window with the given title, prints its
// WM_CLASS as "instance,class" and asks it to close the way a window manager
// does (WM_DELETE_WINDOW). Exits 1 when no such window shows up in time.
//   x11_close_window TITLE TIMEOUT_MS

#include "XClient.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s TITLE TIMEOUT_MS\n", argv[0]);
        return 2;
    }
    const std::string title = argv[1];
    const std::chrono::milliseconds timeout(std::atol(argv[2]));
    const char *display = std::getenv("DISPLAY");
    try {
        XClient x(display ? display : "");
        const auto window = x.waitForViewableWindow(title, timeout);
        if (!window) {
            std::fprintf(stderr, "x11_close_window: no mapped window \"%s\"\n", title.c_str());
            return 1;
        }
        const auto names = x.windowClass(*window);
        std::printf("%s,%s\n", names ? names->first.c_str() : "",
                    names ? names->second.c_str() : "");
        std::fflush(stdout);
        x.sendDeleteWindow(*window);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "x11_close_window: %s\n", error.what());
        return 2;
    }
    return 0;
}
