#!/usr/bin/env python3
"""Writes the current figures at the top of docs/performance.md from the
benchmarks' saved results, bench/results/*.json:

    python3 tools/perf-tables.py           rewrites the tables between the markers
    python3 tools/perf-tables.py --check   exits 1 where the file differs from them

The results come from axes_startup_bench --json (linux, wine, chromium),
bench/startup/web/engines.py --json (firefox, webkit),
bench/startup/web/click_handler.py --json (chromium-click), each also run
with --self for the baseline against itself, and draw_bench
--benchmark_out=FILE --benchmark_out_format=json (draw). Every row gives the
commit and date it was measured at, the runs, the baseline against itself,
the goal and the verdict; a figure measured before the last commit that
changed the code it measures (git) is marked stale.
"""

import json
import pathlib
import statistics
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parents[1]
RESULTS = ROOT / "bench" / "results"
DOCUMENT = ROOT / "docs" / "performance.md"
BEGIN = "<!-- tools/perf-tables.py writes from here to the end mark, from bench/results/*.json -->"
END = "<!-- end of the tables tools/perf-tables.py writes -->"

# The code each benchmark measures: a result from before the last change to
# it is stale.
SHARED = ["geometry", "axes", "ui", ":(glob)platform/*.cpp", ":(glob)platform/*.h"]
CODE = {
    "linux": SHARED + ["platform/qt", "cmake/Hardening.cmake", "bench/startup/baseline.cpp"],
    "wine": SHARED + ["platform/win32", "packaging/windows", "cmake/mingw-w64-x86_64.cmake",
                      "bench/startup/baseline_win32.cpp"],
    "web": SHARED + ["platform/web", "cmake/wasm32-emscripten.cmake", "bench/startup/baseline_web"],
    "draw": SHARED + ["platform/qt", "bench/draw_bench.cpp"],
}


def ratio(limit, stretch=None):
    return {"kind": "ratio", "limit": limit, "stretch": stretch}


def difference(limit, unit):
    return {"kind": "difference", "limit": limit, "unit": unit}


def at_most(limit, unit):
    return {"kind": "at most", "limit": limit, "unit": unit}


# Each table: its title, the code it measures, and its rows: (results file's
# benchmark, metric or fact name, the row's name, goal).
TABLES = [
    ("Linux (Qt 6): the program against a bare Qt program", "linux", [
        ("linux", "exec -> window mapped", "exec → window mapped", None),
        ("linux", "exec -> first paint", "exec → first paint", ratio(1.00, stretch=0.75)),
        ("linux", "click -> picture on screen", "click → picture on screen", ratio(1.00)),
        ("linux", "peak RSS (VmHWM)", "peak RSS (VmHWM)", difference(1.0, "MiB")),
        ("linux", "CPU time, whole run", "CPU time, whole run", None),
    ]),
    ("Windows under Wine: axes.exe against a bare Win32 program", "wine", [
        ("wine", "exec -> window mapped", "exec → window mapped", None),
        ("wine", "exec -> first paint", "exec → first paint", ratio(1.05)),
        ("wine", "click -> picture on screen", "click → picture on screen", ratio(1.05)),
        ("wine", "peak RSS (VmHWM)", "peak working set (VmHWM)", difference(0.5, "MiB")),
        ("wine", "CPU time, whole run", "CPU time, whole run", None),
        ("wine", "stripped size", "axes.exe stripped", at_most(1024 * 1024, "bytes")),
    ]),
    ("Chromium: the page against a bare HTML page", "web", [
        ("chromium", "navigate -> window shown", "navigate → window shown", ratio(1.25)),
        ("chromium", "click -> picture on screen", "click → picture on screen", ratio(1.10)),
        ("chromium-click", "first click's handler", "first click's handler, inside the page",
         ratio(1.10)),
        ("chromium", "navigate -> load event", "navigate → load event", None),
        ("chromium", "page files after gzip -9", "everything loaded, gzip -9", at_most(64, "KiB")),
        ("chromium", "WebAssembly linear memory", "WebAssembly linear memory", at_most(2, "MiB")),
        ("chromium", "JS heap used after GC", "JS heap used after GC", None),
    ]),
    ("Firefox ESR: the page against a bare HTML page", "web", [
        ("firefox", "navigate -> first contentful paint", "navigate → first contentful paint", None),
        ("firefox", "navigate -> load event", "navigate → load event", None),
    ]),
    ("WebKit: the page against a bare HTML page", "web", [
        ("webkit", "navigate -> first contentful paint", "navigate → first contentful paint", None),
        ("webkit", "navigate -> load event", "navigate → load event", None),
    ]),
    ("Draw request and matrix product (Google Benchmark)", "draw", [
        ("draw", "BM_DrawRequest / BM_WhiteFill", "draw request / one white fill of the bitmap", None),
        ("draw", "BM_MulVectorMatrix / BM_MulVectorMatrixX87",
         "`MulVectorMatrix`, a view of quarters / the x87's", ratio(2.0)),
        ("draw", "BM_MulVectorMatrixRounded / BM_MulVectorMatrixX87Rounded",
         "`MulVectorMatrix`, every step rounded / the x87's", ratio(2.0)),
    ]),
]


def git(*arguments):
    try:
        return subprocess.run(["git", "-C", str(ROOT), *arguments], capture_output=True, text=True,
                              check=True).stdout.strip()
    except (OSError, subprocess.CalledProcessError):
        return None


def freshness(commit, code):
    """'' where no commit since the measured one changed the code, else why not."""
    measured = commit.removesuffix("-dirty")
    if git("rev-parse", "--verify", "--quiet", measured + "^{commit}") is None:
        return "stale? the commit is not in this history"
    since = git("log", "--no-merges", "--format=%h", f"{measured}..HEAD", "--", *CODE[code])
    if since is None:
        return "stale? git cannot tell"
    if since:
        changes = since.split()
        return f"stale since {changes[0]}"
    return ""


def google_benchmark(data):
    """draw_bench's JSON as rows of program/baseline ratios."""
    times = {}
    for run in data["benchmarks"]:
        if run.get("run_type", "iteration") == "iteration":
            times.setdefault(run["run_name"], []).append(run["cpu_time"])
    context = data["context"]
    pairs = [("BM_DrawRequest", "BM_WhiteFill"), ("BM_MulVectorMatrix", "BM_MulVectorMatrixX87"),
             ("BM_MulVectorMatrixRounded", "BM_MulVectorMatrixX87Rounded")]
    metrics = []
    for program, baseline in pairs:
        if program not in times or baseline not in times:
            continue
        ours, bare = statistics.median(times[program]), statistics.median(times[baseline])
        spread = (statistics.stdev(times[baseline]) / statistics.mean(times[baseline])
                  if len(times[baseline]) > 1 else None)
        metrics.append({"name": f"{program} / {baseline}", "unit": data["benchmarks"][0]["time_unit"],
                        "program": ours, "baseline": bare, "ratio": ours / bare, "paired": None,
                        "spread": spread})
    return {"benchmark": "draw", "kind": "program", "commit": context.get("commit", "unknown"),
            "date": context["date"][:10], "runs": min(len(t) for t in times.values()),
            "system": "", "software": "the default preset's build (RelWithDebInfo)",
            "processor": "", "cores": context.get("num_cpus"),
            "load": context.get("load_avg", []), "setting": "Qt's offscreen platform, CPU time",
            "metrics": metrics, "facts": []}


def load_results():
    results = {}
    for path in sorted(RESULTS.glob("*.json")):
        data = json.loads(path.read_text())
        if "benchmarks" in data:
            data = google_benchmark(data)
        data["file"] = path.relative_to(ROOT).as_posix()
        results[(data["benchmark"], data["kind"])] = data
    return results


def figure(value, unit):
    if value is None:
        return "–"
    if unit == "bytes":
        return f"{value:,.0f} bytes"
    if unit == "ns" and value >= 1000:
        value, unit = value / 1000, "µs"
    if unit in ("ms", "µs", "us", "ns"):
        return f"{value:.2f} {unit}" if value < 100 else f"{value:.1f} {unit}"
    return f"{value:.2f} {unit}"


SIZES = ("MiB", "KiB", "bytes")


def compare(entry):
    """How the program stands to the baseline, as shown and as numbers: a
    size by the difference, a time by the ratio of the medians and the
    median of the per-round ratios."""
    if entry["unit"] in SIZES:
        change = entry.get("difference")
        if change is None and None not in (entry.get("program"), entry.get("baseline")):
            change = entry["program"] - entry["baseline"]
        if change is None:
            return "–", []
        return f"{change:+.2f} {entry['unit']}", [change]
    numbers = [v for v in (entry.get("ratio"), entry.get("paired")) if v is not None]
    return " / ".join(f"{v:.3f}" for v in numbers) or "–", numbers


def goal_text(goal):
    if goal is None:
        return "none set"
    if goal["kind"] == "ratio":
        text = f"≤ {goal['limit']:.2f}"
        return text + (f" (stretch: ≤ {goal['stretch']:.2f})" if goal["stretch"] else "")
    if goal["kind"] == "difference":
        return f"≤ +{goal['limit']:g} {goal['unit']}"
    if goal["unit"] == "bytes":
        return f"< {goal['limit'] / 1024 / 1024:g} MiB"
    return f"≤ {goal['limit']:g} {goal['unit']}"


def verdict(goal, entry, noise):
    """Met, not met, or within the noise of the baseline against itself."""
    if goal is None:
        return "–"
    if goal["kind"] == "at most":
        values, slack = [entry["program"]], 0
    else:
        values = compare(entry)[1]
        centre = 1 if goal["kind"] == "ratio" else 0
        slack = max((abs(v - centre) for v in noise), default=0)
    if not values:
        return "–"
    if max(values) <= goal["limit"]:
        text = "met"
        if goal.get("stretch"):
            text += "; stretch " + ("met" if max(values) <= goal["stretch"] else "not met")
        return text
    if min(values) <= goal["limit"] + slack:
        return "within the noise"
    return "**not met**"


def noise_of(entry, self_entry):
    """The baseline against itself for this metric, as shown and as numbers."""
    if entry.get("spread") is not None:
        return f"±{entry['spread'] * 100:.1f} % over its runs", []
    if self_entry is None:
        return "not measured", []
    return compare(self_entry)


def find(data, name):
    for entry in data["metrics"] + data.get("facts", []):
        if entry["name"] == name:
            return entry
    return None


def about(data):
    load = data.get("load") or []
    words = [data.get("system"), data.get("software"), data.get("processor"),
             f"{data['cores']} cores" if data.get("cores") else None,
             f"load {load[0]:.2f} at the end" if load else None,
             "nice -20" if data.get("nice") == -20 else None]
    return ", ".join(w for w in words if w)


def table(title, code, rows, results):
    lines = [f"### {title}", ""]
    sources = []
    body = []
    for benchmark, name, shown, goal in rows:
        data = results.get((benchmark, "program"))
        entry = find(data, name) if data else None
        if entry is None:
            body.append(f"| {shown} | | | | | {goal_text(goal)} | not in the saved results | | | |")
            continue
        if data not in sources:
            sources.append(data)
        self_data = results.get((benchmark, "self"))
        self_entry = find(self_data, name) if self_data else None
        if self_data and self_entry and self_data not in sources:
            sources.append(self_data)
        sized = goal is not None and goal["kind"] == "at most"
        noise, numbers = ("–", []) if sized else noise_of(entry, self_entry)
        unit = entry["unit"]
        judged = verdict(goal, entry, numbers)
        stale = freshness(data["commit"], code)
        if stale:
            judged = stale + ("" if judged == "–" else f"; was {judged}")
        body.append(f"| {shown} | {figure(entry.get('program'), unit)} "
                    f"| {figure(entry.get('baseline'), unit)} | {'–' if sized else compare(entry)[0]} "
                    f"| {noise} | {goal_text(goal)} | {judged} "
                    f"| {data['runs']} | {data['commit']} | {data['date']} |")
    lines += ["| metric | program | baseline | ratio / paired | baseline vs. itself | goal | verdict "
              "| runs | commit | date |",
              "| --- | ---: | ---: | ---: | ---: | --- | --- | ---: | --- | --- |"] + body + [""]
    for data in sources:
        kind = "the baseline against itself" if data["kind"] == "self" else "the program"
        note = f"`{data['file']}` ({kind}, {data['commit']}, {data['date']}): {about(data)}"
        if data.get("source"):
            note += f"; {data['source']}"
        lines.append(f"- {note}.")
    return lines + [""]


def tables():
    results = load_results()
    lines = [BEGIN, ""]
    for title, code, rows in TABLES:
        lines += table(title, code, rows, results)
    text = "\n".join(lines + [END])
    while "\n\n\n" in text:
        text = text.replace("\n\n\n", "\n\n")
    return text


def main():
    text = DOCUMENT.read_text()
    if BEGIN not in text or END not in text:
        sys.exit(f"perf-tables.py: {DOCUMENT} lacks the marks {BEGIN} and {END}")
    before, rest = text.split(BEGIN, 1)
    after = rest.split(END, 1)[1]
    new = before + tables() + after
    if sys.argv[1:] == ["--check"]:
        if new != text:
            print(f"perf-tables.py: the tables in {DOCUMENT.relative_to(ROOT)} are not those of "
                  "bench/results (or the code has changed since); run python3 tools/perf-tables.py")
            return 1
        return 0
    DOCUMENT.write_text(new)
    return 0


if __name__ == "__main__":
    sys.exit(main())
