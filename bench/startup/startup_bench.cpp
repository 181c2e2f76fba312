// Start-up benchmark: runs the program and a bare Qt baseline in turn on a
// private Xvfb and times, from the X server's side, how soon each window is
// mapped and painted and how soon a click on the draw button shows the axes.
// Every figure is a median over the runs and a ratio against the baseline
// measured in the same run, so the machine's speed cancels out.
//
// usage: axes_startup_bench [--runs N] [--face RRGGBB] [--verbose] [PROGRAM...]
// With no PROGRAM the program built beside this benchmark is measured; with
// several, each is alternated with the baseline and compared with it.
#include "Subprocess.h"
#include "XClient.h"
#include "XServer.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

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

// The bench's desktop: the test machine's screen, no window manager, and a
// connection that sees windows mapped and reads their pixels.
struct Desktop {
    XServer server;
    XClient x{server.display()};
    Desktop() { x.watchMappedWindows(); }
};

// 0xRRGGBB pixels of a rectangle of the window, row after row.
std::vector<unsigned> pixels(XClient &x, XWindow w, Rect r)
{
    const QImage image = x.grab(w, QRect(r.x, r.y, r.w, r.h));
    std::vector<unsigned> out;
    if (image.isNull())
        return out;
    out.reserve(static_cast<std::size_t>(r.w * r.h));
    for (int y = 0; y < r.h; ++y)
        for (int x = 0; x < r.w; ++x)
            out.push_back(image.pixel(x, y) & 0xFFFFFFu);
    return out;
}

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

    bool operator()(XClient &x, XWindow w)
    {
        const auto px = pixels(x, w, area);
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

    bool operator()(XClient &x, XWindow w) const
    {
        const auto px = pixels(x, w, area);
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

std::optional<Sample> runOnce(Desktop &d, const std::string &path, unsigned face, bool verbose)
{
    d.x.discardEvents();
    Subprocess::Options options;
    options.argv = {path};
    options.environment = d.server.programEnvironment();

    Sample s;
    const auto t0 = Clock::now();
    Subprocess child(options);
    const auto deadline = t0 + std::chrono::seconds(20);
    auto fail = [&](const char *what) -> std::optional<Sample> {
        child.kill();
        std::fprintf(stderr, "axes_startup_bench: %s: %s; its output:\n%s%s", path.c_str(), what,
                     child.standardOutput().c_str(), child.standardError().c_str());
        return std::nullopt;
    };

    std::optional<XWindow> window;
    while (!window) {
        if (!child.running())
            return fail("ended before its window was mapped");
        window = d.x.nextMappedWindow(
                std::min(deadline, Clock::now() + std::chrono::milliseconds(5)));
        if (!window && Clock::now() > deadline)
            return fail("no window mapped within 20 s");
    }
    s.mapped = msSince(t0);

    PaintCheck painted{face};
    if (!waitUntil([&] { return painted(d.x, *window) || !child.running(); }, deadline)
        || !child.running()) {
        char why[96];
        std::snprintf(why, sizeof why,
                      "first paint not seen (background #%06X, expected #%06X; see --face)",
                      painted.lastBackground, face);
        return fail(why);
    }
    s.painted = msSince(t0);

    const auto client = d.x.rootGeometry(*window);
    if (!client)
        return fail("its window vanished");
    if (client->width() != ClientWidth || client->height() != ClientHeight)
        std::fprintf(stderr, "axes_startup_bench: %s: client area %dx%d, not %dx%d\n", path.c_str(),
                     client->width(), client->height(), ClientWidth, ClientHeight);

    // Hover first, so that the press alone is timed, not the hover repaint.
    d.x.movePointer(client->topLeft()
                    + QPoint(DrawButton.x + DrawButton.w / 2, DrawButton.y + DrawButton.h / 2));
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    const auto t1 = Clock::now();
    d.x.pressAndRelease();
    const PictureCheck pictured;
    if (!waitUntil([&] { return pictured(d.x, *window) || !child.running(); },
                   Clock::now() + std::chrono::seconds(10))
        || !child.running())
        return fail("the axes did not appear after a click on the draw button");
    s.picture = msSince(t1);

    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (const auto hwm = vmHwmKiB(child.pid()))
        s.hwmKiB = static_cast<double>(*hwm);

    d.x.click(client->topLeft()
              + QPoint(ExitButton.x + ExitButton.w / 2, ExitButton.y + ExitButton.h / 2));
    auto ending = child.waitFor(std::chrono::seconds(5));
    if (!ending) {
        // The exit button did not end it: ask as a window manager's close box would.
        d.x.sendDeleteWindow(*window);
        std::fprintf(stderr,
                     "axes_startup_bench: %s: \"выход\" did not close it; sent WM_DELETE_WINDOW\n",
                     path.c_str());
        ending = child.waitFor(std::chrono::seconds(5));
        if (!ending)
            return fail("did not end when closed");
    }
    if (!ending->exited || ending->exitCode != 0)
        std::fprintf(stderr, "axes_startup_bench: %s: %s\n", path.c_str(),
                     ending->describe().c_str());
    s.cpuMs = std::chrono::duration<double, std::milli>(ending->cpuTime).count();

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

    std::optional<Desktop> display;
    try {
        display.emplace();
    } catch (const std::exception &error) {
        die(error.what());
    }
    std::vector<std::string> all{baseline};
    all.insert(all.end(), programs.begin(), programs.end());
    std::vector<std::vector<Sample>> samples(all.size());

    // One unmeasured run each warms the page cache and the font caches.
    for (const auto &path : all)
        if (!runOnce(*display, path, face, verbose))
            return 1;
    for (int r = 0; r < runs; ++r) {
        // Alternate, and vary who goes first, so that drift hits all alike.
        for (std::size_t k = 0; k < all.size(); ++k) {
            const std::size_t i = (k + static_cast<std::size_t>(r)) % all.size();
            auto s = runOnce(*display, all[i], face, verbose);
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
                runs, display->server.display().c_str(), raised ? "; nice -20" : "");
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
