/*
 * Takes figures out of the text /proc gives for a pid, read afresh on each call; nullopt stands
 * for a figure that was not found.
 */
#include "ProcessStatus.h"

#include "Subprocess.h"

#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <string>

std::optional<long> vmHwmKiB(pid_t pid)
{
    std::istringstream status(readProcessFile(pid, "status"));
    std::string line;
    // Past the six characters of the key, strtol skips the blanks and stops at the unit.
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return std::nullopt;
}

std::optional<double> cpuMsOf(pid_t pid)
{
    // From the state (field 3) on: utime and stime are fields 14 and 15.
    std::istringstream fields(statAfterName(pid));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14)
            utime = std::stoull(field);
        else if (i == 15)
            stime = std::stoull(field);
    }
    // Text that ends before field 15 makes an extraction fail, which shows here.
    if (!fields)
        return std::nullopt;
    // Clock ticks to milliseconds: at 100 ticks a second, 25 ticks are 250 ms.
    return static_cast<double>(utime + stime) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}
