"""Several pages' cold start in headless Chromium in one run, each against
the bare page, so that one noisy machine's figures can be set side by side:

    /usr/bin/python3 bench/startup/web/pages.py RUNS BASELINE_PAGE PAGE...

Each page's folder is copied first (a build meanwhile changes nothing
measured). Each run is run.py's (a new profile, the HTTP cache disabled, the
page's folder on a server of its own, times from the screencast's frames).
One unmeasured run of each page first; then RUNS rounds, each the bare page
and then every page. Prints, for each page, the medians of navigate ->
window shown and of navigate -> load event, the ratio of its median to the
bare page's and the median of its ratios to the bare page in each round."""

import os
import pathlib
import shutil
import statistics
import subprocess
import sys
import tempfile

HERE = pathlib.Path(__file__).resolve().parent
FIGURES = ("window_ms", "load_ms")


def one_run(page, folder):
    home = tempfile.mkdtemp(prefix="run-", dir=folder)
    try:
        done = subprocess.run(
            [sys.executable, str(HERE / "run.py"), "--page", page, "--home", home],
            capture_output=True, text=True, env=dict(os.environ, TMPDIR=home,
                                                     PYTHONDONTWRITEBYTECODE="1"))
    finally:
        shutil.rmtree(home, ignore_errors=True)
    if done.returncode:
        sys.exit(f"{page}: run.py failed\n{done.stderr}")
    figures = dict(line.split(" ", 1) for line in done.stdout.splitlines())
    return [float(figures[name]) for name in FIGURES]


def copies(pages, folder):
    """Each page's folder copied into folder: the copies' pages."""
    result = []
    for number, page in enumerate(pages):
        page = pathlib.Path(page).resolve()
        copy = pathlib.Path(folder, f"page{number}")
        shutil.copytree(page.parent, copy, ignore=lambda _, names: [
            name for name in names if os.path.isdir(os.path.join(page.parent, name))])
        result.append(str(copy / page.name))
    return result


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    runs = int(sys.argv[1])
    with tempfile.TemporaryDirectory(prefix="axes-bench-pages-") as folder:
        baseline, *pages = copies(sys.argv[2:], folder)
        for page in [baseline, *pages]:
            one_run(page, folder)  # unmeasured
        times = {page: [] for page in [baseline, *pages]}
        for round_number in range(runs):
            # The bare page first, then the pages, each round starting
            # with the next, so that none is always measured first.
            start = round_number % len(pages)
            for page in [baseline, *pages[start:], *pages[:start]]:
                times[page].append(one_run(page, folder))
    bare = times.pop(baseline)
    print(f"{runs} rounds: the bare page, then each page; medians (ms), ratios to the bare page's "
          "median / median of ratios to its run in the same round")
    print("page | window shown | ratio / paired | load event | ratio / paired")
    print(f"bare page | {statistics.median(t[0] for t in bare):.1f} | | "
          f"{statistics.median(t[1] for t in bare):.1f} |")
    for name, page in zip(sys.argv[3:], pages):
        row = [name]
        for column in range(len(FIGURES)):
            ours = [t[column] for t in times[page]]
            theirs = [t[column] for t in bare]
            paired = statistics.median(a / b for a, b in zip(ours, theirs))
            median = statistics.median(ours)
            row += [f"{median:.1f}", f"{median / statistics.median(theirs):.3f} / {paired:.3f}"]
        print(" | ".join(row))


if __name__ == "__main__":
    main()
