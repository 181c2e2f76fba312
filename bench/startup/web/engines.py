"""The page's start in Firefox and WebKit against the bare page in the same
engine, where no frame times can be had from outside (Chromium's are,
run.py): each page's own record of its first contentful paint, which both
pages make only with the whole window (nothing contentful comes before it),
and of its load event, both from the start of the navigation.

    /usr/bin/python3 bench/startup/web/engines.py [--self] [--json FILE] ENGINE PAGE_DIR BASELINE_DIR [RUNS]

ENGINE is firefox, webkit or chromium (to set these figures beside the
screencast's). Each run starts the engine anew (a new profile: no HTTP or
code cache), loads one page over HTTP at 1920 x 1080, ratio 1, and reads its
performance timeline once the window is there; the pages alternate, one
unmeasured run of each first. Nothing is added to either page. --self
measures the bare page against itself, the noise of one run; --json FILE
also saves the figures for the tables of docs/performance.md, e.g.
bench/results/firefox.json."""

import os
import sys

import alternating
import saved

# --self and --json FILE, before the positional arguments.
self_run, json_file, arguments = alternating.options(sys.argv[1:])
os.environ.setdefault("AXES_WEB_ENGINE", arguments[0] if arguments else "")

import browser as engines  # noqa: E402

TIMELINE = """
const paint = performance.getEntriesByName('first-contentful-paint')[0];
const navigation = performance.getEntriesByType('navigation')[0];
const shown = document.querySelector('.form:not([hidden])');
if (!paint || !navigation || !navigation.loadEventEnd || !shown) return null;
return [paint.startTime, navigation.loadEventStart];
"""


def one_run(url):
    """The page's two times, and the engine's user agent."""
    browser = engines.start()
    try:
        browser.emulate(1920, 1080, ratio=1)
        browser.visit(url)  # the page as it is, nothing of the tests' put in it
        times = browser.wait_until(lambda: browser.script(TIMELINE), "the window and its paint")
        return times, browser.script("return navigator.userAgent")
    finally:
        browser.quit()


def main():
    if len(arguments) not in (3, 4):
        sys.exit(__doc__)
    runs = int(arguments[3]) if len(arguments) == 4 else 15
    results, agent = alternating.runs_of_both(*arguments[1:3], self_run, runs, one_run)

    print(f"{engines.engine()}: {runs} runs of each page, medians (ms)")
    print("metric | page | bare page | ratio of medians | median of paired ratios")
    metrics = []
    for column, name in enumerate(("navigate -> first contentful paint", "navigate -> load event")):
        m = saved.metric(name, "ms", [r[column] for r in results[0]], [r[column] for r in results[1]])
        metrics.append(m)
        print(f"{name} | {m['program']:.2f} | {m['baseline']:.2f} | {m['ratio']:.3f} | {m['paired']:.3f}")
    if json_file:
        saved.save(json_file, engines.engine(), "self" if self_run else "program", runs, agent,
                   "a new profile each run, over HTTP, 1920x1080 at ratio 1; the page's own timeline",
                   metrics)


if __name__ == "__main__":
    main()
