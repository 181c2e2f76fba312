#pragma once

#include "Measurement.h"

#include <string>

// The figures of the first program against the baseline as JSON, for the
// tables in docs/performance.md (tools/perf-tables.py): the benchmark
// ("linux", "wine", "chromium"), kind ("program", or "self" for the baseline
// against a copy of itself), the commit, date, runs, machine and load, then
// each metric and each fact. False, said on stderr, when path cannot be written.
bool saveResults(const std::string &path, const std::string &benchmark, const std::string &kind,
                 const Measurement &measurement, const Harness &harness, bool raised);
