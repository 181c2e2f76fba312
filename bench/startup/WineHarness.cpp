/*
 * Lets XHarness time Windows programs by overriding how a program is started and where a server's
 * CPU time is read. The prefix is made on the base class's X server, so that server has to exist
 * first, and its environment then goes into each launch. The form colour must be settled in the
 * constructor, because the paint check of each run compares against it. Stripped sizes are worked
 * out apart from the runs, on temporary copies, whenever the facts or the appendix are asked for.
 */
#include "WineHarness.h"

#include "ProcessStatus.h"
#include "Timing.h"

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <utility>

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
        // mkdtemp writes the real name over the X's in place, so pattern holds the folder's path
        // only after this call.
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a folder for the Wine prefix");
        m_prefix = pattern;
        // Based on the X server's environment, so that Wine's windows open on the bench's display.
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
            // Taken before the process is made, so the boot time includes starting wineboot.
            const auto t0 = Clock::now();
            Subprocess boot({{WINE_LOADER, "wineboot", "-i"}, m_environment, {}});
            const auto booted = boot.waitFor(std::chrono::minutes(3));
            // An empty result means the wait ran out; otherwise a death by signal and a non-zero
            // exit code both count as failure.
            if (!booted || !booted->exited || booted->exitCode != 0)
                throw std::runtime_error(
                        "wineboot -i: "
                        + (booted ? booted->describe() : "still running after 3 minutes") + "\n"
                        + boot.standardError());
            bootMs = msSince(t0);
            // A good boot is not enough: later CPU readings go by this child's pid, so the server
            // must still be the one started here.
            if (!m_server->running())
                throw std::runtime_error("the wineserver ended: " + m_server->standardError());
            // A missing holder costs steadiness between runs, not the measurement: it is reported,
            // and holding stays false for the notes.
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
            // A constructor that throws gets no destructor call, so what was started so far has to
            // be ended here.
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
        // Lines that do not fit the pattern, such as the key's own heading, fail to parse and are
        // passed over. The sample line gives 245 << 16 | 245 << 8 | 245, which is 0xF5F5F5.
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
    // Works from any point the constructor reached after making the folder: a process not yet
    // started is a null pointer and is skipped. The folder goes last, once the processes using it
    // have ended or been killed.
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
        // With an error code, remove_all reports a failed removal without throwing
        // filesystem_error, which must not leave a destructor.
        std::error_code ignored;
        if (!m_prefix.empty())
            std::filesystem::remove_all(m_prefix, ignored);
    }

    std::filesystem::path m_prefix;
    Environment m_environment;
    std::unique_ptr<Subprocess> m_server;
    std::unique_ptr<Subprocess> m_holder;
};

namespace {

// The size in bytes of a copy of a Windows program with its symbols and
// debugging information stripped, as it would be shipped.
std::optional<std::uintmax_t> strippedSize(const std::string &program)
{
    std::string pattern
            = (std::filesystem::temp_directory_path() / "axes-bench-strip-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        return std::nullopt;
    const std::filesystem::path folder = pattern;
    // strip rewrites the file it is given, so it gets a copy and the built program keeps its
    // symbols.
    const std::filesystem::path copy = folder / std::filesystem::path(program).filename();
    std::optional<std::uintmax_t> size;
    std::error_code error;
    // If the copy, the strip or its 60 second wait fails, size stays empty, and the folder is
    // still removed below.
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

// Takes the output up to the first newline, or all of it if there is none. The exit code is not
// looked at, and a command that hangs is killed after 30 seconds.
std::string firstLineOf(const std::vector<std::string> &argv)
{
    Subprocess run({argv, Environment::inherited(), {}});
    if (!run.waitFor(std::chrono::seconds(30)))
        run.kill();
    const std::string out = run.standardOutput();
    return out.substr(0, out.find('\n'));
}

} // namespace

WineHarness::WineHarness(std::optional<unsigned> face, bool verbose,
                         const std::string &desktopHolder, std::vector<std::string> shipped)
    : XHarness(face.value_or(0), verbose)
    , m_prefix(std::make_unique<WinePrefix>(server(), desktopHolder))
    , m_shipped(std::move(shipped))
{
    // Until here the base class holds 0 as a placeholder. If the query fails, the throw destroys
    // the finished m_prefix member, which ends the prefix's processes.
    if (!face) {
        const auto scheme = m_prefix->buttonFace();
        if (!scheme)
            throw std::runtime_error("the Wine prefix's ButtonFace colour is not known; give it "
                                     "with --face RRGGBB");
        m_face = *scheme;
    }
}

// Defined here because the header only declares WinePrefix, and unique_ptr needs the complete type
// to delete it.
WineHarness::~WineHarness() = default;

std::vector<Metric> WineHarness::metrics() const
{
    auto all = XHarness::metrics();
    // Must come seventh, after the base class's six, to line up with ServerCpuTime in the sample.
    all.push_back({"wineserver CPU, whole run", "ms", 1});
    return all;
}

XHarness::Launch WineHarness::launch(const std::string &path) const
{
    // The final true sets Launch::wine, which turns on the stricter window and paint checks in
    // run().
    return {{WINE_LOADER, path}, m_prefix->environment(), true};
}

std::string WineHarness::software() const
{
    return firstLineOf({WINE_LOADER, "--version"});
}

std::vector<Fact> WineHarness::facts() const
{
    // Relies on the order given by main, program first and baseline last, and on the list not
    // being empty. A size that cannot be found becomes NaN.
    const auto program = strippedSize(m_shipped.front());
    const auto baseline = strippedSize(m_shipped.back());
    return {{"stripped size", "bytes", program ? static_cast<double>(*program) : NAN,
             baseline ? static_cast<double>(*baseline) : NAN}};
}

double WineHarness::serverCpuMs() const
{
    // NaN carries through the subtraction in run(), so an unreadable time does not pass for a real
    // figure.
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
        const auto size = strippedSize(path);
        if (size)
            std::printf("  %-60s %9ju bytes (%.3f MiB)\n", path.c_str(), *size,
                        static_cast<double>(*size) / (1024.0 * 1024.0));
        else
            std::printf("  %-60s could not be stripped\n", path.c_str());
    }
}
