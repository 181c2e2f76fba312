/*
 * Runs a private Xvfb, optionally with a cookie, X resources and openbox, and builds the
 * environment for programs shown on it. The constructor's order matters: the authority file must
 * exist before the server starts, the display number is known only from the server's ready line,
 * and the cookie for that display must be added before clients connect. Everything on disk lives
 * in one temporary directory, which also serves as the programs' runtime directory.
 */
#include "XServer.h"

#include "XClient.h"

#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <stdexcept>

using namespace std::chrono_literals;

namespace {

// Applies to each wait separately, so a slow start with a window manager can take several times
// this long in total.
constexpr auto StartTimeout = 30s;

// Sixteen random bytes in hex, as mcookie makes them.
std::string newCookie()
{
    std::ifstream random("/dev/urandom", std::ios::binary);
    std::string hex;
    for (int i = 0; i < 16; ++i) {
        static constexpr char Digits[] = "0123456789abcdef";
        // Each byte becomes two digits, high half first: 0xa7 gives "a7", and sixteen bytes give
        // 32 digits.
        const auto byte = static_cast<unsigned char>(random.get());
        hex += Digits[byte >> 4];
        hex += Digits[byte & 15];
    }
    // One check after the loop is enough, because a failed read leaves the stream in a failed
    // state.
    if (!random)
        throw std::runtime_error("cannot read /dev/urandom");
    return hex;
}

// Throws with the program's error output unless it exits with code 0 within StartTimeout.
void run(const std::vector<std::string> &argv)
{
    Subprocess::Options options;
    options.argv = argv;
    Subprocess process(options);
    const auto ending = process.waitFor(StartTimeout);
    if (!ending || !ending->exited || ending->exitCode != 0)
        throw std::runtime_error(argv[0] + " failed: " + process.standardError());
}

} // namespace

// mkdtemp writes the final name over the X's in path and creates the directory for its owner only,
// as a runtime directory has to be.
XServer::Directory::Directory()
    : path((std::filesystem::temp_directory_path() / "axes-x-XXXXXX").string())
{
    if (!mkdtemp(path.data()))
        throw std::runtime_error("mkdtemp failed");
}

XServer::Directory::~Directory()
{
    // The error code keeps remove_all from reporting a failed removal by throwing out of a
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

XServer::XServer(const Options &options)
{
    if (options.authorization)
        makeAuthorityFile();

    Subprocess::Options server;
    // With -displayfd the server picks a free display number itself, so several can run side by
    // side. Without -noreset it would reset when its last client leaves, and the resources set
    // below would vanish as soon as that short-lived client closes.
    server.argv = {XVFB_EXECUTABLE,
                   "-displayfd",
                   std::to_string(ReadyLineFd),
                   "-screen",
                   "0",
                   std::to_string(options.screen.width()) + "x"
                           + std::to_string(options.screen.height()) + "x"
                           + std::to_string(options.depth),
                   "-dpi",
                   std::to_string(options.dpi),
                   "-nolisten",
                   "tcp",
                   "-noreset"};
    if (options.authorization)
        server.argv.insert(server.argv.end(), {"-auth", m_authorityFile});
    const auto number = startAndReadReadyLine(m_process, server, StartTimeout);
    if (!number)
        throw std::runtime_error("Xvfb did not report its display; its log:\n" + log());
    // The ready line holds only the number: "5" becomes ":5".
    m_display = ":" + *number;

    if (options.authorization)
        addCookieFor(m_display);
    // Comes before the window manager, which reads the resources when it connects.
    if (!options.resources.empty())
        XClient(m_display, m_authorityFile).setResources(options.resources);
    if (options.windowManager)
        startWindowManager();
}

XServer::~XServer()
{
    stop(SIGTERM);
}

// The server reads every cookie of its -auth file whatever display it names;
// clients look for one naming the display, known only once the server runs.
void XServer::makeAuthorityFile()
{
    m_cookie = newCookie();
    m_authorityFile = m_directory.path + "/authority";
    addCookieFor(":0");
}

void XServer::addCookieFor(const std::string &display)
{
    // The dot is xauth's short form for MIT-MAGIC-COOKIE-1. An entry for the same display is
    // replaced, so a server that really gets :0 causes no conflict.
    run({XAUTH_EXECUTABLE, "-q", "-f", m_authorityFile, "add", display, ".", m_cookie});
}

void XServer::startWindowManager()
{
    Subprocess::Options wm;
    wm.argv = {OPENBOX_EXECUTABLE, "--sm-disable"};
    wm.environment = programEnvironment();
    // The system's configuration, not the caller's.
    wm.environment.set("XDG_CONFIG_HOME", m_directory.path + "/config");
    m_windowManager = std::make_unique<Subprocess>(wm);
    XClient client(m_display, m_authorityFile);
    // The wait also ends when the manager exits, so a crash at startup is reported at once and not
    // after the full timeout. That is why running() is asked again before the framing test.
    if (!pollUntil([&] { return client.windowManagerRunning() || !m_windowManager->running(); },
                   StartTimeout)
        || !m_windowManager->running() || !client.windowManagerManages(StartTimeout))
        throw std::runtime_error("the window manager did not start; the logs:\n" + log());
}

// Returns how the server ended, not the window manager. A server that ignores the signal for 10
// seconds is killed.
Ending XServer::stop(int signal)
{
    m_process->sendSignal(signal);
    m_process->sendSignal(SIGCONT); // a stopped server acts on it only then
    auto ending = m_process->waitFor(10s);
    if (!ending)
        ending = m_process->kill();
    if (m_windowManager)
        m_windowManager->kill();
    return *ending;
}

std::string XServer::log() const
{
    std::string text = m_process->standardError();
    if (m_windowManager)
        text += "\nwindow manager: " + m_windowManager->standardError();
    return text;
}

Environment XServer::programEnvironment() const
{
    // Starts from the caller's environment and removes what would lead a program to the caller's
    // desktop or change Qt's style and scaling. It needs m_display, so it is useful only once the
    // server has reported its number.
    Environment environment = Environment::inherited();
    for (const char *name :
         {"DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "QT_QPA_PLATFORM", "QT_QPA_PLATFORMTHEME",
          "QT_STYLE_OVERRIDE", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS",
          "QT_ENABLE_HIGHDPI_SCALING", "QT_FONT_DPI", "SESSION_MANAGER", "AT_SPI_BUS_ADDRESS"})
        environment.unset(name);
    environment.set("DISPLAY", m_display);
    if (!m_authorityFile.empty())
        environment.set("XAUTHORITY", m_authorityFile);
    // A login's private runtime directory; without one Qt warns on stderr.
    environment.set("XDG_RUNTIME_DIR", m_directory.path);
    // Where the login's D-Bus bus listens; nothing does unless an
    // AccessibilityBus is started, so Qt's accessibility bridge neither
    // reaches the caller's desktop nor forks to start a bus.
    environment.set("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + m_directory.path + "/bus");
    return environment;
}
