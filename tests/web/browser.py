"""A headless Chromium driven through chromedriver, with a temporary directory
of its own that goes with it."""

import base64
import io
import os
import shutil
import tempfile

from PIL import Image
from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.support.ui import WebDriverWait

CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"

# Enough for the page to load and answer a key or a click on a busy machine;
# a wait ends as soon as its condition holds.
PATIENCE = 30


class Pixels:
    """An RGB picture read from a screenshot: pixel(x, y) -> (r, g, b)."""

    def __init__(self, image):
        self.width, self.height = image.size
        self._data = image.load()

    def pixel(self, x, y):
        return self._data[x, y]

    def contains(self, x, y):
        return 0 <= x < self.width and 0 <= y < self.height


class Browser:
    def __init__(self, extra_arguments=()):
        # Chromium leaves its own folders in TMPDIR; they go with this one.
        self.home = tempfile.mkdtemp(prefix="axes-chromium-")
        try:
            self.driver = self._start(extra_arguments)
        except BaseException:
            shutil.rmtree(self.home, ignore_errors=True)
            raise

    def _start(self, extra_arguments):
        options = webdriver.ChromeOptions()
        options.binary_location = CHROMIUM
        for argument in (
            "--headless=new",
            "--no-sandbox",
            "--disable-gpu",
            "--no-first-run",
            "--disable-background-networking",
            "--disable-component-update",
            "--disable-sync",
            "--disable-quic",
            "--disable-dev-shm-usage",
            "--user-data-dir=" + os.path.join(self.home, "profile"),
            *extra_arguments,
        ):
            options.add_argument(argument)
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        environment = dict(os.environ, TMPDIR=self.home)
        service = Service(CHROMEDRIVER, env=environment)
        return webdriver.Chrome(service=service, options=options)

    def quit(self):
        try:
            self.driver.quit()
        finally:
            shutil.rmtree(self.home, ignore_errors=True)

    def fresh_tab(self):
        """Replaces every open tab by a new, empty one."""
        old = self.driver.window_handles
        self.driver.switch_to.new_window("tab")
        fresh = self.driver.current_window_handle
        for handle in old:
            self.driver.switch_to.window(handle)
            self.driver.close()
        self.driver.switch_to.window(fresh)
        self.console()  # what earlier pages logged is not this page's

    def cdp(self, command, **parameters):
        return self.driver.execute_cdp_cmd(command, parameters)

    def emulate(self, width, height, ratio=1, media=()):
        """Viewport in CSS pixels, device pixels per CSS pixel, and media
        features such as ("prefers-color-scheme", "dark")."""
        self.cdp(
            "Emulation.setDeviceMetricsOverride",
            width=width,
            height=height,
            deviceScaleFactor=ratio,
            mobile=False,
        )
        self.cdp(
            "Emulation.setEmulatedMedia",
            features=[{"name": name, "value": value} for name, value in media],
        )

    def screenshot(self, x, y, width, height):
        """The page's area at (x, y), width x height CSS pixels, in device pixels."""
        shot = self.cdp(
            "Page.captureScreenshot",
            format="png",
            clip={"x": x, "y": y, "width": width, "height": height, "scale": 1},
        )
        image = Image.open(io.BytesIO(base64.b64decode(shot["data"])))
        return Pixels(image.convert("RGB"))

    def script(self, source, *arguments):
        return self.driver.execute_script(source, *arguments)

    def wait_until(self, condition, message):
        """Waits until condition() is true and returns its value."""
        return WebDriverWait(self.driver, PATIENCE, poll_frequency=0.05).until(
            lambda _: condition(), message
        )

    def console(self):
        """What the page wrote to the console since the last call:
        (level, message) pairs."""
        return [(entry["level"], entry["message"]) for entry in self.driver.get_log("browser")]

    def noise(self):
        """The warnings and errors among what the page wrote to the console
        since the last call."""
        return [entry for entry in self.console() if entry[0] in ("WARNING", "SEVERE")]

    def accessibility_tree(self):
        return self.cdp("Accessibility.getFullAXTree")["nodes"]
