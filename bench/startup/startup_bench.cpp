// Start-up benchmark: runs the program and a bare baseline in turn and times
// how soon each shows its window and how soon a click on the draw button
// shows the axes. Every figure is a median over the runs and a ratio against
// the baseline measured in the same run, so the machine's speed cancels out.
//
// usage: axes_startup_bench [--runs N] [--face RRGGBB] [--verbose] [PROGRAM...]
// The program built beside this benchmark (or each PROGRAM, alternated with
// the baseline) against a bare Qt program, on a private Xvfb (XHarness).
//
//        axes_startup_bench --wine [--runs N] [--face RRGGBB] [--verbose]
//                           [AXES_EXE [BASELINE_EXE]]
// The Windows program against a bare Win32 program showing the same window
// (bench/startup/baseline_win32.cpp), both run under Wine in one Wine prefix
// made for the run (WineHarness); by default the ones the windows preset builds.
//
//        axes_startup_bench --web [--runs N] [--verbose] [PAGE [BASELINE_PAGE]]
// The program's web page against a bare page showing the same window
// (bench/startup/baseline_web/), each run cold in headless Chromium
// (WebHarness); by default the page the web preset builds.
//
// In every mode: --self measures the baseline against itself, the noise of
// one run; --json FILE also saves the figures for the tables of
// docs/performance.md (tools/perf-tables.py), e.g. bench/results/linux.json.
#include "Measurement.h"
#include "PlainOffscreenDesktop.h"
#include "SavedResults.h"
#include "Timing.h"
#include "WebHarness.h"
#include "WineHarness.h"
#include "XHarness.h"

#include <QApplication>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

[[noreturn]] void die(const std::string &why)
{
    std::fprintf(stderr, "axes_startup_bench: %s\n", why.c_str());
    std::exit(2);
}

void requireBuilt(const std::string &path, const char *how)
{
    if (!std::filesystem::exists(path))
        die(path + " is missing: build it first (" + how + ")");
}

} // namespace

int main(int argc, char **argv)
{
    int runs = 9;
    std::optional<unsigned> face;
    bool verbose = false;
    bool wine = false;
    bool web = false;
    bool self = false;
    std::string json;
    std::vector<std::string> programs;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--runs" && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (a == "--face" && i + 1 < argc)
            face = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 16));
        else if (a == "--verbose" || a == "-v")
            verbose = true;
        else if (a == "--wine")
            wine = true;
        else if (a == "--web")
            web = true;
        else if (a == "--self")
            self = true;
        else if (a == "--json" && i + 1 < argc)
            json = argv[++i];
        else if (a == "--help" || a == "-h") {
            std::printf("usage: %s [--runs N] [--face RRGGBB] [--verbose] [PROGRAM...]\n"
                        "       %s --wine [--runs N] [--face RRGGBB] [--verbose] "
                        "[AXES_EXE [BASELINE_EXE]]\n"
                        "       %s --web [--runs N] [--verbose] [PAGE [BASELINE_PAGE]]\n"
                        "  any mode: --self (the baseline against itself), --json FILE\n",
                        argv[0], argv[0], argv[0]);
            return 0;
        } else
            programs.push_back(a);
    }
    std::string baseline = AXES_BASELINE;
    if (wine && web)
        die("--wine and --web measure different programs: one at a time");
    if (web) {
        if (programs.size() > 2)
            die("--web takes one page and one baseline page");
        baseline = programs.size() == 2 ? programs.back() : AXES_WEB_BASELINE;
        programs.resize(1, AXES_WEB_PAGE);
        if (!self)
            requireBuilt(programs.front(), "bash tools/build-web.sh");
    } else if (wine) {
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
        const char *how = "cmake --preset windows && cmake --build --preset windows";
        requireBuilt(baseline, how);
        if (!self)
            requireBuilt(programs.front(), how);
    } else if (programs.empty()) {
        programs.push_back(AXES_PROGRAM);
    }
    if (self)
        programs = {baseline};

    // The picture check measures the labels with the layer's canvas, here.
    const PlainOffscreenDesktop desktop;
    QApplication app(argc, argv);

    // Where allowed, other work on the machine (builds) takes less from the
    // runs; the servers and the programs started here inherit the priority.
    const bool raised = setpriority(PRIO_PROCESS, 0, -20) == 0;
    catchInterrupts();

    std::unique_ptr<Harness> harness;
    try {
        if (web)
            harness = std::make_unique<WebHarness>(std::vector{programs.front(), baseline},
                                                   verbose);
        else if (wine)
            harness = std::make_unique<WineHarness>(face, verbose, AXES_DESKTOP_HOLDER,
                                                    std::vector{programs.front(), baseline});
        else
            // Fusion's button face, Qt's default palette on X11.
            harness = std::make_unique<XHarness>(face.value_or(0xEFEFEF), verbose);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "axes_startup_bench: %s\n", error.what());
        return 2;
    }

    Measurement measurement;
    measurement.subjects = {baseline};
    measurement.subjects.insert(measurement.subjects.end(), programs.begin(), programs.end());
    measurement.runs = runs;
    if (!measurement.take(*harness))
        return 1;
    measurement.report(*harness, raised);
    if (!json.empty()
        && !saveResults(json,
                        web            ? "chromium"
                                : wine ? "wine"
                                       : "linux",
                        self ? "self" : "program", measurement, *harness, raised))
        return 1;
    return 0;
}
