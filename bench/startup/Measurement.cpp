/*
 * Runs a harness over the subjects in rounds and prints how the later ones compare with the first.
 * take() fills samples, summarize() turns one metric's samples into medians and ratios, and
 * report() prints them. summarize() reads a sample of its program and of the baseline for every
 * round without checking, so it and report() may only follow a take() that returned true, with
 * runs at least 1.
 */
#include "Measurement.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// Takes a copy, so sorting leaves the caller's per-round order alone. v must not be empty; an even
// count gives the mean of the middle two: 4, 1, 3, 2 gives 2.5.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace

bool Measurement::take(Harness &harness)
{
    samples.assign(subjects.size(), {});
    // One unmeasured run each warms the page cache and the font caches.
    for (const auto &subject : subjects)
        if (!harness.run(subject))
            return false;
    for (int r = 0; r < runs; ++r) {
        // Alternate, and vary who goes first, so that drift hits all alike.
        for (std::size_t k = 0; k < subjects.size(); ++k) {
            // With two subjects, round 0 runs 0 then 1 and round 1 runs 1 then 0. Each subject
            // still runs once a round, so samples[i][r] is its figure from round r, which the
            // paired ratio relies on.
            const std::size_t i = (k + static_cast<std::size_t>(r)) % subjects.size();
            auto s = harness.run(subjects[i]);
            if (!s)
                return false;
            samples[i].push_back(*s);
        }
    }
    return true;
}

// The two ratios can differ: for program 12, 20, 30 and baseline 10, 10, 20 the medians give 20 /
// 10 = 2, while the rounds give 1.2, 2 and 1.5, whose median is 1.5.
Summary Measurement::summarize(const Metric &metric, std::size_t index, std::size_t program) const
{
    std::vector<double> prog, base, paired;
    for (std::size_t r = 0; r < static_cast<std::size_t>(runs); ++r) {
        const double a = samples[program][r][index];
        const double b = samples[0][r][index];
        prog.push_back(a * metric.scale);
        base.push_back(b * metric.scale);
        // Rounds with a zero baseline are left out, as they have no ratio. The scale would cancel,
        // so the raw figures serve.
        if (b > 0)
            paired.push_back(a / b);
    }
    const double mp = median(prog), mb = median(base);
    return {mp, mb, mb == 0 ? NAN : mp / mb, paired.empty() ? NAN : median(paired)};
}

void Measurement::report(const Harness &harness, bool raised) const
{
    double load[3] = {};
    getloadavg(load, 3);
    std::printf("axes start-up benchmark: %d runs each, medians; %s%s\n", runs,
                harness.setting().c_str(), raised ? "; nice -20" : "");
    std::printf("load average at the end %.2f %.2f %.2f on %ld cores (other work on the machine "
                "adds noise)\n",
                load[0], load[1], load[2], sysconf(_SC_NPROCESSORS_ONLN));
    harness.printNotes();
    std::printf("baseline: %s\n", subjects.front().c_str());
    const auto metrics = harness.metrics();
    for (std::size_t p = 1; p < subjects.size(); ++p) {
        std::printf("\nprogram:  %s\n", subjects[p].c_str());
        std::printf("%-28s %12s %12s %8s %8s %11s\n", "", "program", "baseline", "ratio", "paired",
                    "difference");
        // m picks both the metric and its place in each sample, so the harness must keep the two
        // in one order.
        for (std::size_t m = 0; m < metrics.size(); ++m) {
            const Metric &metric = metrics[m];
            const Summary s = summarize(metric, m, p);
            if (s.baseline == 0) // nothing to compare with: the difference alone
                std::printf("%-28s %8.2f %-3s %8.2f %-3s %8s %8s %+8.2f %s\n", metric.name,
                            s.program, metric.unit, s.baseline, metric.unit, "-", "-",
                            s.program - s.baseline, metric.unit);
            else
                std::printf("%-28s %8.2f %-3s %8.2f %-3s %7.3fx %7.3fx %+8.2f %s\n", metric.name,
                            s.program, metric.unit, s.baseline, metric.unit, s.ratio, s.paired,
                            s.program - s.baseline, metric.unit);
        }
    }
    std::printf(
            "\nratio: program median / baseline median; paired: median of the per-round ratios\n");
    harness.printAppendix();
}
