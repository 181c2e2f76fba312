/*
 * Runs the Windows program under Wine in a throwaway prefix and asks Windows about it through a
 * probe program. SetUp only prepares the folder and paths; startWine brings up the X server and
 * boots the prefix, and launchProgram then starts the program. Every Wine process gets its
 * environment from wineEnvironment, which reads it from the server, so the server has to exist
 * first. The probe answers in text, which systemColour and windowFrame parse into numbers.
 */
#include "AxesOnWine.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

void AxesOnWine::SetUp()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "axes-wine-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in place, so it needs a writable string. The
    // folder member is set only after success, so TearDown has nothing to remove if this fails.
    ASSERT_TRUE(mkdtemp(pattern.data())) << "cannot make a folder for the Wine prefix";
    folder = pattern;
    prefix = folder / "prefix";
    program = AXES_WINDOWS_PROGRAM;
    ASSERT_TRUE(std::filesystem::exists(program))
            << program << " is missing: build it first (cmake --preset windows && cmake --build "
            << "--preset windows)";
}

void AxesOnWine::TearDown()
{
    // The order matters: the program goes first, then the prefix while the server that
    // wineEnvironment reads is still there, then the base class's part, and the files last.
    if (axes)
        axes->kill();
    if (server && !prefix.empty())
        endPrefix();
    AxesOnX::TearDown();
    std::error_code ignored;
    // Has to come before the folder is removed, since the socket folder's name is read from a file
    // inside the prefix.
    if (const auto socketFolder = serverFolder())
        std::filesystem::remove_all(*socketFolder, ignored);
    if (!folder.empty())
        std::filesystem::remove_all(folder, ignored);
}

std::optional<std::filesystem::path> AxesOnWine::serverFolder() const
{
    // Debian's Wine keeps the wineserver's socket in a wine-XXXXXX in /tmp,
    // named in the prefix's file "wineserver", and leaves it behind.
    std::ifstream file(prefix / "wineserver");
    std::string name;
    // The result is deleted recursively, so only a plain name passes: "wine-" and six more
    // characters make 11, and a slash is refused to keep the path directly under /tmp. A missing
    // file fails getline and gives nullopt.
    if (!prefix.empty() && std::getline(file, name) && name.size() == 11
        && name.rfind("wine-", 0) == 0 && name.find('/') == std::string::npos)
        return std::filesystem::path("/tmp") / name;
    return std::nullopt;
}

Environment AxesOnWine::wineEnvironment() const
{
    Environment environment = server->programEnvironment();
    environment.set("WINEPREFIX", prefix.string());
    // Debian's Wine 10 aborts at its start (free(): invalid pointer) when
    // TMPDIR is set, whatever it names; the wineserver's folder then goes to
    // /tmp, and is removed with the prefix (serverFolder).
    environment.unset("TMPDIR");
    environment.set("WINEDEBUG", "-all");
    // No Mono or Gecko: the program needs neither, and a download would fail.
    environment.set("WINEDLLOVERRIDES", "mscoree,mshtml=");
    return environment;
}

std::optional<Ending> AxesOnWine::runInPrefix(const std::vector<std::string> &arguments,
                                              std::chrono::milliseconds timeout,
                                              const std::vector<std::string> &unset)
{
    Subprocess::Options options{{WINE_LOADER}, wineEnvironment(), {}};
    options.argv.insert(options.argv.end(), arguments.begin(), arguments.end());
    // Removed last, so a caller can drop even a variable that wineEnvironment has set.
    for (const auto &name : unset)
        options.environment.unset(name);
    Subprocess run(options);
    auto ending = run.waitFor(timeout);
    // An empty result means the time ran out; a program that ended badly still returns its Ending,
    // so callers test both.
    if (!ending)
        run.kill();
    return ending;
}

void AxesOnWine::startWine()
{
    // A failed ASSERT returns only from the function it stands in; this wrapper makes the caller
    // stop too.
    ASSERT_NO_FATAL_FAILURE(startServer());
    const auto booted = runInPrefix({"wineboot", "-i"}, std::chrono::minutes(3));
    ASSERT_TRUE(booted && booted->exited && booted->exitCode == 0)
            << "wineboot: " << (booted ? booted->describe() : "still running after 3 minutes");
    // Asked once the prefix is booted, so the expected form colour is the one this Wine really
    // uses.
    const auto face = systemColour(COLOR_BTNFACE);
    ASSERT_TRUE(face) << "cannot ask Windows for the button face colour";
    formColour = *face;
}

void AxesOnWine::startOnWine()
{
    ASSERT_NO_FATAL_FAILURE(startWine());
    ASSERT_NO_FATAL_FAILURE(launchProgram());
}

void AxesOnWine::setRegistryValue(const std::string &key, const std::string &name,
                                  const std::string &type, const std::string &data)
{
    // With /f reg overwrites an existing value without asking; otherwise it would wait for an
    // answer.
    const auto added = runInPrefix({"reg", "add", key, "/v", name, "/t", type, "/d", data, "/f"},
                                   std::chrono::seconds(60));
    ASSERT_TRUE(added && added->exited && added->exitCode == 0)
            << "reg add " << key << " " << name << ": "
            << (added ? added->describe() : "still running");
}

void AxesOnWine::launchProgram()
{
    Subprocess::Options options{{WINE_LOADER, program}, wineEnvironment(), {}};
    // Applied after the Wine variables, so a test's own value wins where the names are the same.
    for (const auto &[name, value] : programEnvironment)
        options.environment.set(name, value);
    axes = std::make_unique<Subprocess>(options);
    ASSERT_NO_FATAL_FAILURE(waitForWindow());
}

std::optional<std::string> AxesOnWine::probe(const std::vector<std::string> &arguments)
{
    // Starts the process itself instead of using runInPrefix, which returns the ending but not the
    // printed output.
    Subprocess::Options options{{WINE_LOADER, AXES_WINE_PROBE}, wineEnvironment(), {}};
    options.argv.insert(options.argv.end(), arguments.begin(), arguments.end());
    Subprocess run(options);
    const auto ending = run.waitFor(std::chrono::seconds(60));
    if (!ending) {
        run.kill();
        return std::nullopt;
    }
    if (!ending->exited || ending->exitCode != 0)
        return std::nullopt;
    return run.standardOutput();
}

std::optional<QRgb> AxesOnWine::systemColour(int index)
{
    const auto answer = probe({"syscolor", std::to_string(index)});
    // A failed probe becomes an empty text, so the extraction below fails and both cases end in
    // nullopt.
    std::istringstream values(answer.value_or(""));
    int red = 0, green = 0, blue = 0;
    if (!(values >> red >> green >> blue))
        return std::nullopt;
    // qRgb sets the alpha byte to 0xFF and the mask clears it: 212, 208, 200 gives 0xD4D0C8.
    return qRgb(red, green, blue) & 0xFFFFFFu;
}

std::optional<QRect> AxesOnWine::windowFrame()
{
    const auto answer = probe({"frame", Layout::WindowTitle});
    std::istringstream values(answer.value_or(""));
    int left = 0, top = 0, right = 0, bottom = 0;
    if (!(values >> left >> top >> right >> bottom))
        return std::nullopt;
    // Windows gives right and bottom one past the frame, while a QRect made from two points
    // includes both corners. Left 100 and right 500 become columns 100 to 499, a width of 400.
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

bool AxesOnWine::endPrefix()
{
    Subprocess::Options options{{WINESERVER_EXECUTABLE, "-k"}, wineEnvironment(), {}};
    // The outcome of -k is not used; the wait that follows decides whether the prefix has ended.
    Subprocess(options).waitFor(std::chrono::seconds(30));
    return prefixQuiet(std::chrono::seconds(30));
}

bool AxesOnWine::prefixQuiet(std::chrono::milliseconds timeout)
{
    // wineserver -w returns once the prefix's server has ended, which it
    // does when no process of the prefix is left.
    Subprocess::Options options{{WINESERVER_EXECUTABLE, "-w"}, wineEnvironment(), {}};
    Subprocess wait(options);
    const auto ending = wait.waitFor(timeout);
    if (!ending)
        wait.kill();
    return ending.has_value();
}
