"""The figures a benchmark saves for the tables of docs/performance.md
(tools/perf-tables.py), in the form axes_startup_bench --json writes: which
benchmark and kind ("program", or "self" for the baseline against itself),
the commit, date, runs, machine and load, then each metric's medians and
ratios."""

import datetime
import json
import os
import pathlib
import statistics
import subprocess

SOURCE = pathlib.Path(__file__).resolve().parents[3]


def git(*arguments):
    return subprocess.run(["git", "-C", str(SOURCE), *arguments], capture_output=True, text=True,
                          check=True).stdout.strip()


def commit():
    """HEAD, with "-dirty" where tracked files other than the saved results
    and the documents have changed since."""
    try:
        head = git("rev-parse", "--short=7", "HEAD")
        changed = git("status", "--porcelain", "--untracked-files=no", "--", ".",
                      ":(exclude)bench/results", ":(exclude)*.md")
    except (OSError, subprocess.CalledProcessError):
        return "unknown"
    return head + ("-dirty" if changed else "")


def line_value(path, key, separator):
    try:
        for line in pathlib.Path(path).read_text().splitlines():
            if line.startswith(key) and separator in line:
                return line.split(separator, 1)[1].strip().strip('"')
    except OSError:
        pass
    return ""


def metric(name, unit, program, baseline):
    """Medians, their ratio and the median of the per-round ratios."""
    ours, bare = statistics.median(program), statistics.median(baseline)
    return {"name": name, "unit": unit, "program": ours, "baseline": bare, "ratio": ours / bare,
            "paired": statistics.median(a / b for a, b in zip(program, baseline))}


def save(path, benchmark, kind, runs, software, setting, metrics):
    results = {
        "benchmark": benchmark, "kind": kind, "commit": commit(),
        "date": datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%d"), "runs": runs,
        "system": line_value("/etc/os-release", "PRETTY_NAME", "="), "software": software,
        "processor": line_value("/proc/cpuinfo", "model name", ":"), "cores": os.cpu_count(),
        "load": [round(x, 2) for x in os.getloadavg()], "nice": os.getpriority(os.PRIO_PROCESS, 0),
        "setting": setting, "metrics": metrics, "facts": [],
    }
    pathlib.Path(path).write_text(json.dumps(results, indent=2, ensure_ascii=False) + "\n")
