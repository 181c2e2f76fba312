"""The page's start in Firefox and WebKit against the bare page in the same
engine, where no frame times can be had from outside (Chromium's are,
run.py): each page's own record of its first contentful paint, which both
pages make only with the whole window (nothing contentful comes before it),
and of its load event, both from the start of the navigation.

    /usr/bin/python3 bench/startup/web/engines.py ENGINE PAGE_DIR BASELINE_DIR [RUNS]

ENGINE is firefox, webkit or chromium (to set these figures beside the
screencast's). Each run starts the engine anew (a new profile: no HTTP or
code cache), loads one page over HTTP at 1920 x 1080, ratio 1, and reads its
performance timeline once the window is there; the pages alternate, one
unmeasured run of each first. Nothing is added to either page."""

import os
import pathlib
import statistics
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[3] / "tests" / "web"))
os.environ.setdefault("AXES_WEB_ENGINE", sys.argv[1] if len(sys.argv) > 1 else "")

import browser as engines  # noqa: E402
from server import StaticServer  # noqa: E402

TIMELINE = """
const paint = performance.getEntriesByName('first-contentful-paint')[0];
const navigation = performance.getEntriesByType('navigation')[0];
const shown = document.querySelector('.form:not([hidden])');
if (!paint || !navigation || !navigation.loadEventEnd || !shown) return null;
return [paint.startTime, navigation.loadEventStart];
"""


def load(browser, url):
    # The page as it is: the WebKit driver otherwise puts its error listener
    # ahead of the page's own script.
    if browser.name == "webkit":
        browser.driver.get(url)
    else:
        browser.navigate(url)


def one_run(url):
    browser = engines.start()
    try:
        browser.emulate(1920, 1080, ratio=1)
        load(browser, url)
        return browser.wait_until(lambda: browser.script(TIMELINE), "the window and its paint")
    finally:
        browser.quit()


def main():
    if len(sys.argv) not in (4, 5):
        sys.exit(__doc__)
    page, baseline = (pathlib.Path(p).resolve() for p in sys.argv[2:4])
    runs = int(sys.argv[4]) if len(sys.argv) == 5 else 15
    servers = [StaticServer(str(page)), StaticServer(str(baseline))]
    urls = [servers[0].url("axes.html"), servers[1].url("baseline.html")]
    try:
        for url in urls:
            one_run(url)  # unmeasured
        results = [[], []]
        for _ in range(runs):
            for i, url in enumerate(urls):
                results[i].append(one_run(url))
    finally:
        for server in servers:
            server.stop()

    print(f"{engines.engine()}: {runs} runs of each page, medians (ms)")
    print("metric | page | bare page | ratio of medians | median of paired ratios")
    for column, name in enumerate(("navigate -> first contentful paint", "navigate -> load event")):
        ours = [r[column] for r in results[0]]
        bare = [r[column] for r in results[1]]
        paired = statistics.median(a / b for a, b in zip(ours, bare))
        print(
            f"{name} | {statistics.median(ours):.2f} | {statistics.median(bare):.2f} | "
            f"{statistics.median(ours) / statistics.median(bare):.3f} | {paired:.3f}"
        )


if __name__ == "__main__":
    main()
