#pragma once

#include "AxesOnX.h"
#include "WinePrefix.h"

#include <memory>
#include <optional>

// GetSysColor's indices.
inline constexpr int COLOR_BTNFACE = 15;

// The Windows program (axes.exe) run under Wine on an X server of the test's
// own, driven and read back as the Linux program is. Each test has a Wine
// prefix of its own (WinePrefix), made on the test's server; TearDown ends
// everything running in it (its wineserver too) and removes it.
class AxesOnWine : public AxesOnX
{
public:
    // The X server, then a new Wine prefix on it (wineboot).
    void startWine();
    // Runs a Windows program in the prefix, without the variables named in
    // unset, and waits for it to end.
    std::optional<Ending> runInPrefix(const std::vector<std::string> &arguments,
                                      std::chrono::milliseconds timeout,
                                      const std::vector<std::string> &unset = {});
    // The program in the prefix, and its window.
    void launchProgram();
    // startWine and launchProgram.
    void startOnWine();
    // A value in the prefix's registry, as `reg add` sets it.
    void setRegistryValue(const std::string &key, const std::string &name, const std::string &type,
                          const std::string &data);
    // What the probe program (tests/windows/wine_probe.cpp) prints when run
    // in the prefix with these arguments; nullopt if it fails.
    std::optional<std::string> probe(const std::vector<std::string> &arguments);
    // A colour of the desktop's scheme (GetSysColor), as Windows tells it.
    std::optional<QRgb> systemColour(int index);
    // The program's outer frame on the screen, as Windows has it.
    std::optional<QRect> windowFrame();
    // Ends everything running in the prefix, its wineserver too; false if
    // something is still running after half a minute.
    bool endPrefix();
    // Whether everything in the prefix has ended, its wineserver included,
    // within the timeout.
    bool prefixQuiet(std::chrono::milliseconds timeout);

protected:
    void SetUp() override;
    void TearDown() override;

private:
    // The test's prefix, made on its server at the first use.
    WinePrefix &wine();

    std::unique_ptr<WinePrefix> m_wine;
};
