"""Debian's headless firefox-esr, driven by puppeteer-core in node
(firefox.mjs, installed by tools/build-web.sh), in a temporary directory of
its own. Firefox takes its colour scheme and forced colours from preferences
at launch, so a change of either starts it anew."""

import base64
import io
import json
import os
import subprocess
import tempfile

from PIL import Image

from accessibility_bus import AccessibilityBus, ScreenReader
from browser import PATIENCE, Browser, Pixels, leave
from xvfb import start_xvfb

FIREFOX = "/usr/lib/firefox-esr/firefox-esr"
NODE = "/usr/bin/node"
HERE = os.path.dirname(os.path.abspath(__file__))
SCREEN = "1920x1080x24"  # for the page's largest viewport

# The preferences that stand for each media feature's value.
MEDIA_PREFS = {
    ("prefers-color-scheme", "dark"): {"ui.systemUsesDarkTheme": 1},
    ("prefers-color-scheme", "light"): {"ui.systemUsesDarkTheme": 0},
    ("forced-colors", "active"): {"browser.display.document_color_use": 2},
}

# Forced colours take the browser's own page colours, light unless the user
# has chosen dark ones, as these.
FORCED_DARK = {
    "browser.display.background_color": "#1c1b22",
    "browser.display.foreground_color": "#fbfbfe",
}


class Firefox(Browser):
    name = "Firefox"

    def __init__(self, webassembly=True):
        self.home = tempfile.mkdtemp(prefix="axes-firefox-")
        self.base_prefs = {} if webassembly else {"javascript.options.wasm": False}
        self.prefs = None
        self.process = None
        self.environment = dict(os.environ, TMPDIR=self.home, HOME=self.home)
        self.xvfb = self.bus = None
        try:
            self._launch({})
        except BaseException:
            self.quit()
            raise

    def _launch(self, prefs):
        if self.process:
            self._stop()
        self.prefs = prefs
        self.process = subprocess.Popen(
            [NODE, os.path.join(HERE, "firefox.mjs"), FIREFOX,
             json.dumps({**self.base_prefs, **prefs}), "on-display" if self.bus else "headless"],
            stdin=subprocess.PIPE,
            stdout=subprocess.PIPE,
            text=True,
            cwd=HERE,
            env=self.environment,
        )
        self._answer()

    def _answer(self):
        line = self.process.stdout.readline()
        if not line:
            raise RuntimeError("firefox.mjs ended; its errors are above")
        answer = json.loads(line)
        if "error" in answer:
            raise RuntimeError(f"Firefox: {answer['error']}")
        return answer["ok"]

    def _ask(self, name, *args):
        self.process.stdin.write(json.dumps({"name": name, "args": args}) + "\n")
        self.process.stdin.flush()
        return self._answer()

    def _stop(self):
        self.process.stdin.close()
        try:
            self.process.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        self.process.stdout.close()
        self.process = None

    def screen_reader(self):
        """Firefox started again on a display of its own, publishing its pages
        on an accessibility bus: headless, it publishes none."""
        if not self.bus:
            self.xvfb, display = start_xvfb(SCREEN)
            self.bus = AccessibilityBus(dict(self.environment, DISPLAY=display))
            # Without a screen reader that asked for it, Firefox keeps its pages to itself.
            self.environment = dict(self.bus.environment, GNOME_ACCESSIBILITY="1")
            self._launch(self.prefs)
        return ScreenReader(self.bus, "Firefox")

    def quit(self):
        try:
            if self.process:
                self._stop()
        finally:
            leave(self.bus, self.xvfb, self.home)

    def fresh_tab(self):
        self._ask("freshTab")

    def emulate(self, width, height, ratio=1, media=()):
        prefs = {}
        for feature in media:
            if feature not in MEDIA_PREFS:
                self.unable(f"emulate {feature}")
            prefs.update(MEDIA_PREFS[feature])
        if {("forced-colors", "active"), ("prefers-color-scheme", "dark")} <= set(media):
            prefs.update(FORCED_DARK)
        if prefs != self.prefs:
            self._launch(prefs)
        self._ask("viewport", width, height, ratio)

    def navigate(self, url, before=None):
        if before:
            self._ask("before", before)
        self._ask("navigate", url)

    def visit(self, url, limit=PATIENCE):
        """The page as its host serves it, loaded within limit seconds."""
        self._ask("visit", url, limit)

    def reload(self, limit=PATIENCE):
        self._ask("reload", limit)

    def go_offline(self, offline=True):
        self.unable("take a service worker off the network: its offline emulation (WebDriver "
                    "BiDi) holds only for what pages ask for")

    def evaluate(self, expression):
        return self._ask("evaluate", expression)

    def screenshot(self, x, y, width, height):
        data = self._ask("screenshot", x, y, width, height)
        return Pixels(Image.open(io.BytesIO(base64.b64decode(data))))

    def click_at(self, x, y):
        self._ask("click", x, y)

    def keys(self, keys, shift=False):
        self._ask("keys", list(keys), shift)

    def noise(self):
        return [tuple(entry) for entry in self._ask("noise")]
