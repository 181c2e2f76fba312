"""WebKitGTK's MiniBrowser driven through WebKitWebDriver with Selenium, on an
Xvfb of its own (MiniBrowser has no headless mode), with a HOME of its own
for what WebKit stores; a device pixel ratio of 2 is GTK's scale at launch,
a dark scheme GTK's dark theme. Its WebDriver has no console and no scripts run
before the page's own, so the static server puts a listener for errors at
the top of each page it serves to this engine (server.py)."""

import os
import tempfile
import urllib.parse
import warnings

from selenium import webdriver
from selenium.webdriver.common.actions.action_builder import ActionBuilder
from selenium.webdriver.webkitgtk.service import Service

from accessibility_bus import AccessibilityBus, ScreenReader
from browser import PATIENCE, Browser, leave
from webdriver_keys import press
from webdriver_load import load_within
from xvfb import start_xvfb

# Selenium 4.8's WebKitGTK options still name the platform the old way.
warnings.filterwarnings("ignore", "platform is not a w3c capability", DeprecationWarning)

WEBKITWEBDRIVER = "/usr/bin/WebKitWebDriver"
MINIBROWSER = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser"
SCREEN = "3900x2200x24"  # room for the largest viewports the tests ask for, at 1 and 2

# Collects what the page reports as going wrong, from before its own script.
LISTENER = """
window.axesNoise = [];
addEventListener("error", (e) => axesNoise.push(["SEVERE", String(e.message)]));
addEventListener("unhandledrejection", (e) => axesNoise.push(["SEVERE", String(e.reason)]));
for (const [level, name] of [["WARNING", "warn"], ["SEVERE", "error"]]) {
  const original = console[name];
  console[name] = (...args) => { axesNoise.push([level, args.join(" ")]); original(...args); };
}
"""


class WebKit(Browser):
    name = "WebKitGTK"
    redraws_controls_on_resize = True

    def __init__(self, webassembly=True):
        if not webassembly:
            # JavaScriptCore refuses JSC_useWebAssembly=false from the
            # environment, and MiniBrowser has no such setting.
            self.unable("be started without WebAssembly")
        self.home = tempfile.mkdtemp(prefix="axes-webkit-")
        self.xvfb = self.service = self.driver = self.bus = None
        self.environment = dict(os.environ, HOME=self.home, TMPDIR=self.home)
        self.media = self.ratio = None
        try:
            self.xvfb, self.environment["DISPLAY"] = start_xvfb(SCREEN)
            self._launch((), 1)
        except BaseException:
            self.quit()
            raise

    def screen_reader(self):
        """The accessibility bus MiniBrowser publishes its pages on from now."""
        if not self.bus:
            self.bus = AccessibilityBus(self.environment)
            self.environment = self.bus.environment
            self._launch(self.media, self.ratio)
        return ScreenReader(self.bus, "MiniBrowser")

    def _launch(self, media, ratio):
        self._stop_browser()
        # GTK's scale: whole device pixels per CSS pixel.
        environment = dict(self.environment, GDK_SCALE=str(ratio))
        for feature in media:
            if feature == ("prefers-color-scheme", "dark"):
                environment["GTK_THEME"] = "Adwaita:dark"
            elif feature != ("prefers-color-scheme", "light"):
                self.unable(f"emulate {feature}")
        self.media, self.ratio = tuple(media), ratio
        options = webdriver.WebKitGTKOptions()
        options.binary_location = MINIBROWSER
        options.add_argument("--automation")
        self.service = Service(WEBKITWEBDRIVER, env=environment)
        self.service.start()
        self.driver = webdriver.Remote(self.service.service_url, options=options)
        self.driver.set_window_rect(0, 0, 800, 600)
        inner = self.driver.execute_script("return [innerWidth, innerHeight]")
        self.chrome = (800 - inner[0], 600 - inner[1])  # the window's own parts

    def _stop_browser(self):
        try:
            if self.driver:
                self.driver.quit()
        finally:
            self.driver = None
            if self.service:
                self.service.stop()
                self.service = None

    def quit(self):
        try:
            self._stop_browser()
        finally:
            leave(self.bus, self.xvfb, self.home)

    def fresh_tab(self):
        pass  # each navigation is a new document; MiniBrowser has one tab

    def emulate(self, width, height, ratio=1, media=()):
        if ratio not in (1, 2):
            self.unable(f"show a page at {ratio} device pixels per CSS pixel: GTK scales by whole numbers")
        if (tuple(media), ratio) != (self.media, self.ratio):
            self._launch(media, ratio)
        self.driver.set_window_rect(0, 0, width + self.chrome[0], height + self.chrome[1])
        # Screenshots show the page as painted: let it paint at its new size.
        self.evaluate("new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)))")

    def navigate(self, url, before=None):
        if url.startswith("http://127.0.0.1:"):
            prelude = LISTENER + (before or "")
            url += "?" + urllib.parse.urlencode({"prelude": prelude})
        elif before:
            self.unable("run a script before a page's own from a file")
        self.driver.get(url)

    def visit(self, url, limit=PATIENCE):
        """The page as its host serves it, without the listener: loaded
        within limit seconds."""
        load_within(self.driver, lambda: self.driver.get(url), limit)

    def reload(self, limit=PATIENCE):
        load_within(self.driver, self.driver.refresh, limit)

    def evaluate(self, expression):
        return self.driver.execute_script("return " + expression)

    def screenshot(self, x, y, width, height):
        return self.crop(self.driver.get_screenshot_as_png(), x, y, width, height, self.ratio)

    def click_at(self, x, y):
        actions = ActionBuilder(self.driver)
        # And away: GTK draws a button under the pointer otherwise, and in
        # its own time.
        actions.pointer_action.move_to_location(round(x), round(y)).click().move_to_location(0, 0)
        actions.perform()

    def keys(self, keys, shift=False):
        press(self.driver, keys, shift)

    def noise(self):
        found = self.evaluate("window.axesNoise && axesNoise.splice(0)")
        if found is None:
            self.unable("show what a page opened from a file logs")
        return [tuple(entry) for entry in found]
