"""The first click on "рисовать" in Chromium, inside the page: how long its
click handler runs (the whole drawing, as the page does it), against the bare
page's, where the screencast (run.py) puts 25 ms of its own frame encoding
around a difference of a millisecond.

    /usr/bin/python3 bench/startup/web/click_handler.py PAGE_DIR BASELINE_DIR [RUNS] [CHROMIUM_FLAG...]

Each run starts Chromium anew (headless, a new profile), loads one page over
HTTP at 1920 x 1080, waits a second, then from a script of the driver's
clicks the button (element.click(): the page's own handler, the same first
call of its drawing code as a user's click) and reads performance.now()
before and after. The pages alternate, one unmeasured run of each first.
Extra flags go to Chromium, e.g. --js-flags=--no-wasm-lazy-compilation to
see what compiling WebAssembly functions on their first call costs."""

import pathlib
import statistics
import sys
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[3] / "tests" / "web"))
from server import StaticServer  # noqa: E402

CLICK = """
const button = [...document.querySelectorAll('button')]
    .find((b) => b.textContent.trim() === 'рисовать');
const start = performance.now();
button.click();
return performance.now() - start;
"""


def one_run(url, flags):
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for flag in ["--headless=new", "--no-sandbox", "--disable-gpu", "--window-size=1920,1080", *flags]:
        options.add_argument(flag)
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    try:
        driver.get(url)
        time.sleep(1)  # the page's start and its first frame are over
        return driver.execute_script(CLICK)
    finally:
        driver.quit()


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    page, baseline = (pathlib.Path(p).resolve() for p in sys.argv[1:3])
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 15
    flags = sys.argv[4:]
    servers = [StaticServer(str(page)), StaticServer(str(baseline))]
    urls = [servers[0].url("axes.html"), servers[1].url("baseline.html")]
    try:
        for url in urls:
            one_run(url, flags)  # unmeasured
        times = [[], []]
        for _ in range(runs):
            for i, url in enumerate(urls):
                times[i].append(one_run(url, flags))
    finally:
        for server in servers:
            server.stop()
    ours, bare = (statistics.median(t) for t in times)
    paired = statistics.median(a / b for a, b in zip(*times))
    print(f"click handler, {runs} runs each{' ' + ' '.join(flags) if flags else ''}: "
          f"page {ours:.2f} ms, bare page {bare:.2f} ms, ratio {ours / bare:.3f}, paired {paired:.3f}")


if __name__ == "__main__":
    main()
