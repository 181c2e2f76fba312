// Start-up benchmark: runs the program and a bare Qt baseline in turn on a
// private Xvfb and times, from the X server's side, how soon each window is
// mapped and painted and how soon a click on the draw button shows the axes.
// Every figure is a median over the runs and a ratio against the baseline
// measured in the same run, so the machine's speed cancels out.
//
// usage: axes_startup_bench [--runs N] [--face RRGGBB] [--verbose] [PROGRAM...]
// With no PROGRAM the program built beside this benchmark is measured; with
// several, each is alternated with the baseline and compared with it.
//
//        axes_startup_bench --wine [--runs N] [--face RRGGBB] [--verbose]
//                           [AXES_EXE [BASELINE_EXE]]
// The Windows program against a bare Win32 program showing the same window
// (bench/startup/baseline_win32.cpp), both run under Wine in one Wine prefix
// made for the run; by default the ones the windows preset builds.
#include "Subprocess.h"
#include "XClient.h"
#include "XServer.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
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

// Set by SIGINT, SIGTERM and SIGHUP: the waits give up, and main returns, so
// that the Wine prefix and the X server are ended and removed on the way out.
volatile std::sig_atomic_t interrupted = 0;

void onSignal(int)
{
    interrupted = 1;
}

// Where the window shows what; client-area pixels.
struct Rect {
    int x, y, w, h;
};
constexpr Rect DrawButton{248, 360, 75, 25};
constexpr Rect ExitButton{328, 360, 75, 25};
constexpr int ImageLeft = 128, ImageTop = 40;
constexpr int ImageWidth = 257, ImageHeight = 185;
constexpr int ClientWidth = 655, ClientHeight = 417;

struct Sample {
    double mapped = NAN; // exec -> MapNotify of the top-level window
    double painted = NAN; // exec -> background and both captions on screen
    double picture = NAN; // button press -> lines and labels on screen
    double hwmKiB = NAN; // VmHWM after the draw
    double ended = NAN; // click on the exit button -> process ended (10 ms steps)
    double cpuMs = NAN; // user + system time of the whole run
    double serverCpuMs = NAN; // under Wine: the wineserver's, during the run
};

// What is started and how.
struct Program {
    std::string path; // as reported
    std::vector<std::string> argv;
    Environment environment;
    // Under Wine: first paint also waits for the image area, and the window
    // mapped must be the one titled "Form1" (Wine maps no other, but checks).
    bool wine = false;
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
// With wholeForm, also the form's colour all around the image area and in it
// (its corners and middle): under Wine the X window "Form1" is the client
// area, and its child windows paint after the form.
struct PaintCheck {
    unsigned face;
    bool wholeForm = false;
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
        return !wholeForm || imageAreaPainted(x, w);
    }

    bool imageAreaPainted(XClient &x, XWindow w) const
    {
        constexpr int margin = 3;
        const QImage image = x.grab(w,
                                    QRect(ImageLeft - margin, ImageTop - margin,
                                          ImageWidth + 2 * margin, ImageHeight + 2 * margin));
        if (image.isNull())
            return false;
        const int right = image.width() - 1, bottom = image.height() - 1;
        const int inLeft = margin, inTop = margin;
        const int inRight = margin + ImageWidth - 1, inBottom = margin + ImageHeight - 1;
        const int midX = image.width() / 2, midY = image.height() / 2;
        const QPoint points[] = {// around
                                 {0, 0},
                                 {midX, 0},
                                 {right, 0},
                                 {0, midY},
                                 {right, midY},
                                 {0, bottom},
                                 {midX, bottom},
                                 {right, bottom},
                                 // inside
                                 {inLeft, inTop},
                                 {inRight, inTop},
                                 {midX, midY},
                                 {inLeft, inBottom},
                                 {inRight, inBottom}};
        for (const QPoint &p : points)
            if ((image.pixel(p) & 0xFFFFFFu) != face)
                return false;
        return true;
    }
};

// The picture after a click on the draw button: red pixels at the lines'
// common origin and where each passes at its middle, dark label pixels in
// each label cell, white fill.
struct PictureCheck {
    // Image-relative: the area read, then what must be found in it.
    static constexpr int left = 62, top = 44;
    static constexpr Rect area{ImageLeft + left, ImageTop + top, 202 - left, 154 - top};

    bool operator()(XClient &x, XWindow w) const
    {
        const auto px = pixels(x, w, area);
        if (px.empty())
            return false;
        auto at = [&](int ix, int iy) { return Rect{ix - left, iy - top, 0, 0}; };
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
        for (const Rect &r : {around(64, 46), around(128, 69), around(96, 92), around(96, 69)})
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
        if (Clock::now() > deadline || interrupted)
            return false;
        std::this_thread::sleep_for(std::chrono::microseconds(250));
    }
    return true;
}

// User + system time of a running process so far, from /proc/PID/stat.
std::optional<double> cpuMsOf(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    std::getline(stat, text);
    // The fields after the command, which is in parentheses and may hold spaces.
    const auto close = text.rfind(')');
    if (close == std::string::npos)
        return std::nullopt;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14)
            utime = std::stoull(field);
        else if (i == 15)
            stime = std::stoull(field);
    }
    if (!fields)
        return std::nullopt;
    return static_cast<double>(utime + stime) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// One Wine prefix for a whole measurement, made in a temporary folder on the
// bench's X server: its own wineserver, started first and kept running
// (persistent) so that every run finds the same warm server, booted once
// (wineboot -i), and the desktop process held up between the runs. The
// destructor ends everything in the prefix (wineserver -k) and removes it,
// also when the measurement fails; the user's ~/.wine is never touched.
class WinePrefix
{
public:
    WinePrefix(const XServer &server, const std::string &desktopHolder)
    {
        std::string pattern
                = (std::filesystem::temp_directory_path() / "axes-bench-wine-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a folder for the Wine prefix");
        m_prefix = pattern;
        m_environment = server.programEnvironment();
        m_environment.set("WINEPREFIX", m_prefix.string());
        m_environment.set("WINEDEBUG", "-all");
        // No Mono or Gecko: neither program needs them, and a download would fail.
        m_environment.set("WINEDLLOVERRIDES", "mscoree,mshtml=");
        try {
            // In the foreground (-f), so that it is this process's child and
            // its CPU time can be read; persistent (-p), so that it stays
            // between the runs.
            m_server = std::make_unique<Subprocess>(
                    Subprocess::Options{{WINESERVER_EXECUTABLE, "-f", "-p"}, m_environment, {}});
            const auto t0 = Clock::now();
            Subprocess boot({{WINE_LOADER, "wineboot", "-i"}, m_environment, {}});
            const auto booted = boot.waitFor(std::chrono::minutes(3));
            if (!booted || !booted->exited || booted->exitCode != 0)
                throw std::runtime_error(
                        "wineboot -i: "
                        + (booted ? booted->describe() : "still running after 3 minutes") + "\n"
                        + boot.standardError());
            bootMs = msSince(t0);
            if (!m_server->running())
                throw std::runtime_error("the wineserver ended: " + m_server->standardError());
            if (std::filesystem::exists(desktopHolder)) {
                m_holder = std::make_unique<Subprocess>(
                        Subprocess::Options{{WINE_LOADER, desktopHolder}, m_environment, {}});
                holding = true;
            } else {
                std::fprintf(stderr,
                             "axes_startup_bench: %s is missing; the desktop process will come "
                             "and go between the runs\n",
                             desktopHolder.c_str());
            }
        } catch (...) {
            finish();
            throw;
        }
    }
    ~WinePrefix() { finish(); }
    WinePrefix(const WinePrefix &) = delete;
    WinePrefix &operator=(const WinePrefix &) = delete;

    const Environment &environment() const { return m_environment; }

    // COLOR_BTNFACE of the prefix's colour scheme (Wine's theme sets it), as
    // 0xRRGGBB; nullopt if the registry does not tell.
    std::optional<unsigned> buttonFace() const
    {
        Subprocess query(
                {{WINE_LOADER, "reg", "query", "HKCU\\Control Panel\\Colors", "/v", "ButtonFace"},
                 m_environment,
                 {}});
        const auto ending = query.waitFor(std::chrono::seconds(60));
        if (!ending) {
            query.kill();
            return std::nullopt;
        }
        // "    ButtonFace    REG_SZ    245 245 245"
        std::istringstream answer(query.standardOutput());
        std::string line;
        while (std::getline(answer, line)) {
            std::istringstream words(line);
            std::string name, type;
            unsigned red = 0, green = 0, blue = 0;
            if (words >> name >> type >> red >> green >> blue && name == "ButtonFace")
                return red << 16 | green << 8 | blue;
        }
        return std::nullopt;
    }
    std::optional<double> serverCpuMs() const { return cpuMsOf(m_server->pid()); }

    double bootMs = NAN;
    bool holding = false;

private:
    void finish()
    {
        if (m_server) {
            Subprocess kill({{WINESERVER_EXECUTABLE, "-k"}, m_environment, {}});
            if (!kill.waitFor(std::chrono::seconds(30)))
                kill.kill();
            if (!m_server->waitFor(std::chrono::seconds(30)))
                m_server->kill();
        }
        if (m_holder && !m_holder->waitFor(std::chrono::seconds(5)))
            m_holder->kill();
        std::error_code ignored;
        if (!m_prefix.empty())
            std::filesystem::remove_all(m_prefix, ignored);
    }

    std::filesystem::path m_prefix;
    Environment m_environment;
    std::unique_ptr<Subprocess> m_server;
    std::unique_ptr<Subprocess> m_holder;
};

std::optional<Sample> runOnce(Desktop &d, const Program &program, unsigned face, bool verbose,
                              const WinePrefix *wine = nullptr)
{
    d.x.discardEvents();
    const std::string &path = program.path;
    Subprocess::Options options;
    options.argv = program.argv;
    options.environment = program.environment;

    Sample s;
    const double serverCpu0 = wine ? wine->serverCpuMs().value_or(NAN) : NAN;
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
        if (interrupted)
            return fail("interrupted");
        window = d.x.nextMappedWindow(
                std::min(deadline, Clock::now() + std::chrono::milliseconds(5)));
        if (window && program.wine && d.x.findViewableWindow("Form1") != window)
            window.reset();
        if (!window && Clock::now() > deadline)
            return fail("no window mapped within 20 s");
    }
    s.mapped = msSince(t0);

    PaintCheck painted{face, program.wine};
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

    const auto t2 = Clock::now();
    d.x.click(client->topLeft()
              + QPoint(ExitButton.x + ExitButton.w / 2, ExitButton.y + ExitButton.h / 2));
    auto ending = child.waitFor(std::chrono::seconds(5));
    if (ending) {
        s.ended = msSince(t2);
    } else {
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
    if (wine)
        s.serverCpuMs = wine->serverCpuMs().value_or(NAN) - serverCpu0;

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

// The size in bytes of a copy of a Windows program with its symbols and
// debugging information stripped, as it would be shipped.
std::optional<std::uintmax_t> strippedSize(const std::string &program)
{
    std::string pattern
            = (std::filesystem::temp_directory_path() / "axes-bench-strip-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        return std::nullopt;
    const std::filesystem::path folder = pattern;
    const std::filesystem::path copy = folder / std::filesystem::path(program).filename();
    std::optional<std::uintmax_t> size;
    std::error_code error;
    if (std::filesystem::copy_file(program, copy, error)) {
        Subprocess strip({{MINGW_STRIP, copy.string()}, Environment::inherited(), {}});
        const auto ending = strip.waitFor(std::chrono::seconds(60));
        if (ending && ending->exited && ending->exitCode == 0)
            size = std::filesystem::file_size(copy, error);
        else if (!ending)
            strip.kill();
    }
    std::filesystem::remove_all(folder, error);
    return size;
}

std::string firstLineOf(const std::vector<std::string> &argv)
{
    Subprocess run({argv, Environment::inherited(), {}});
    if (!run.waitFor(std::chrono::seconds(30)))
        run.kill();
    const std::string out = run.standardOutput();
    return out.substr(0, out.find('\n'));
}

} // namespace

int main(int argc, char **argv)
{
    int runs = 9;
    std::optional<unsigned> faceOption;
    bool verbose = false;
    bool wine = false;
    std::vector<std::string> programs;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--runs" && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (a == "--face" && i + 1 < argc)
            faceOption = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 16));
        else if (a == "--verbose" || a == "-v")
            verbose = true;
        else if (a == "--wine")
            wine = true;
        else if (a == "--help" || a == "-h") {
            std::printf("usage: %s [--runs N] [--face RRGGBB] [--verbose] [PROGRAM...]\n"
                        "       %s --wine [--runs N] [--face RRGGBB] [--verbose] "
                        "[AXES_EXE [BASELINE_EXE]]\n",
                        argv[0], argv[0]);
            return 0;
        } else
            programs.push_back(a);
    }
    // Fusion's button face, Qt's default palette on X11; under Wine, the
    // prefix's COLOR_BTNFACE, asked for below.
    unsigned face = faceOption.value_or(0xEFEFEF);
    std::string baseline = AXES_BASELINE;
    if (wine) {
        if (programs.size() > 2)
            die("--wine takes one program and one baseline");
        if (programs.size() == 2) {
            baseline = programs.back();
            programs.pop_back();
        } else {
            baseline = AXES_WINDOWS_BASELINE;
        }
        if (programs.empty())
            programs.push_back(AXES_WINDOWS_PROGRAM);
        for (const auto &path : {programs.front(), baseline})
            if (!std::filesystem::exists(path))
                die(path
                    + " is missing: build it first (cmake --preset windows && cmake --build "
                      "--preset windows)");
    } else if (programs.empty()) {
        programs.push_back(AXES_PROGRAM);
    }

    // Where allowed, other work on the machine (builds) takes less from the
    // runs; the X server and the programs started here inherit the priority.
    const bool raised = setpriority(PRIO_PROCESS, 0, -20) == 0;
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        std::signal(signal, onSignal);

    std::optional<Desktop> display;
    std::optional<WinePrefix> prefix;
    try {
        display.emplace();
        if (wine)
            prefix.emplace(display->server, AXES_DESKTOP_HOLDER);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "axes_startup_bench: %s\n", error.what());
        return 2;
    }
    const WinePrefix *winePrefix = prefix ? &*prefix : nullptr;
    if (wine && !faceOption) {
        const auto scheme = prefix->buttonFace();
        if (!scheme) {
            std::fprintf(stderr,
                         "axes_startup_bench: the Wine prefix's ButtonFace colour is not "
                         "known; give it with --face RRGGBB\n");
            return 2;
        }
        face = *scheme;
    }
    std::vector<std::string> paths{baseline};
    paths.insert(paths.end(), programs.begin(), programs.end());
    std::vector<Program> all;
    for (const auto &path : paths) {
        if (wine)
            all.push_back({path, {WINE_LOADER, path}, prefix->environment(), true});
        else
            all.push_back({path, {path}, display->server.programEnvironment(), false});
    }
    std::vector<std::vector<Sample>> samples(all.size());

    // One unmeasured run each warms the page cache and the font caches.
    for (const auto &program : all)
        if (!runOnce(*display, program, face, verbose, winePrefix))
            return 1;
    for (int r = 0; r < runs; ++r) {
        // Alternate, and vary who goes first, so that drift hits all alike.
        for (std::size_t k = 0; k < all.size(); ++k) {
            const std::size_t i = (k + static_cast<std::size_t>(r)) % all.size();
            auto s = runOnce(*display, all[i], face, verbose, winePrefix);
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
    std::vector<Metric> metrics = {
            {"exec -> window mapped", &Sample::mapped, "ms", 1},
            {"exec -> first paint", &Sample::painted, "ms", 1},
            {"click -> picture on screen", &Sample::picture, "ms", 1},
            {"peak RSS (VmHWM)", &Sample::hwmKiB, "MiB", 1.0 / 1024},
            {"click exit -> ended", &Sample::ended, "ms", 1},
            {"CPU time, whole run", &Sample::cpuMs, "ms", 1},
    };
    if (wine)
        metrics.push_back({"wineserver CPU, whole run", &Sample::serverCpuMs, "ms", 1});
    double load[3] = {};
    getloadavg(load, 3);
    std::printf("axes start-up benchmark: %d runs each, medians; Xvfb %s 1920x1080x24, 96 dpi, no "
                "window manager%s\n",
                runs, display->server.display().c_str(), raised ? "; nice -20" : "");
    std::printf("load average at the end %.2f %.2f %.2f on %ld cores (other work on the machine "
                "adds noise)\n",
                load[0], load[1], load[2], sysconf(_SC_NPROCESSORS_ONLN));
    if (wine) {
        std::printf("%s (%s), one prefix for all runs: wineboot -i %.1f s, wineserver -p kept "
                    "running, desktop process %s\n",
                    firstLineOf({WINE_LOADER, "--version"}).c_str(), WINE_LOADER,
                    prefix->bootMs / 1000, prefix->holding ? "held up between runs" : "not held");
        std::printf("form colour (COLOR_BTNFACE of the prefix): #%06X\n", face);
        std::printf("peak RSS: VmHWM of the Wine process running the .exe (its working set "
                    "under Wine); CPU time: that process's own, from wait4\n");
    }
    std::printf("baseline: %s\n", baseline.c_str());
    for (std::size_t p = 1; p < all.size(); ++p) {
        std::printf("\nprogram:  %s\n", all[p].path.c_str());
        std::printf("%-28s %12s %12s %8s %8s %11s\n", "", "program", "baseline", "ratio", "paired",
                    "difference");
        for (const Metric &m : metrics) {
            std::vector<double> prog, base, paired;
            for (int r = 0; r < runs; ++r) {
                const double a = samples[p][static_cast<std::size_t>(r)].*m.field;
                const double b = samples[0][static_cast<std::size_t>(r)].*m.field;
                prog.push_back(a * m.scale);
                base.push_back(b * m.scale);
                if (b > 0)
                    paired.push_back(a / b);
            }
            if (paired.empty())
                paired.push_back(NAN);
            const double mp = median(prog), mb = median(base);
            std::printf("%-28s %8.2f %-3s %8.2f %-3s %7.3fx %7.3fx %+8.2f %s\n", m.name, mp, m.unit,
                        mb, m.unit, mp / mb, median(paired), mp - mb, m.unit);
        }
    }
    std::printf(
            "\nratio: program median / baseline median; paired: median of the per-round ratios\n");
    if (wine) {
        std::printf("\nstripped (%s, a copy):\n", MINGW_STRIP);
        for (const auto &path : {programs.front(), baseline}) {
            const auto size = strippedSize(path);
            if (size)
                std::printf("  %-60s %9ju bytes (%.3f MiB)\n", path.c_str(), *size,
                            static_cast<double>(*size) / (1024.0 * 1024.0));
            else
                std::printf("  %-60s could not be stripped\n", path.c_str());
        }
    }
    return 0;
}
