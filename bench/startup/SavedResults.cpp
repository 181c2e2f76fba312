/*
 * Writes one measurement as a JSON file, with the machine and source state it was taken under.
 * saveResults() builds the whole text in memory, passing strings through quoted() and measured
 * values through number() so that they fit JSON, and only then opens the file. It compares
 * subjects[1] with subjects[0], so it needs two subjects and a take() that succeeded.
 */
#include "SavedResults.h"

#include "SourceState.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// Makes a JSON string: quotes and backslashes get a backslash before them, and control characters
// are dropped, so a"b becomes "a\"b" and a line break vanishes.
std::string quoted(const std::string &text)
{
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        // Where char is signed, UTF-8 bytes above 0x7F are negative and would be dropped without
        // the cast.
        if (static_cast<unsigned char>(c) >= 0x20)
            out += c;
    }
    return out + '"';
}

std::string number(double value)
{
    // JSON has no NaN; a ratio without a usable baseline comes here as one.
    if (std::isnan(value))
        return "null";
    char text[32];
    // Six significant digits: 1234567 becomes 1.23457e+06, which JSON accepts.
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

// The value after "key" up to the end of its line in a file of "key: value"
// or key="value" lines, such as /proc/cpuinfo and /etc/os-release.
std::string lineValue(const char *file, const std::string &key, char separator)
{
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        // Only the start of the line is compared, and the first match with a separator wins, so
        // /proc/cpuinfo gives its first processor's model.
        if (line.rfind(key, 0) != 0)
            continue;
        const auto at = line.find(separator);
        if (at == std::string::npos)
            continue;
        std::string value = line.substr(at + 1);
        // Trims blanks and quotes at both ends only, so those inside the value stay. A value of
        // nothing else gives an empty string, as does a file that cannot be opened.
        const auto first = value.find_first_not_of(" \t\"");
        const auto last = value.find_last_not_of(" \t\"");
        return first == std::string::npos ? "" : value.substr(first, last - first + 1);
    }
    return "";
}

} // namespace

bool saveResults(const std::string &path, const std::string &benchmark, const std::string &kind,
                 const Measurement &measurement, const Harness &harness, bool raised)
{
    double load[3] = {};
    getloadavg(load, 3);
    std::ostringstream json;
    json << "{\n  \"benchmark\": " << quoted(benchmark) << ",\n  \"kind\": " << quoted(kind)
         << ",\n  \"commit\": " << quoted(sourceCommit()) << ",\n  \"date\": " << quoted(todayUtc())
         << ",\n  \"runs\": " << measurement.runs
         << ",\n  \"system\": " << quoted(lineValue("/etc/os-release", "PRETTY_NAME", '='))
         << ",\n  \"software\": " << quoted(harness.software())
         << ",\n  \"processor\": " << quoted(lineValue("/proc/cpuinfo", "model name", ':'))
         << ",\n  \"cores\": " << sysconf(_SC_NPROCESSORS_ONLN) << ",\n  \"load\": ["
         << number(load[0]) << ", " << number(load[1]) << ", " << number(load[2])
         << "],\n  \"nice\": " << (raised ? "-20" : "0")
         << ",\n  \"setting\": " << quoted(harness.setting()) << ",\n  \"metrics\": [";
    // summarize() has already applied each metric's scale, so the values written are in the unit
    // beside them; facts are written as the harness gives them.
    const auto metrics = harness.metrics();
    for (std::size_t m = 0; m < metrics.size(); ++m) {
        const Summary s = measurement.summarize(metrics[m], m, 1);
        json << (m ? "," : "") << "\n    {\"name\": " << quoted(metrics[m].name)
             << ", \"unit\": " << quoted(metrics[m].unit) << ", \"program\": " << number(s.program)
             << ", \"baseline\": " << number(s.baseline) << ", \"ratio\": " << number(s.ratio)
             << ", \"paired\": " << number(s.paired) << "}";
    }
    json << "\n  ],\n  \"facts\": [";
    const auto facts = harness.facts();
    for (std::size_t f = 0; f < facts.size(); ++f)
        json << (f ? "," : "") << "\n    {\"name\": " << quoted(facts[f].name)
             << ", \"unit\": " << quoted(facts[f].unit)
             << ", \"program\": " << number(facts[f].program)
             << ", \"baseline\": " << number(facts[f].baseline) << "}";
    json << "\n  ]\n}\n";

    std::ofstream out(path);
    out << json.str();
    // Closing flushes the buffer, so the test after it also catches a write that fails only then,
    // besides a file that did not open.
    out.close();
    if (!out) {
        std::fprintf(stderr, "axes_startup_bench: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}
