/*
 * Adapts the X harness to Windows programs by keeping one booted Wine prefix alive across the
 * runs. The constructor sets up WarmPrefix on the base class's X server, and from then on launch()
 * wraps each program in the prefix's command while serverCpuMs() reads the running wineserver; the
 * base class's run() calls both. Sizes come from a separate path that strips temporary copies and
 * leaves the given programs untouched. Figures that cannot be had become NaN, but a prefix that
 * fails to boot throws.
 */
#include "WineHarness.h"

#include "ProcessStatus.h"
#include "Timing.h"
#include "WinePrefix.h"

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <utility>

// One Wine prefix for a whole measurement on the bench's X server: its own
// wineserver, started first and kept running (persistent) so that every run
// finds the same warm server, booted once (wineboot -i), and the desktop
// process held up between the runs. The destructor ends everything in the
// prefix and removes it (WinePrefix), also when the measurement fails.
class WarmPrefix
{
public:
    WarmPrefix(const XServer &server, const std::string &desktopHolder)
        : m_prefix(server)
    {
        // A constructor that throws never gets its destructor run, so the processes already
        // started have to be ended by hand before the exception goes on.
        try {
            // In the foreground (-f), so that it is this process's child and
            // its CPU time can be read; persistent (-p), so that it stays
            // between the runs.
            m_server = std::make_unique<Subprocess>(m_prefix.server({"-f", "-p"}));
            const auto t0 = Clock::now();
            Subprocess boot(m_prefix.command({"wineboot", "-i"}));
            // Empty when the three minutes run out, so the message below has to tell a timeout
            // from a bad ending.
            const auto booted = boot.waitFor(std::chrono::minutes(3));
            if (!booted || !booted->exited || booted->exitCode != 0)
                throw std::runtime_error(
                        "wineboot -i: "
                        + (booted ? booted->describe() : "still running after 3 minutes") + "\n"
                        + boot.standardError());
            bootMs = msSince(t0);
            // A successful boot does not prove that this server is still there, and the later CPU
            // readings need its pid.
            if (!m_server->running())
                throw std::runtime_error("the wineserver ended: " + m_server->standardError());
            // The holder is optional: without it the measurement goes on, and printNotes() reports
            // the desktop as not held.
            if (std::filesystem::exists(desktopHolder)) {
                m_holder = std::make_unique<Subprocess>(m_prefix.command({desktopHolder}));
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
    ~WarmPrefix() { finish(); }
    WarmPrefix(const WarmPrefix &) = delete;
    WarmPrefix &operator=(const WarmPrefix &) = delete;

    Subprocess::Options command(const std::vector<std::string> &arguments) const
    {
        return m_prefix.command(arguments);
    }

    // COLOR_BTNFACE of the prefix's colour scheme (Wine's theme sets it), as
    // 0xRRGGBB; nullopt if the registry does not tell.
    std::optional<unsigned> buttonFace() const
    {
        Subprocess query(m_prefix.command(
                {"reg", "query", "HKCU\\Control Panel\\Colors", "/v", "ButtonFace"}));
        // Ends the query on a timeout, so that the caller gets nullopt instead of waiting on.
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
            // Lines of another shape, such as a blank one or the key's heading, fail the
            // extraction and are passed over. 245 245 245 becomes 0xF5F5F5.
            if (words >> name >> type >> red >> green >> blue && name == "ButtonFace")
                return red << 16 | green << 8 | blue;
        }
        return std::nullopt;
    }
    // A running total for the server, so a single run's share is the difference of two readings.
    std::optional<double> serverCpuMs() const { return cpuMsOf(m_server->pid()); }

    double bootMs = NAN;
    bool holding = false;

private:
    // Serves both the destructor and a constructor that failed halfway, hence the tests for null.
    // The prefix is ended first, since the persistent server would otherwise stay up and the wait
    // for it would run its full 30 seconds; whatever outlasts its wait is killed.
    void finish()
    {
        if (m_server) {
            m_prefix.end();
            if (!m_server->waitFor(std::chrono::seconds(30)))
                m_server->kill();
        }
        if (m_holder && !m_holder->waitFor(std::chrono::seconds(5)))
            m_holder->kill();
    }

    WinePrefix m_prefix; // first, so that it goes last
    std::unique_ptr<Subprocess> m_server;
    std::unique_ptr<Subprocess> m_holder;
};

namespace {

// The size in bytes of a copy of a Windows program with its symbols and
// debugging information stripped, as it would be shipped.
std::optional<std::uintmax_t> strippedSize(const std::string &program)
{
    // mkdtemp writes the final name over the X's, so it needs this modifiable string and not a
    // constant.
    std::string pattern
            = (std::filesystem::temp_directory_path() / "axes-bench-strip-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        return std::nullopt;
    const std::filesystem::path folder = pattern;
    const std::filesystem::path copy = folder / std::filesystem::path(program).filename();
    // Stays empty unless both the copy and the strip succeed.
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
    // Reached after success and failure alike, so no temporary folder is left behind on purpose;
    // the error code keeps a failed removal from throwing.
    std::filesystem::remove_all(folder, error);
    return size;
}

std::string firstLineOf(const std::vector<std::string> &argv)
{
    Subprocess run({argv, Environment::inherited(), {}});
    if (!run.waitFor(std::chrono::seconds(30)))
        run.kill();
    const std::string out = run.standardOutput();
    // Without a newline, find gives npos and substr returns the whole output; empty output gives
    // an empty string.
    return out.substr(0, out.find('\n'));
}

} // namespace

// The base is built first, so its X server is up before the prefix uses it. Without a given face
// the base starts with 0, because the colour can only be asked of a prefix that exists; the body
// then fills in m_face before any run compares against it.
WineHarness::WineHarness(std::optional<unsigned> face, bool verbose,
                         const std::string &desktopHolder, std::vector<std::string> shipped)
    : XHarness(face.value_or(0), verbose)
    , m_prefix(std::make_unique<WarmPrefix>(server(), desktopHolder))
    , m_shipped(std::move(shipped))
{
    if (!face) {
        const auto scheme = m_prefix->buttonFace();
        if (!scheme)
            throw std::runtime_error("the Wine prefix's ButtonFace colour is not known; give it "
                                     "with --face RRGGBB");
        m_face = *scheme;
    }
}

// Defined here, where WarmPrefix is complete: the header only declares it, and unique_ptr needs
// the full type to delete it.
WineHarness::~WineHarness() = default;

std::vector<Metric> WineHarness::metrics() const
{
    auto all = XHarness::metrics();
    // Appended, so the base's metrics keep their positions; a sample's values are matched to the
    // metrics by order.
    all.push_back({"wineserver CPU, whole run", "ms", 1});
    return all;
}

XHarness::Launch WineHarness::launch(const std::string &path) const
{
    const Subprocess::Options program = m_prefix->command({path});
    // The true marks a Wine launch: run() then accepts only the window with the expected title and
    // has PaintCheck look at the whole form.
    return {program.argv, program.environment, true};
}

std::string WineHarness::software() const
{
    return firstLineOf({WINE_LOADER, "--version"});
}

std::vector<Fact> WineHarness::facts() const
{
    // The list must not be empty. Its first entry is taken as the program and its last as the
    // baseline, so a single entry would be compared with itself.
    const auto program = strippedSize(m_shipped.front());
    const auto baseline = strippedSize(m_shipped.back());
    return {{"stripped size", "bytes", program ? static_cast<double>(*program) : NAN,
             baseline ? static_cast<double>(*baseline) : NAN}};
}

double WineHarness::serverCpuMs() const
{
    // NaN carries through the subtraction in run(), so a failed reading shows as a missing figure
    // and not as zero.
    return m_prefix->serverCpuMs().value_or(NAN);
}

void WineHarness::printNotes() const
{
    std::printf("%s (%s), one prefix for all runs: wineboot -i %.1f s, wineserver -p kept "
                "running, desktop process %s\n",
                firstLineOf({WINE_LOADER, "--version"}).c_str(), WINE_LOADER,
                m_prefix->bootMs / 1000, m_prefix->holding ? "held up between runs" : "not held");
    std::printf("form colour (COLOR_BTNFACE of the prefix): #%06X\n", m_face);
    std::printf("peak RSS: VmHWM of the Wine process running the .exe (its working set "
                "under Wine); CPU time: that process's own, from wait4\n");
}

void WineHarness::printAppendix() const
{
    std::printf("\nstripped (%s, a copy):\n", MINGW_STRIP);
    for (const auto &path : m_shipped) {
        // Stripped anew here, independently of facts(), so each call starts the strip tool again
        // for every program.
        const auto size = strippedSize(path);
        if (size)
            std::printf("  %-60s %9ju bytes (%.3f MiB)\n", path.c_str(), *size,
                        static_cast<double>(*size) / (1024.0 * 1024.0));
        else
            std::printf("  %-60s could not be stripped\n", path.c_str());
    }
}
