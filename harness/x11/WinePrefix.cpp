#include "WinePrefix.h"

#include "XServer.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

WinePrefix::WinePrefix(const XServer &server)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "axes-wine-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a folder for the Wine prefix");
    m_folder = pattern;
    m_prefix = m_folder / "prefix";
    // There from the start, for a wineserver started before wineboot.
    std::error_code error;
    if (!std::filesystem::create_directory(m_prefix, error)) {
        std::filesystem::remove_all(m_folder, error);
        throw std::runtime_error("cannot make the Wine prefix's folder");
    }
    m_environment = server.programEnvironment();
    m_environment.set("WINEPREFIX", m_prefix.string());
    // Debian's Wine 10 aborts at its start (free(): invalid pointer) when
    // TMPDIR is set, whatever it names; the wineserver's folder then goes to
    // /tmp, and is removed with the prefix (serverFolder).
    m_environment.unset("TMPDIR");
    m_environment.set("WINEDEBUG", "-all");
    // No Mono or Gecko: the programs need neither, and a download would fail.
    m_environment.set("WINEDLLOVERRIDES", "mscoree,mshtml=");
}

WinePrefix::~WinePrefix()
{
    end();
    std::error_code ignored;
    if (const auto socketFolder = serverFolder())
        std::filesystem::remove_all(*socketFolder, ignored);
    std::filesystem::remove_all(m_folder, ignored);
}

std::optional<std::filesystem::path> WinePrefix::serverFolder() const
{
    // Debian's Wine keeps the wineserver's socket in a wine-XXXXXX in /tmp,
    // named in the prefix's file "wineserver", and leaves it behind.
    std::ifstream file(m_prefix / "wineserver");
    std::string name;
    if (std::getline(file, name) && name.size() == 11 && name.rfind("wine-", 0) == 0
        && name.find('/') == std::string::npos)
        return std::filesystem::path("/tmp") / name;
    return std::nullopt;
}

Subprocess::Options WinePrefix::command(const std::vector<std::string> &arguments) const
{
    Subprocess::Options options{{WINE_LOADER}, m_environment, {}};
    options.argv.insert(options.argv.end(), arguments.begin(), arguments.end());
    return options;
}

std::optional<Ending> WinePrefix::run(const std::vector<std::string> &arguments,
                                      std::chrono::milliseconds timeout,
                                      const std::vector<std::string> &unset) const
{
    Subprocess::Options options = command(arguments);
    for (const auto &name : unset)
        options.environment.unset(name);
    Subprocess child(options);
    auto ending = child.waitFor(timeout);
    if (!ending)
        child.kill();
    return ending;
}

Subprocess::Options WinePrefix::server(const std::vector<std::string> &options) const
{
    Subprocess::Options command{{WINESERVER_EXECUTABLE}, m_environment, {}};
    command.argv.insert(command.argv.end(), options.begin(), options.end());
    return command;
}

bool WinePrefix::end(std::chrono::milliseconds timeout) const
{
    Subprocess kill(server({"-k"}));
    if (!kill.waitFor(timeout))
        kill.kill();
    return quiet(timeout);
}

bool WinePrefix::quiet(std::chrono::milliseconds timeout) const
{
    // wineserver -w returns once the prefix's server has ended, which it
    // does when no process of the prefix is left.
    Subprocess wait(server({"-w"}));
    const auto ending = wait.waitFor(timeout);
    if (!ending)
        wait.kill();
    return ending.has_value();
}
