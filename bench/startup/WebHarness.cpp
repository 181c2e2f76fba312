/*
 * Measures web pages by running a Python script once per sample and reading the figures it prints.
 * The constructor copies the pages into a temporary folder that the destructor removes; run()
 * starts the script on a copy with a fresh home folder, waits for it and parses its output. Along
 * the way run() keeps the browser's name, the files loaded and the largest backlog, which
 * printNotes() and printAppendix() show, so these belong after the runs.
 */
#include "WebHarness.h"

#include "Subprocess.h"
#include "Timing.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

// What run.py prints, in the order of the metrics.
const char *const Figures[]
        = {"window_ms", "picture_ms", "load_ms", "gzip_bytes", "memory_bytes", "heap_bytes"};

} // namespace

WebHarness::WebHarness(const std::vector<std::string> &pages, bool verbose)
    : m_verbose(verbose)
{
    std::string pattern = (fs::temp_directory_path() / "axes-bench-web-XXXXXX").string();
    // mkdtemp replaces the X's in place, so the pattern has to be a writable string, and it then
    // holds the folder's real name.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a folder for the pages and the browser");
    m_folder = pattern;
    try {
        for (const auto &page : pages) {
            // Numbered folders keep pages with the same file name apart.
            const fs::path copy = m_folder / ("page" + std::to_string(m_copies.size()));
            fs::create_directory(copy);
            // Takes the regular files beside the page, since it loads them from there; subfolders
            // are not copied.
            for (const auto &entry : fs::directory_iterator(fs::path(page).parent_path()))
                if (entry.is_regular_file())
                    fs::copy_file(entry.path(), copy / entry.path().filename());
            m_copies[page] = copy / fs::path(page).filename();
        }
    } catch (...) {
        // The destructor does not run when a constructor throws, so the folder has to be removed
        // here.
        fs::remove_all(m_folder);
        throw;
    }
}

WebHarness::~WebHarness()
{
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    fs::remove_all(m_folder, ignored);
}

// The order must match Figures, because run() stores each value by its place there. Samples stay
// in the script's milliseconds and bytes; the scale is applied later, so 2048 bytes are reported
// as 2 KiB.
std::vector<Metric> WebHarness::metrics() const
{
    return {
            {"navigate -> window shown", "ms", 1},
            {"click -> picture on screen", "ms", 1},
            {"navigate -> load event", "ms", 1},
            {"page files after gzip -9", "KiB", 1.0 / 1024},
            {"WebAssembly linear memory", "MiB", 1.0 / (1024 * 1024)},
            {"JS heap used after GC", "MiB", 1.0 / (1024 * 1024)},
    };
}

std::string WebHarness::setting() const
{
    return "headless Chromium, 1920x1080 CSS px at 1 device px each, every run cold";
}

std::optional<Sample> WebHarness::run(const std::string &page)
{
    // A new profile each run: no HTTP cache, no code cache, no compiled
    // WebAssembly kept from an earlier run. Chromium's temporary files go there too.
    const fs::path home = m_folder / "run";
    fs::create_directory(home);
    Environment environment = Environment::inherited();
    environment.set("TMPDIR", home.string());
    environment.set("PYTHONDONTWRITEBYTECODE", "1");
    // at() throws for a page that was not given to the constructor.
    std::vector<std::string> argv{WEB_PYTHON3, WEB_RUN_SCRIPT, "--page", m_copies.at(page).string(),
                                  "--home",    home.string()};
    if (m_verbose)
        argv.push_back("--verbose");

    std::optional<Ending> ending;
    std::string output, errors;
    {
        Subprocess child({argv, environment, {}});
        const auto deadline = Clock::now() + std::chrono::minutes(3);
        // Waiting in steps of 200 ms lets an interrupt be noticed soon, while the script still has
        // three minutes in all.
        while (!ending && !interrupted && Clock::now() < deadline)
            ending = child.waitFor(std::chrono::milliseconds(200));
        if (!ending && interrupted) {
            // Let it end its browser and server itself first.
            child.sendSignal(SIGINT);
            ending = child.waitFor(std::chrono::seconds(10));
        }
        // ending stays empty after the kill, so the run is reported as failed below, whatever was
        // printed before.
        if (!ending)
            child.kill();
        output = child.standardOutput();
        errors = child.standardError();
    }
    // Comes after the child's scope has closed, and clears the folder so the next run starts with
    // an empty one.
    std::error_code ignored;
    fs::remove_all(home, ignored);
    if (m_verbose)
        std::fputs(errors.c_str(), stderr);
    if (!ending || !ending->exited || ending->exitCode != 0) {
        std::fprintf(stderr, "axes_startup_bench: %s: %s\n%s", page.c_str(),
                     interrupted      ? "interrupted"
                             : ending ? ending->describe().c_str()
                                      : "no result within 3 minutes",
                     m_verbose ? "" : errors.c_str());
        return std::nullopt;
    }

    // NaN marks a figure as not yet seen; one still NaN after the last line makes the run fail
    // rather than enter the medians.
    Sample s(std::size(Figures), NAN);
    std::vector<std::string> files;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string name;
        words >> name;
        std::string rest;
        // The rest of the line is taken whole, blanks included, as a browser name or file entry
        // may have several words. A line "load_ms 41.5" gives the name load_ms and stores 41.5 in
        // s[2].
        std::getline(words >> std::ws, rest);
        if (name == "browser")
            m_browser = rest;
        else if (name == "file")
            files.push_back(rest);
        else if (name == "backlog_frames")
            m_backlog = std::max(m_backlog, std::stod(rest));
        for (std::size_t i = 0; i < std::size(Figures); ++i)
            if (name == Figures[i])
                s[i] = std::stod(rest);
    }
    // Replaces the list of the page's earlier run, so the appendix shows the last one.
    m_files[page] = files;
    if (std::any_of(s.begin(), s.end(), [](double v) { return std::isnan(v); })) {
        std::fprintf(stderr, "axes_startup_bench: %s: a figure is missing in\n%s", page.c_str(),
                     output.c_str());
        return std::nullopt;
    }
    if (m_verbose)
        std::fprintf(stderr,
                     "  %-40s window %7.2f  picture %6.2f  load %7.2f ms  gzip %6.0f B  memory "
                     "%8.0f B\n",
                     page.c_str(), s[0], s[1], s[2], s[3], s[4]);
    return s;
}

void WebHarness::printNotes() const
{
    std::printf("%s: a new profile each run, Network.setCacheDisabled; each run its own static "
                "server on 127.0.0.1\n",
                m_browser.c_str());
    std::printf("times: from CDP Page.navigate / Input.dispatchMouseEvent to the presentation time "
                "of the first screencast frame showing it\n");
    // The backlog is the maximum over the runs of all pages, not a figure of one page.
    std::printf("screencast: at most %.0f frame(s) on their way at once before a measured frame "
                "(it drops frames at 3)\n",
                m_backlog);
}

void WebHarness::printAppendix() const
{
    std::printf("\nfiles loaded (bytes, after gzip -9), last run:\n");
    for (const auto &[page, files] : m_files) {
        std::printf("  %s\n", page.c_str());
        for (const auto &file : files)
            std::printf("    %s\n", file.c_str());
    }
}
