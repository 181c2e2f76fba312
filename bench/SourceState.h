#pragma once

#include <string>

// What a benchmark's saved results say they measured, for the tables in
// docs/performance.md (tools/perf-tables.py).

// The source tree's commit (git describe --always --dirty: "-dirty" where
// tracked files have changed since), or "unknown" without git.
std::string sourceCommit();
// Today's date, UTC, as YYYY-MM-DD.
std::string todayUtc();
