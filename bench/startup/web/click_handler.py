"""The first click on "рисовать" in Chromium, inside the page: how long its
click handler runs (the whole drawing, as the page does it), against the bare
page's, where the screencast (run.py) puts 25 ms of its own frame encoding
around a difference of a millisecond.

    /usr/bin/python3 bench/startup/web/click_handler.py [--self] [--json FILE] PAGE_DIR BASELINE_DIR [RUNS] [CHROMIUM_FLAG...]

Each run starts Chromium anew (the tests' driver, harness/python/chromium.py:
headless, a new profile), loads one page over HTTP at 1920 x 1080, waits a second, then from a script of the driver's
clicks the button (element.click(): the page's own handler, the same first
call of its drawing code as a user's click) and reads performance.now()
before and after. The pages alternate, one unmeasured run of each first.
Extra flags go to Chromium, e.g. --js-flags=--no-wasm-lazy-compilation to
see what compiling WebAssembly functions on their first call costs. --self
measures the bare page against itself, the noise of one run; --json FILE
also saves the figures for the tables of docs/performance.md, e.g.
bench/results/chromium-click.json."""

import sys
import time

import alternating
import saved
from chromium import Chromium
from facts import DRAW

CLICK = """
const button = [...document.querySelectorAll('button')]
    .find((b) => b.textContent.trim() === arguments[0]);
const start = performance.now();
button.click();
return performance.now() - start;
"""


def one_run(url, flags):
    """The click handler's time, and Chromium's version."""
    browser = Chromium(arguments=flags)
    try:
        browser.emulate(1920, 1080)
        browser.visit(url)
        time.sleep(1)  # the page's start and its first frame are over
        return browser.script(CLICK, DRAW), "Chromium " + browser.driver.capabilities["browserVersion"]
    finally:
        browser.quit()


def main():
    self_run, json_file, arguments = alternating.options(sys.argv[1:])
    if len(arguments) < 2:
        sys.exit(__doc__)
    runs = int(arguments[2]) if len(arguments) > 2 else 15
    flags = arguments[3:]
    times, version = alternating.runs_of_both(*arguments[0:2], self_run, runs,
                                              lambda url: one_run(url, flags))
    m = saved.metric("first click's handler", "ms", *times)
    print(f"click handler, {runs} runs each{' ' + ' '.join(flags) if flags else ''}: "
          f"page {m['program']:.2f} ms, bare page {m['baseline']:.2f} ms, ratio {m['ratio']:.3f}, "
          f"paired {m['paired']:.3f}")
    if json_file:
        saved.save(json_file, "chromium-click", "self" if self_run else "program", runs,
                   " ".join([version, *flags]),
                   "headless, a new profile each run, over HTTP; element.click() timed inside the page",
                   [m])


if __name__ == "__main__":
    main()
