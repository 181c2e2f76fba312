/*
 * Reads one figure at a time from a process's /proc text files; a file that cannot be read gives
 * nullopt, as a missing line or field does.
 */
#include "ProcessStatus.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

std::optional<long> vmHwmKiB(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    // strtol skips the blanks after the six characters of the key and stops at the unit.
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return std::nullopt;
}

std::optional<double> cpuMsOf(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    std::getline(stat, text);
    // The fields after the command, which is in parentheses and may hold spaces.
    const auto close = text.rfind(')');
    // The last parenthesis is sought because the command may itself contain one.
    if (close == std::string::npos)
        return std::nullopt;
    // Skipping ") " starts the text at field 3, hence the loop's first index.
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14)
            utime = std::stoull(field);
        else if (i == 15)
            stime = std::stoull(field);
    }
    if (!fields)
        return std::nullopt;
    // Clock ticks to milliseconds: 30 + 10 ticks at 100 a second are 400 ms.
    return static_cast<double>(utime + stime) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}
