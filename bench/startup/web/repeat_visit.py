"""The repeat visit's start in headless Chromium, against the bare page's:
the page as built, whose worker serves it from its cache without asking the
host; the same page with a worker that asks the host first
(network_first_worker.js, 3 s timeout); the same page without a worker (its
host has none to give); the same page with each worker given by --worker
(another worker template, e.g. an earlier release's platform/web/axes-worker.js
from git); and the bare page, which has no worker either. Each is visited
once, then again, from a host that answers at once and from one that holds
every answer DELAY seconds after the first visit (connected, nothing coming
through: "lie-fi"):

    /usr/bin/python3 bench/startup/web/repeat_visit.py [--worker NAME=TEMPLATE]...
        UI_DIR BASELINE_DIR [RUNS [DELAY]]

UI_DIR is the built page's folder (build-web/ui), BASELINE_DIR
bench/startup/baseline_web; RUNS 11 and DELAY 5 unless given. Each run:
Chromium anew (run.py's, a new profile, the HTTP cache on) and the page's
folder on a host of the run's own (harness/python/server.py, sending
Cache-Control: no-cache, so that a kept file is checked with the host); the first visit, until the
page's worker (if it has one) is ready; about:blank; every service worker
stopped, as it is when the visitor comes back another day; the host slowed
for the lie-fi runs; then, once the browser is idle, navigate -> the first
screencast frame showing the whole window (as run.py measures it). The runs
go round the pages and the two hosts, one unmeasured run of each first.
Prints each page's median, the ratio of medians to the bare page's with the
same host and the median of the ratios to the bare page's run in the same round."""

import argparse
import os
import pathlib
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # nothing left beside the scripts

import on_harness  # noqa: E402,F401
import frames  # noqa: E402
from chromium import DevTools  # noqa: E402
from run import PATIENCE, VIEWPORT, Failure, Run, attach_to_tab, button_face  # noqa: E402
from server import ServerProcess  # noqa: E402

HERE = pathlib.Path(__file__).resolve().parent
WORKER_PY = HERE.parents[2] / "platform" / "web" / "worker.py"
KEPT_FILES = ["axes.html", "axes.svg", "axes.webmanifest", "axes-192.png", "axes-512.png"]
HOSTS = ("answering", "lie-fi")


def wait_for(browser, method):
    deadline = time.monotonic() + PATIENCE
    while (event := browser.next_event(deadline)) is not None:
        if event[1]["method"] == method:
            return
    raise Failure(f"no {method} within {PATIENCE} s")


def visit(browser, tab, url):
    browser.send("Page.navigate", tab, url=url)
    wait_for(browser, "Page.loadEventFired")


def second_visit(page, home, delay, lie_fi):
    """navigate -> window shown, in ms, on the second visit to page, and the
    browser's version."""
    directory, name = os.path.split(page)
    host = ServerProcess(directory, "no-cache", delay)
    acknowledge = {"Page.screencastFrame":
                   lambda params: ("Page.screencastFrameAck", {"sessionId": params["sessionId"]})}
    browser = DevTools(home, answer_at_once=acknowledge)
    try:
        tab = attach_to_tab(browser, ("Page", "Runtime", "ServiceWorker"))
        browser.send("Emulation.setDeviceMetricsOverride", tab, width=VIEWPORT[0],
                     height=VIEWPORT[1], deviceScaleFactor=1, mobile=False)
        face = button_face(browser, tab)
        url = f"{host.origin}/{name}"
        visit(browser, tab, url)
        if os.path.exists(os.path.join(directory, "axes-worker.js")):
            browser.send("Runtime.evaluate", tab, awaitPromise=True,
                         expression="navigator.serviceWorker.ready.then(() => true)")
        visit(browser, tab, "about:blank")
        browser.send("ServiceWorker.stopAllWorkers", tab)
        if lie_fi:
            host.slow_down()
        run = Run(browser, tab, False)
        browser.send("Page.startScreencast", tab, everyNthFrame=1, format="png")
        run.settle()
        if not browser.wait_until_idle():
            raise Failure("the browser did not become idle")
        navigated = time.monotonic()
        browser.send("Page.navigate", tab, url=url)
        shown = run.frame_after(navigated, frames.WindowCheck(face), "the window")
        return (shown - navigated) * 1000, browser.version()
    finally:
        browser.close()
        host.stop()


def pages(ui, baseline, folder, workers):
    """The pages measured, by name, the bare page first: each in a folder of
    its own in folder; workers: other worker templates to measure, by name."""
    bare = pathlib.Path(folder, "bare")
    shutil.copytree(baseline, bare)
    found = {"bare page": str(bare / "baseline.html")}
    release = re.search(r'<meta name="axes-release" content="([^"]*)">',
                        pathlib.Path(ui, "axes.html").read_text(encoding="utf-8")).group(1)
    for name, worker in (("page, kept files first", "as built"),
                         ("page, host first (3 s)", HERE / "network_first_worker.js"),
                         ("page, no worker", None),
                         *((f"page, {name}", pathlib.Path(template).resolve())
                           for name, template in workers)):
        copy = pathlib.Path(folder, f"page{len(found)}")
        copy.mkdir()
        for entry in pathlib.Path(ui).glob("axes*"):
            if entry.is_file() and (worker or entry.name != "axes-worker.js"):
                shutil.copy(entry, copy)
        if isinstance(worker, pathlib.Path):
            subprocess.run([sys.executable, str(WORKER_PY), release, str(worker),
                            str(copy / "axes-worker.js"), *(str(copy / f) for f in KEPT_FILES)],
                           check=True)
        found[name] = str(copy / "axes.html")
    return found


def worker(argument):
    name, _, template = argument.partition("=")
    if not name or not os.path.isfile(template):
        raise argparse.ArgumentTypeError(f"{argument}: not NAME=TEMPLATE with a template file")
    return name, template


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--worker", type=worker, action="append", default=[])
    parser.add_argument("ui")
    parser.add_argument("baseline")
    parser.add_argument("runs", type=int, nargs="?", default=11)
    parser.add_argument("delay", type=float, nargs="?", default=5)
    arguments = parser.parse_args()
    runs, delay = arguments.runs, arguments.delay
    with tempfile.TemporaryDirectory(prefix="axes-bench-repeat-") as folder:
        subjects = pages(arguments.ui, arguments.baseline, folder, arguments.worker)
        home = os.path.join(folder, "run")

        def one_run(page, lie_fi):
            os.mkdir(home)
            try:
                return second_visit(page, home, delay, lie_fi)
            finally:
                shutil.rmtree(home, ignore_errors=True)

        order = [(host, name) for host in HOSTS for name in subjects]
        for host, name in order:
            one_run(subjects[name], host == "lie-fi")  # unmeasured
        times = {key: [] for key in order}
        for _ in range(runs):
            for host, name in order:
                milliseconds, version = one_run(subjects[name], host == "lie-fi")
                times[host, name].append(milliseconds)
    print(f"{version}: second visit, navigate -> window shown; {runs} runs each, medians (ms); "
          f"lie-fi: every answer held {delay:g} s")
    print("host | page | window shown | ratio / paired to the bare page")
    for host, name in order:
        ours, bare = times[host, name], times[host, "bare page"]
        paired = statistics.median(a / b for a, b in zip(ours, bare))
        print(f"{host} | {name} | {statistics.median(ours):.1f} | "
              f"{statistics.median(ours) / statistics.median(bare):.3f} / {paired:.3f}")


if __name__ == "__main__":
    main()
