"""The browser a test module drives, one engine per run (AXES_WEB_ENGINE:
chromium, firefox or webkit), behind one interface: tabs, the viewport and
media, scripts, screenshots, clicks and keys, and what the page logs. Where an
engine cannot do what a check asks, the check is skipped with the reason."""

import io
import json
import os
import shutil
import time
import unittest

from PIL import Image

# Enough for the page to load and answer a key or a click on a busy machine;
# a wait ends as soon as its condition holds.
PATIENCE = 30

ENGINES = ("chromium", "firefox", "webkit")

# What tools/build-web.sh installs here from package-lock.json: puppeteer-core,
# which drives Firefox (firefox.mjs), and the outside judges of the page.
NODE_MODULES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "node_modules")

# Wraps a function body so that element references among its arguments become
# the page's elements: every engine's scripts take plain JSON.
_CALL = """(function () {{
  const args = {args}.map((a) => a && a.__element
      ? document.querySelectorAll(a.__element[0])[a.__element[1]] : a);
  return (function () {{ {source} }}).apply(null, args);
}})()"""


def engine():
    name = os.environ.get("AXES_WEB_ENGINE", "chromium")
    if name not in ENGINES:
        raise AssertionError(f"AXES_WEB_ENGINE={name!r}, not one of {ENGINES}")
    return name


def start(webassembly=True):
    """The engine's browser, started; with webassembly=False, one that has
    no WebAssembly."""
    name = engine()
    if name == "chromium":
        from chromium import Chromium as kind
    elif name == "firefox":
        from firefox import Firefox as kind
    else:
        from webkit import WebKit as kind
    return kind(webassembly)


def leave(bus, xvfb, home):
    """Ends what a browser ran with: its accessibility bus and its X server,
    where it had them, and its home folder."""
    try:
        if bus:
            bus.stop()
        if xvfb:
            xvfb.terminate()
            xvfb.wait()
    finally:
        shutil.rmtree(home, ignore_errors=True)


class Pixels:
    """An RGB picture read from a screenshot: pixel(x, y) -> (r, g, b)."""

    def __init__(self, image):
        self.image = image.convert("RGB")
        self.width, self.height = self.image.size
        self._data = self.image.load()

    def pixel(self, x, y):
        return self._data[x, y]

    def contains(self, x, y):
        return 0 <= x < self.width and 0 <= y < self.height


class Element:
    """An element of the page, found by a CSS selector and its place among
    the matches; what a test asks of it is read by a script."""

    def __init__(self, browser, selector, index):
        self.browser, self.reference = browser, {"__element": [selector, index]}

    def _ask(self, expression, *arguments):
        return self.browser.script(f"const e = arguments[0]; return {expression};", self, *arguments)

    @property
    def text(self):
        return self._ask("e.innerText")

    def attribute(self, name):
        return self._ask("e.getAttribute(arguments[1])", name)

    def property(self, name):
        return self._ask("e[arguments[1]]", name)

    def is_displayed(self):
        return self._ask("e.checkVisibility({visibilityProperty: true})")


class Browser:
    """What every engine does; each engine's class does the rest."""

    name = None
    # Whether the controls' pixels may change when the viewport is resized.
    redraws_controls_on_resize = False

    def script(self, source, *arguments):
        """Runs source as a function body in the page, with arguments (plain
        values or Elements) as arguments[i]; its value, awaited if a promise."""
        plain = [a.reference if isinstance(a, Element) else a for a in arguments]
        return self.evaluate(_CALL.format(args=json.dumps(plain), source=source))

    def finds(self, selector):
        count = self.script("return document.querySelectorAll(arguments[0]).length", selector)
        return [Element(self, selector, i) for i in range(count)]

    def title(self):
        return self.script("return document.title")

    def wait_until(self, condition, message, limit=PATIENCE):
        """Waits until condition() is true and returns its value."""
        deadline = time.monotonic() + limit
        while True:
            value = condition()
            if value:
                return value
            if time.monotonic() > deadline:
                raise AssertionError(f"after {limit:.2g} s: {message}")
            time.sleep(0.05)

    def crop(self, png, x, y, width, height, ratio):
        """The area at (x, y), width x height CSS pixels, of a viewport's
        screenshot, in device pixels."""
        image = Image.open(io.BytesIO(png))
        box = [round(v * ratio) for v in (x, y, x + width, y + height)]
        return Pixels(image.crop(box))

    def unable(self, what):
        raise unittest.SkipTest(f"{self.name} cannot {what}")

    # Only some engines can.
    def go_offline(self, offline=True):
        """The browser as with no network, for the current tab; False undoes it."""
        self.unable("be taken off the network: its driver has no network emulation")

    def accessibility_tree(self):
        self.unable("give its accessibility tree to a test")

    def screen_reader(self):
        """What reads the page as a screen reader does (ScreenReader)."""
        self.unable("publish its pages through AT-SPI to a test")

    def open_in_background(self, url):
        """Opens url in a tab out of sight; a function that gives its title."""
        self.unable("open a tab in the background")


class Part:
    """The part of a picture (pixel(x, y)) at left, top, width x height."""

    def __init__(self, pixels, left, top, width, height):
        self._pixels, self._left, self._top = pixels, left, top
        self.width, self.height = width, height

    def pixel(self, x, y):
        return self._pixels.pixel(x + self._left, y + self._top)

    def contains(self, x, y):
        return 0 <= x < self.width and 0 <= y < self.height
