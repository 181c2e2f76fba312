#pragma once

#include "Subprocess.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

class XServer;

// A Wine prefix of its own in a temporary folder, for Windows programs shown
// on one of the harness's X servers; the user's ~/.wine is never used. The
// destructor ends everything still running in it, its wineserver too, and
// removes it with the folder the wineserver kept its socket in.
class WinePrefix
{
public:
    // Throws std::runtime_error when the folder cannot be made.
    explicit WinePrefix(const XServer &server);
    ~WinePrefix();
    WinePrefix(const WinePrefix &) = delete;
    WinePrefix &operator=(const WinePrefix &) = delete;

    const std::filesystem::path &path() const { return m_prefix; }
    // The environment of whatever runs in the prefix.
    const Environment &environment() const { return m_environment; }
    // A Windows program (or one of Wine's, such as wineboot) with its arguments,
    // started in the prefix by Wine's loader.
    Subprocess::Options command(const std::vector<std::string> &arguments) const;
    // The command run without the variables named in unset, waited for; killed
    // and nullopt when it is still running at the timeout.
    std::optional<Ending> run(const std::vector<std::string> &arguments,
                              std::chrono::milliseconds timeout,
                              const std::vector<std::string> &unset = {}) const;
    // The wineserver itself with these options (-k ends the prefix's, -w waits
    // for it, -f -p keeps one in the foreground).
    Subprocess::Options server(const std::vector<std::string> &options) const;
    // Ends everything running in the prefix, its wineserver too; false if
    // something still runs after the timeout.
    bool end(std::chrono::milliseconds timeout = std::chrono::seconds(30)) const;
    // Whether everything in the prefix, its wineserver included, has ended
    // within the timeout.
    bool quiet(std::chrono::milliseconds timeout) const;

private:
    std::optional<std::filesystem::path> serverFolder() const;

    std::filesystem::path m_folder;
    std::filesystem::path m_prefix;
    Environment m_environment;
};
