#pragma once

#include "AxesOnX.h"

#include <filesystem>

// GetSysColor's indices.
inline constexpr int COLOR_BTNFACE = 15;

// The Windows program (axes.exe) run under Wine on an X server of the test's
// own, driven and read back as the Linux program is. Each test has a Wine
// prefix of its own in a temporary folder; TearDown ends everything running
// in it (its wineserver too) and removes it. The user's ~/.wine is never used.
class AxesOnWine : public AxesOnX
{
public:
    // The X server, then a new Wine prefix on it (wineboot).
    void startWine();
    // Runs a Windows program in the prefix and waits for it to end.
    std::optional<Ending> runInPrefix(const std::vector<std::string> &arguments,
                                      std::chrono::milliseconds timeout);
    // startWine, the program and its window.
    void startOnWine();
    // A colour of the desktop's scheme (GetSysColor), as Windows tells it.
    std::optional<QRgb> systemColour(int index);
    // Whether everything in the prefix has ended, its wineserver included,
    // within the timeout.
    bool prefixQuiet(std::chrono::milliseconds timeout);

    std::filesystem::path prefix;

protected:
    void SetUp() override;
    void TearDown() override;

private:
    Environment wineEnvironment() const;
};
