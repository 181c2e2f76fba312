/*
 * Takes one program from launch to exit on a private X server and times each stage. The run()
 * method goes through fixed stages, each relying on the one before: a mapped window, its first
 * paint, a click on the draw button, the picture, then the exit button. Derived harnesses change
 * how the program is started and add a server's CPU time through launch() and serverCpuMs(), while
 * run() itself stays the same. A stage that fails ends the run with nullopt after killing the
 * child.
 */
#include "XHarness.h"

#include "ProcessStatus.h"
#include "ScreenChecks.h"
#include "Timing.h"
#include "WindowFacts.h"

#include <QtGlobal>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>

XHarness::XHarness(unsigned face, bool verbose)
    : m_face(face)
    , m_verbose(verbose)
{
    // Asked for before any program starts, so that no window's mapping is missed.
    m_x.watchMappedWindows();
}

std::vector<Metric> XHarness::metrics() const
{
    // The order has to agree with the indices run() stores under. VmHWM is kept in KiB and scaled
    // only for the report: 51200 KiB shows as 50 MiB.
    return {
            {"exec -> window mapped", "ms", 1},      {"exec -> first paint", "ms", 1},
            {"click -> picture on screen", "ms", 1}, {"peak RSS (VmHWM)", "MiB", 1.0 / 1024},
            {"click exit -> ended", "ms", 1},        {"CPU time, whole run", "ms", 1},
    };
}

std::string XHarness::setting() const
{
    return "Xvfb " + m_server.display() + " 1920x1080x24, 96 dpi, no window manager";
}

std::string XHarness::software() const
{
    return std::string("Qt ") + qVersion();
}

XHarness::Launch XHarness::launch(const std::string &path) const
{
    return {{path}, m_server.programEnvironment(), false};
}

double XHarness::serverCpuMs() const
{
    return NAN;
}

std::optional<Sample> XHarness::run(const std::string &path)
{
    // A mapping left over from the previous run would otherwise be taken for this program's
    // window.
    m_x.discardEvents();
    const Launch program = launch(path);
    Subprocess::Options options;
    options.argv = program.argv;
    options.environment = program.environment;

    // Starts as NaN throughout, so a figure that is never taken cannot pass for a measured zero.
    Sample s(Fields, NAN);
    const double serverCpu0 = serverCpuMs();
    const auto t0 = Clock::now();
    Subprocess child(options);
    const auto deadline = t0 + std::chrono::seconds(20);
    // Kills the child before collecting its output, as it may still be running when a stage times
    // out.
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
        // Waits in slices of at most 5 ms, so that a child that has ended or an interrupt is
        // noticed long before the 20 seconds are up.
        window = m_x.nextMappedWindow(
                std::min(deadline, Clock::now() + std::chrono::milliseconds(5)));
        // Under Wine other windows may be mapped too, so one that is not the viewable window with
        // the program's title is dropped and the loop goes on.
        if (window && program.wine && m_x.findViewableWindow(WindowFacts::Title) != window)
            window.reset();
        if (!window && Clock::now() > deadline)
            return fail("no window mapped within 20 s");
    }
    s[Mapped] = msSince(t0);

    PaintCheck painted{m_face, program.wine};
    // The wait also stops when the child ends, so its success alone does not mean the paint was
    // seen; the second test tells the two apart.
    if (!waitUntil([&] { return painted(m_x, *window) || !child.running(); }, deadline)
        || !child.running()) {
        char why[96];
        std::snprintf(why, sizeof why,
                      "first paint not seen (background #%06X, expected #%06X; see --face)",
                      painted.lastBackground, m_face);
        return fail(why);
    }
    s[Painted] = msSince(t0);

    const auto client = m_x.rootGeometry(*window);
    if (!client)
        return fail("its window vanished");
    constexpr WindowFacts::Size size = WindowFacts::ClientSize;
    // Only a warning: the run goes on and its figures still count.
    if (client->width() != size.width || client->height() != size.height)
        std::fprintf(stderr, "axes_startup_bench: %s: client area %dx%d, not %dx%d\n", path.c_str(),
                     client->width(), client->height(), size.width, size.height);
    // Button places are relative to the client area, so its position on the root is added. A
    // button 75 wide at x 10 is clicked 47 pixels into the client area.
    const auto centre = [&](const WindowFacts::Control &button) {
        const WindowFacts::Box &place = button.place;
        return client->topLeft() + QPoint(place.x + place.width / 2, place.y + place.height / 2);
    };

    // Hover first, so that the press alone is timed, not the hover repaint.
    m_x.movePointer(centre(WindowFacts::Button2));
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    const auto t1 = Clock::now();
    m_x.pressAndRelease();
    const PictureCheck pictured;
    // The picture gets 10 seconds of its own, whatever is left of the launch deadline.
    if (!waitUntil([&] { return pictured(m_x, *window) || !child.running(); },
                   Clock::now() + std::chrono::seconds(10))
        || !child.running())
        return fail("the axes did not appear after a click on the draw button");
    s[Picture] = msSince(t1);

    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Has to be read before the exit click, because an ended process no longer reports its memory
    // in /proc.
    if (const auto hwm = vmHwmKiB(child.pid()))
        s[PeakRss] = static_cast<double>(*hwm);

    const auto t2 = Clock::now();
    m_x.click(centre(WindowFacts::Button1));
    auto ending = child.waitFor(std::chrono::seconds(5));
    if (ending) {
        // Set only when the exit button worked; after a WM_DELETE_WINDOW it stays NaN, as that
        // time would include the 5 seconds waited in vain.
        s[Ended] = msSince(t2);
    } else {
        // The exit button did not end it: ask as a window manager's close box would.
        m_x.sendDeleteWindow(*window);
        std::fprintf(stderr,
                     "axes_startup_bench: %s: \"%s\" did not close it; sent WM_DELETE_WINDOW\n",
                     path.c_str(), WindowFacts::Button1.caption);
        ending = child.waitFor(std::chrono::seconds(5));
        if (!ending)
            return fail("did not end when closed");
    }
    // A bad exit status is reported but does not discard the sample.
    if (!ending->exited || ending->exitCode != 0)
        std::fprintf(stderr, "axes_startup_bench: %s: %s\n", path.c_str(),
                     ending->describe().c_str());
    s[CpuTime] = std::chrono::duration<double, std::milli>(ending->cpuTime).count();
    // Covers everything from before the launch to the program's end, and is NaN where
    // serverCpuMs() has no reading.
    s[ServerCpuTime] = serverCpuMs() - serverCpu0;

    // Let the server repaint the root where the window was before the next run.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    if (m_verbose)
        std::fprintf(stderr,
                     "  %-40s mapped %7.2f  painted %7.2f  picture %6.2f ms  VmHWM %6.0f KiB  cpu "
                     "%6.1f ms\n",
                     path.c_str(), s[Mapped], s[Painted], s[Picture], s[PeakRss], s[CpuTime]);
    return s;
}
