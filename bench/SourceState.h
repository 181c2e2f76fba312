#pragma once

#include <string>

// What a benchmark's saved results say they measured, for the tables in
// docs/performance.md (tools/perf-tables.py).

// The source tree's commit, with "-dirty" where tracked files other than the
// saved results and the documents have changed since; "unknown" without git.
std::string sourceCommit();
// Today's date, UTC, as YYYY-MM-DD.
std::string todayUtc();
