// Start-up benchmark: runs the program and a bare Qt baseline in turn on a
// private Xvfb and times, from the X server's side, how soon each window is
// mapped and painted and how soon a click on the draw button shows the axes.
// Every figure is a median over the runs and a ratio against the baseline
// measured in the same run, so the machine's speed cancels out.
//
// usage: axes_startup_bench [--runs N] [--face RRGGBB] [--verbose] [PROGRAM...]
// With no PROGRAM the program built beside this benchmark is measured; with
// several, each is alternated with the baseline and compared with it.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

[[noreturn]] void die(const std::string &why)
{
    std::fprintf(stderr, "axes_startup_bench: %s\n", why.c_str());
    std::exit(2);
}

// Where the window shows what; client-area pixels.
struct Rect {
    int x, y, w, h;
};
constexpr Rect DrawButton{248, 360, 75, 25};
constexpr Rect ExitButton{328, 360, 75, 25};
constexpr int ImageLeft = 128, ImageTop = 40;
constexpr int ClientWidth = 655, ClientHeight = 417;

struct Sample {
    double mapped = NAN; // exec -> MapNotify of the top-level window
    double painted = NAN; // exec -> background and both captions on screen
    double picture = NAN; // button press -> lines and labels on screen
    double hwmKiB = NAN; // VmHWM after the draw
    double cpuMs = NAN; // user + system time of the whole run
};

class Display_
{
public:
    Display_()
    {
        int fds[2];
        if (pipe(fds) != 0)
            die("pipe failed");
        m_server = fork();
        if (m_server == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            close(fds[0]);
            std::freopen("/dev/null", "w", stderr); // it reports the displays it skipped
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1920x1080x24", "-dpi",
                   "96", "-nolisten", "tcp", "-noreset", static_cast<char *>(nullptr));
            std::perror("Xvfb");
            _exit(127);
        }
        close(fds[1]);
        std::string number;
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (number.empty())
            die("Xvfb did not start (is the xvfb package installed?)");
        name = ":" + number;
        dpy = XOpenDisplay(name.c_str());
        if (!dpy)
            die("cannot open " + name);
        int event, error, major, minor;
        if (!XTestQueryExtension(dpy, &event, &error, &major, &minor))
            die("the X server has no XTEST");
        root = DefaultRootWindow(dpy);
        XSelectInput(dpy, root, SubstructureNotifyMask);
        XSync(dpy, False);
    }

    ~Display_()
    {
        XCloseDisplay(dpy);
        kill(m_server, SIGTERM);
        waitpid(m_server, nullptr, 0);
    }

    // The next event, or none once the deadline passes.
    bool nextEvent(XEvent &event, Clock::time_point deadline)
    {
        while (!XPending(dpy)) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline
                                                                                    - Clock::now());
            if (left.count() <= 0)
                return false;
            pollfd p{ConnectionNumber(dpy), POLLIN, 0};
            poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), 5)));
        }
        XNextEvent(dpy, &event);
        return true;
    }

    void drain()
    {
        XSync(dpy, False);
        XEvent event;
        while (XPending(dpy))
            XNextEvent(dpy, &event);
    }

    // 0xRRGGBB pixels of a rectangle of the window, row after row.
    std::vector<unsigned> pixels(Window w, Rect r)
    {
        std::vector<unsigned> out;
        XImage *image = XGetImage(dpy, w, r.x, r.y, static_cast<unsigned>(r.w),
                                  static_cast<unsigned>(r.h), AllPlanes, ZPixmap);
        if (!image)
            return out;
        out.reserve(static_cast<std::size_t>(r.w * r.h));
        for (int y = 0; y < r.h; ++y)
            for (int x = 0; x < r.w; ++x)
                out.push_back(static_cast<unsigned>(XGetPixel(image, x, y) & 0xFFFFFF));
        XDestroyImage(image);
        return out;
    }

    void click(int x, int y)
    {
        XTestFakeMotionEvent(dpy, 0, x, y, CurrentTime);
        XTestFakeButtonEvent(dpy, 1, True, CurrentTime);
        XTestFakeButtonEvent(dpy, 1, False, CurrentTime);
        XFlush(dpy);
    }

    std::string name;
    Display *dpy = nullptr;
    Window root = 0;

private:
    pid_t m_server = -1;
};

bool dark(unsigned p)
{
    return ((p >> 16) & 0xFF) < 0x60 && ((p >> 8) & 0xFF) < 0x60 && (p & 0xFF) < 0x60;
}

bool red(unsigned p)
{
    return ((p >> 16) & 0xFF) > 0xC0 && ((p >> 8) & 0xFF) < 0x40 && (p & 0xFF) < 0x40;
}

int countIn(const std::vector<unsigned> &px, int stride, Rect r, bool (*test)(unsigned))
{
    int n = 0;
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x)
            n += test(px[static_cast<std::size_t>(y * stride + x)]) ? 1 : 0;
    return n;
}

// The window as first painted: the form's background beside the buttons and
// dark caption pixels inside both of them. Until then the root shows through.
struct PaintCheck {
    unsigned face;
    // One read covers a strip of background left of the buttons and both buttons.
    static constexpr Rect area{DrawButton.x - 10, DrawButton.y,
                               ExitButton.x + ExitButton.w - (DrawButton.x - 10), DrawButton.h};
    unsigned lastBackground = 0;

    bool operator()(Display_ &d, Window w)
    {
        const auto px = d.pixels(w, area);
        if (px.empty())
            return false;
        lastBackground = px[static_cast<std::size_t>(12 * area.w + 3)];
        if (lastBackground != face)
            return false;
        const Rect inner[] = {{10 + 6, 6, DrawButton.w - 12, DrawButton.h - 12},
                              {ExitButton.x - area.x + 6, 6, ExitButton.w - 12, ExitButton.h - 12}};
        for (const Rect &r : inner)
            if (countIn(px, area.w, r, dark) < 8)
                return false;
        return true;
    }
};

// The picture after a click on the draw button: red pixels where each line
// passes at its middle, dark label pixels in each label cell, white fill.
struct PictureCheck {
    // Image-relative: the area read, then what must be found in it.
    static constexpr Rect area{ImageLeft + 90, ImageTop + 60, 112, 94};

    bool operator()(Display_ &d, Window w) const
    {
        const auto px = d.pixels(w, area);
        if (px.empty())
            return false;
        auto at = [&](int ix, int iy) { return Rect{ix - 90, iy - 60, 0, 0}; };
        auto around = [&](int ix, int iy) {
            Rect r = at(ix - 1, iy - 1);
            r.w = r.h = 3;
            return r;
        };
        auto cell = [&](int ix, int iy) {
            Rect r = at(ix, iy);
            r.w = 8;
            r.h = 13;
            return r;
        };
        const Rect white = at(150, 62);
        if (px[static_cast<std::size_t>(white.y * area.w + white.x)] != 0xFFFFFF)
            return false;
        // Middles of the lines from (64,46) to (192,92), (128,138) and (128,92).
        for (const Rect &r : {around(128, 69), around(96, 92), around(96, 69)})
            if (countIn(px, area.w, r, red) < 1)
                return false;
        for (const Rect &r : {cell(192, 92), cell(128, 138), cell(128, 92)})
            if (countIn(px, area.w, r, dark) < 3)
                return false;
        return true;
    }
};

std::vector<char *> childEnvironment(const std::string &display, std::vector<std::string> &store)
{
    for (char **e = environ; *e; ++e) {
        const std::string var = *e;
        // Everything that would lead the program to another display goes.
        if (var.rfind("DISPLAY=", 0) == 0 || var.rfind("WAYLAND_DISPLAY=", 0) == 0
            || var.rfind("QT_QPA_PLATFORM=", 0) == 0)
            continue;
        store.push_back(var);
    }
    store.push_back("DISPLAY=" + display);
    std::vector<char *> env;
    for (auto &s : store)
        env.push_back(s.data());
    env.push_back(nullptr);
    return env;
}

std::optional<long> vmHwmKiB(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return std::nullopt;
}

bool waitUntil(const std::function<bool()> &done, Clock::time_point deadline)
{
    while (!done()) {
        if (Clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::microseconds(250));
    }
    return true;
}

struct Child {
    pid_t pid = -1;
    bool reaped = false;
    rusage usage{};
    int status = 0;

    bool poll()
    {
        if (!reaped && wait4(pid, &status, WNOHANG, &usage) == pid)
            reaped = true;
        return reaped;
    }
};

std::optional<Sample> runOnce(Display_ &d, const std::string &path, unsigned face, bool verbose)
{
    d.drain();
    std::vector<std::string> store;
    auto env = childEnvironment(d.name, store);
    char *argv[] = {const_cast<char *>(path.c_str()), nullptr};
    const std::string log = "/tmp/axes_startup_bench." + std::to_string(getpid()) + ".log";

    Sample s;
    Child child;
    const auto t0 = Clock::now();
    child.pid = fork();
    if (child.pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        std::freopen("/dev/null", "r", stdin);
        std::freopen(log.c_str(), "w", stdout);
        std::freopen(log.c_str(), "a", stderr);
        execve(path.c_str(), argv, env.data());
        std::perror(path.c_str());
        _exit(127);
    }
    const auto deadline = t0 + std::chrono::seconds(20);
    auto fail = [&](const char *what) -> std::optional<Sample> {
        std::fprintf(stderr, "axes_startup_bench: %s: %s (output in %s)\n", path.c_str(), what,
                     log.c_str());
        if (!child.poll()) {
            kill(child.pid, SIGKILL);
            waitpid(child.pid, nullptr, 0);
        }
        return std::nullopt;
    };

    Window window = 0;
    XEvent event;
    while (!window) {
        if (child.poll())
            return fail("ended before its window was mapped");
        if (!d.nextEvent(event, deadline))
            return fail("no window mapped within 20 s");
        if (event.type == MapNotify && event.xmap.event == d.root
            && !event.xmap.override_redirect) {
            s.mapped = msSince(t0);
            window = event.xmap.window;
        }
    }

    PaintCheck painted{face};
    if (!waitUntil([&] { return painted(d, window) || child.poll(); }, deadline) || child.reaped) {
        char why[96];
        std::snprintf(why, sizeof why,
                      "first paint not seen (background #%06X, expected #%06X; see --face)",
                      painted.lastBackground, face);
        return fail(why);
    }
    s.painted = msSince(t0);

    XWindowAttributes attributes;
    XGetWindowAttributes(d.dpy, window, &attributes);
    if (attributes.width != ClientWidth || attributes.height != ClientHeight)
        std::fprintf(stderr, "axes_startup_bench: %s: client area %dx%d, not %dx%d\n", path.c_str(),
                     attributes.width, attributes.height, ClientWidth, ClientHeight);
    int wx = 0, wy = 0;
    Window unused;
    XTranslateCoordinates(d.dpy, window, d.root, 0, 0, &wx, &wy, &unused);

    // Hover first, so that the press alone is timed, not the hover repaint.
    XTestFakeMotionEvent(d.dpy, 0, wx + DrawButton.x + DrawButton.w / 2,
                         wy + DrawButton.y + DrawButton.h / 2, CurrentTime);
    XSync(d.dpy, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    const auto t1 = Clock::now();
    XTestFakeButtonEvent(d.dpy, 1, True, CurrentTime);
    XTestFakeButtonEvent(d.dpy, 1, False, CurrentTime);
    XFlush(d.dpy);
    const PictureCheck pictured;
    if (!waitUntil([&] { return pictured(d, window) || child.poll(); },
                   Clock::now() + std::chrono::seconds(10))
        || child.reaped)
        return fail("the axes did not appear after a click on the draw button");
    s.picture = msSince(t1);

    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (const auto hwm = vmHwmKiB(child.pid))
        s.hwmKiB = static_cast<double>(*hwm);

    d.click(wx + ExitButton.x + ExitButton.w / 2, wy + ExitButton.y + ExitButton.h / 2);
    if (!waitUntil([&] { return child.poll(); }, Clock::now() + std::chrono::seconds(5))) {
        // The exit button did not end it: ask as a window manager's close box would.
        XEvent close{};
        close.xclient.type = ClientMessage;
        close.xclient.window = window;
        close.xclient.message_type = XInternAtom(d.dpy, "WM_PROTOCOLS", False);
        close.xclient.format = 32;
        close.xclient.data.l[0] = static_cast<long>(XInternAtom(d.dpy, "WM_DELETE_WINDOW", False));
        close.xclient.data.l[1] = CurrentTime;
        XSendEvent(d.dpy, window, False, NoEventMask, &close);
        XFlush(d.dpy);
        std::fprintf(stderr,
                     "axes_startup_bench: %s: \"выход\" did not close it; sent WM_DELETE_WINDOW\n",
                     path.c_str());
        if (!waitUntil([&] { return child.poll(); }, Clock::now() + std::chrono::seconds(5)))
            return fail("did not end when closed");
    }
    if (!WIFEXITED(child.status) || WEXITSTATUS(child.status) != 0)
        std::fprintf(stderr, "axes_startup_bench: %s: ended with status %d\n", path.c_str(),
                     child.status);
    auto ms = [](timeval t) {
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
    };
    s.cpuMs = ms(child.usage.ru_utime) + ms(child.usage.ru_stime);
    std::remove(log.c_str());

    // Let the server repaint the root where the window was before the next run.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    if (verbose)
        std::fprintf(stderr,
                     "  %-40s mapped %7.2f  painted %7.2f  picture %6.2f ms  VmHWM %6.0f KiB  cpu "
                     "%6.1f ms\n",
                     path.c_str(), s.mapped, s.painted, s.picture, s.hwmKiB, s.cpuMs);
    return s;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace

int main(int argc, char **argv)
{
    int runs = 9;
    unsigned face = 0xEFEFEF; // Fusion's button face, Qt's default palette on X11
    bool verbose = false;
    std::vector<std::string> programs;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--runs" && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (a == "--face" && i + 1 < argc)
            face = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 16));
        else if (a == "--verbose" || a == "-v")
            verbose = true;
        else if (a == "--help" || a == "-h") {
            std::printf("usage: %s [--runs N] [--face RRGGBB] [--verbose] [PROGRAM...]\n", argv[0]);
            return 0;
        } else
            programs.push_back(a);
    }
    if (programs.empty())
        programs.push_back(AXES_PROGRAM);
    const std::string baseline = AXES_BASELINE;

    // Where allowed, other work on the machine (builds) takes less from the
    // runs; the X server and the programs started here inherit the priority.
    const bool raised = setpriority(PRIO_PROCESS, 0, -20) == 0;

    Display_ display;
    std::vector<std::string> all{baseline};
    all.insert(all.end(), programs.begin(), programs.end());
    std::vector<std::vector<Sample>> samples(all.size());

    // One unmeasured run each warms the page cache and the font caches.
    for (const auto &path : all)
        if (!runOnce(display, path, face, verbose))
            return 1;
    for (int r = 0; r < runs; ++r) {
        // Alternate, and vary who goes first, so that drift hits all alike.
        for (std::size_t k = 0; k < all.size(); ++k) {
            const std::size_t i = (k + static_cast<std::size_t>(r)) % all.size();
            auto s = runOnce(display, all[i], face, verbose);
            if (!s)
                return 1;
            samples[i].push_back(*s);
        }
    }

    struct Metric {
        const char *name;
        double Sample::*field;
        const char *unit;
        double scale;
    };
    const Metric metrics[] = {
            {"exec -> window mapped", &Sample::mapped, "ms", 1},
            {"exec -> first paint", &Sample::painted, "ms", 1},
            {"click -> picture on screen", &Sample::picture, "ms", 1},
            {"peak RSS (VmHWM)", &Sample::hwmKiB, "MiB", 1.0 / 1024},
            {"CPU time, whole run", &Sample::cpuMs, "ms", 1},
    };
    double load[3] = {};
    getloadavg(load, 3);
    std::printf("axes start-up benchmark: %d runs each, medians; Xvfb %s 1920x1080x24, 96 dpi, no "
                "window manager%s\n",
                runs, display.name.c_str(), raised ? "; nice -20" : "");
    std::printf("load average at the end %.2f %.2f %.2f on %ld cores (other work on the machine "
                "adds noise)\n",
                load[0], load[1], load[2], sysconf(_SC_NPROCESSORS_ONLN));
    std::printf("baseline: %s\n", baseline.c_str());
    for (std::size_t p = 1; p < all.size(); ++p) {
        std::printf("\nprogram:  %s\n", all[p].c_str());
        std::printf("%-28s %12s %12s %8s %8s %11s\n", "", "program", "baseline", "ratio", "paired",
                    "difference");
        for (const Metric &m : metrics) {
            std::vector<double> prog, base, paired;
            for (int r = 0; r < runs; ++r) {
                const double a = samples[p][static_cast<std::size_t>(r)].*m.field;
                const double b = samples[0][static_cast<std::size_t>(r)].*m.field;
                prog.push_back(a * m.scale);
                base.push_back(b * m.scale);
                paired.push_back(a / b);
            }
            const double mp = median(prog), mb = median(base);
            std::printf("%-28s %8.2f %-3s %8.2f %-3s %7.3fx %7.3fx %+8.2f %s\n", m.name, mp, m.unit,
                        mb, m.unit, mp / mb, median(paired), mp - mb, m.unit);
        }
    }
    std::printf(
            "\nratio: program median / baseline median; paired: median of the per-round ratios\n");
    return 0;
}
