#pragma once

#include <sys/types.h>

#include <optional>

// What /proc tells of a running process.

// Its peak resident set size (VmHWM).
std::optional<long> vmHwmKiB(pid_t pid);
// Its user + system time so far.
std::optional<double> cpuMsOf(pid_t pid);
