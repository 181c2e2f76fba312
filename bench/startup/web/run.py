"""One cold start of a page in headless Chromium, measured from outside the
page: python3 run.py --page FILE --home DIR [--verbose]

The page's folder is served on 127.0.0.1 at a free port by a server of this
run, in a process of its own (harness/python/server.py); Chromium starts with a new profile in DIR (which the caller makes and
removes), its HTTP cache disabled, and the page is loaded once the browser
has finished its own start-up (its processes idle). The page is not changed: times come from
the frames Chromium's screencast hands over, each with the monotonic time it
was presented at, and their pixels. Prints "browser VERSION", a line
"file NAME BYTES GZIP_BYTES" for each file the page loaded, and one
"name value" line a figure:

  window_ms     navigation -> first frame showing the whole window
  picture_ms    press on "рисовать" -> first frame showing the axes
  load_ms       navigation -> the page's load event
  gzip_bytes    the files the page requested, each after gzip -9, summed
  memory_bytes  WebAssembly linear memory (the WebAssembly.Memory buffers)
  heap_bytes    JavaScript heap in use after the draw and a garbage collection
  backlog_frames  the most frames on their way to this script at once before
                a measured frame (the screencast drops frames at 3)"""

import argparse
import base64
import io
import os
import subprocess
import sys
import time
import urllib.parse

sys.dont_write_bytecode = True  # nothing left beside the scripts

import on_harness  # noqa: E402,F401
from PIL import Image  # noqa: E402

import frames  # noqa: E402
from browser import Pixels  # noqa: E402
from chromium import DevTools  # noqa: E402
from server import ServerProcess  # noqa: E402

VIEWPORT = (1920, 1080)
# Long enough for a busy machine; a wait ends as soon as what it waits for is seen.
PATIENCE = 60
HOVER_S = 0.15
QUIET_S = 1.0
FORMAT = dict(format="png")

class Failure(Exception):
    pass


def attach_to_tab(browser, domains):
    """The browser's one tab, attached to, with the given domains enabled:
    its channel for send()."""
    target = next(t for t in browser.send("Target.getTargets")["targetInfos"]
                  if t["type"] == "page")
    tab = browser.send("Target.attachToTarget", targetId=target["targetId"],
                       flatten=True)["sessionId"]
    for domain in domains:
        browser.send(domain + ".enable", tab)
    return tab


def button_face(browser, tab):
    """The form's colour, ButtonFace, as this browser resolves it."""
    found = browser.send("Runtime.evaluate", tab, returnByValue=True, expression="""
        (() => {
            const probe = document.createElement('i');
            document.documentElement.appendChild(probe);
            probe.style.color = 'ButtonFace';
            const rgb = getComputedStyle(probe).color.match(/\\d+/g).slice(0, 3).map(Number);
            probe.remove();
            return rgb;
        })()""")["result"]["value"]
    return tuple(found)


class Run:
    def __init__(self, browser, tab, verbose):
        self.browser, self.tab, self.verbose = browser, tab, verbose
        self.requested = []
        self.load = None
        # (presented, arrived) of the frames since the last measured one.
        self.recent = []
        self.backlog = 0

    def frames_until_quiet(self, since):
        """The frames presented after since, as (presentation time, PNG
        data), that come until none has come for QUIET_S. Notes the requests
        and the load event on the way. Frames are looked at only afterwards,
        so that this script takes no processor time from the page while it
        is being measured."""
        frames_seen = []
        while True:
            event = self.browser.next_event(time.monotonic() + QUIET_S)
            if event is None:
                return frames_seen
            arrived, message = event
            method, params = message["method"], message["params"]
            if method == "Network.requestWillBeSent":
                self.requested.append(params["request"]["url"])
            elif method == "Page.loadEventFired":
                self.load = params["timestamp"]
            elif method == "Page.screencastFrame":
                shown = params["metadata"].get("monotonicTimestamp")
                if shown is None:
                    raise Failure("the screencast gives no monotonic frame times")
                if shown >= since:
                    self.recent.append((shown, arrived))
                    frames_seen.append((shown, params["data"]))

    def frame_after(self, since, check, what):
        """The presentation time of the first frame presented after since
        that passes check."""
        deadline = time.monotonic() + PATIENCE
        while time.monotonic() < deadline:
            for shown, data in self.frames_until_quiet(since):
                image = Pixels(Image.open(io.BytesIO(base64.b64decode(data))))
                if self.verbose:
                    print(f"  frame presented at +{(shown - since) * 1000:7.2f} ms",
                          file=sys.stderr)
                if check(image):
                    self.note_backlog(since, shown)
                    return shown
        raise Failure(f"{what} not seen within {PATIENCE} s")

    def note_backlog(self, since, shown):
        """The most frames on their way at once between since and the frame
        presented at shown: at three the screencast drops the next one, and
        a later frame would be measured. Taken as the frames' presentation
        and arrival here, just before each is acknowledged."""
        for instant in [since] + [presented for presented, _ in self.recent]:
            if since <= instant < shown:
                on_the_way = sum(p <= instant < a for p, a in self.recent)
                self.backlog = max(self.backlog, on_the_way)
        self.recent.clear()

    def settle(self):
        """Takes the frames on their way until none has come for QUIET_S, so
        that none is still being encoded when the measured frames come: the
        screencast drops frames while two are on their way."""
        self.frames_until_quiet(0)
        self.recent.clear()

    def click_time(self, button):
        x, y = frames.centre(button)
        mouse = dict(x=x, y=y, button="left", clickCount=1)
        self.browser.send("Input.dispatchMouseEvent", self.tab, type="mouseMoved", x=x, y=y)
        time.sleep(HOVER_S)
        self.settle()
        # Press and release sent together, as a hand clicks.
        pressed = time.monotonic()
        sent = [self.browser.post("Input.dispatchMouseEvent", self.tab, type=kind, **mouse)
                for kind in ("mousePressed", "mouseReleased")]
        for identifier in sent:
            self.browser.result(identifier, "Input.dispatchMouseEvent")
        return pressed


def linear_memory(browser, tab):
    """Bytes in the WebAssembly.Memory objects reachable from the page's
    globals in a few properties (Emscripten keeps its memory in the module's
    exports, on the module object the page holds), whatever the script names
    them. (Runtime.queryObjects would find them on the heap, but hangs the
    renderer of a page running WebAssembly.)"""
    return browser.send("Runtime.evaluate", tab, returnByValue=True, expression="""
        (() => {
            const found = new Set();
            const seen = new Set([window]);
            const walk = (value, depth) => {
                if (value instanceof WebAssembly.Memory) found.add(value);
                if (!depth || !value || typeof value !== 'object' || value instanceof Node
                        || seen.has(value))
                    return;
                seen.add(value);
                let keys;
                try { keys = Object.keys(value); } catch (error) { return; }
                for (const key of keys)
                    try { walk(value[key], depth - 1); } catch (error) { }
            };
            for (const name of Object.getOwnPropertyNames(window)) {
                let value;
                try { value = window[name]; } catch (error) { continue; }
                walk(value, 3);
            }
            let bytes = 0;
            for (const memory of found) bytes += memory.buffer.byteLength;
            return bytes;
        })()""")["result"]["value"]


def gzip_size(path):
    return len(subprocess.run(["gzip", "-9", "-c", path], check=True, capture_output=True).stdout)


def served_files(urls, origin, directory):
    """The files the server had for the requests (not those it answered 404)."""
    files = set()
    for url in urls:
        if url.startswith(origin):
            path = urllib.parse.unquote(urllib.parse.urlsplit(url).path).lstrip("/")
            files.add(os.path.join(directory, path))
    return sorted(path for path in files if os.path.isfile(path))


def measure(page, home, verbose):
    directory, name = os.path.split(os.path.abspath(page))
    server = ServerProcess(directory)
    # Frames are acknowledged as soon as they come, so that the browser
    # never holds one back waiting for the last to be looked at.
    acknowledge = {"Page.screencastFrame":
                   lambda params: ("Page.screencastFrameAck", {"sessionId": params["sessionId"]})}
    browser = DevTools(home, answer_at_once=acknowledge)
    try:
        figures = {}
        tab = attach_to_tab(browser, ("Page", "Network", "Runtime"))
        browser.send("Network.setCacheDisabled", tab, cacheDisabled=True)
        browser.send("Emulation.setDeviceMetricsOverride", tab, width=VIEWPORT[0],
                     height=VIEWPORT[1], deviceScaleFactor=1, mobile=False)
        face = button_face(browser, tab)
        run = Run(browser, tab, verbose)
        browser.send("Page.startScreencast", tab, everyNthFrame=1, **FORMAT)
        run.settle()
        # The browser's own start-up goes on for seconds after it answers
        # (profile, built-in pages made ahead); the page is not to share the
        # processors with it.
        if not browser.wait_until_idle():
            raise Failure("the browser did not become idle")

        url = server.url(name)
        navigated = time.monotonic()
        browser.send("Page.navigate", tab, url=url)
        shown = run.frame_after(navigated, frames.WindowCheck(face), "the window")
        figures["window_ms"] = (shown - navigated) * 1000

        pressed = run.click_time(frames.DRAW_BUTTON)
        drawn = run.frame_after(pressed, frames.picture_shown, "the axes after a click")
        figures["picture_ms"] = (drawn - pressed) * 1000
        browser.send("Page.stopScreencast", tab)
        run.settle()
        if run.load is None:
            raise Failure("no load event")
        figures["load_ms"] = (run.load - navigated) * 1000

        files = served_files(run.requested, server.origin, directory)
        sizes = {path: gzip_size(path) for path in files}
        figures["gzip_bytes"] = sum(sizes.values())
        browser.send("HeapProfiler.collectGarbage", tab)
        figures["heap_bytes"] = browser.send("Runtime.getHeapUsage", tab)["usedSize"]
        figures["memory_bytes"] = linear_memory(browser, tab)
        figures["backlog_frames"] = run.backlog
        files = [(os.path.basename(path), os.path.getsize(path), size)
                 for path, size in sizes.items()]
        return figures, files, browser.version()
    finally:
        browser.close()
        server.stop()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--page", required=True)
    parser.add_argument("--home", required=True)
    parser.add_argument("--verbose", action="store_true")
    options = parser.parse_args()
    try:
        figures, files, version = measure(options.page, options.home, options.verbose)
    except (Failure, RuntimeError) as failure:
        print(f"{options.page}: {failure}", file=sys.stderr)
        return 1
    print("browser", version)
    for name, size, packed in files:
        print("file", name, size, packed)
    for key, value in figures.items():
        print(key, value)
    return 0


if __name__ == "__main__":
    sys.exit(main())
