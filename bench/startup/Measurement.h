#pragma once

#include <optional>
#include <string>
#include <vector>

// What a harness measures in one run, and how it is reported: a sample's
// value times scale, in unit.
struct Metric {
    const char *name;
    const char *unit;
    double scale;
};
// One run's figures, in the order of the harness's metrics.
using Sample = std::vector<double>;
// A figure that does not change from run to run, such as a file's size.
struct Fact {
    std::string name;
    std::string unit;
    double program;
    double baseline;
};

// Starts one program (or page) at a time in a setting of its own and measures it.
class Harness
{
public:
    virtual ~Harness() = default;
    virtual std::vector<Metric> metrics() const = 0;
    // One run; nullopt, said on stderr, when it failed.
    virtual std::optional<Sample> run(const std::string &subject) = 0;
    // Where the runs happen, for the report's first line.
    virtual std::string setting() const = 0;
    // What the programs ran on (the toolkit's, Wine's or the browser's
    // version), for the saved results; known after the runs.
    virtual std::string software() const = 0;
    // Lines of the report before its figures, and after them.
    virtual void printNotes() const { }
    virtual void printAppendix() const { }
    // Figures beside the runs' (program first, then baseline).
    virtual std::vector<Fact> facts() const { return {}; }
};

// One metric over the runs: the medians, the ratio of the medians and the
// median of the per-round ratios (NaN where the baseline's figure is 0).
struct Summary {
    double program;
    double baseline;
    double ratio;
    double paired;
};

// The baseline first, then the programs compared with it.
struct Measurement {
    std::vector<std::string> subjects;
    int runs = 0;
    std::vector<std::vector<Sample>> samples; // per subject, per run

    // One unmeasured run each, then the runs in turns, varying who goes
    // first in each round; false when a run failed.
    bool take(Harness &harness);
    // Medians, each program's ratio to the baseline and the paired ratio.
    void report(const Harness &harness, bool raised) const;
    // One metric of subjects[program] against the baseline, in its unit.
    Summary summarize(const Metric &metric, std::size_t index, std::size_t program) const;
};
