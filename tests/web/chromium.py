"""Headless Chromium driven through chromedriver with Selenium, its DevTools
protocol reached through chromedriver, in a temporary directory of its own."""

import base64
import io
import json
import os
import shutil
import tempfile

from PIL import Image
from selenium import webdriver
from selenium.webdriver.chrome.service import Service

from browser import PATIENCE, Browser, Pixels
from webdriver_keys import press
from webdriver_load import load_within

CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"


class Chromium(Browser):
    name = "Chromium"

    def __init__(self, webassembly=True):
        # Chromium leaves its own folders in TMPDIR; they go with this one.
        self.home = tempfile.mkdtemp(prefix="axes-chromium-")
        try:
            # Without its JIT V8 has no WebAssembly.
            self.driver = self._start([] if webassembly else ["--js-flags=--jitless"])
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
        self.noise()  # what earlier pages logged is not this page's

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

    def navigate(self, url, before=None):
        """before: a script run in the page before the page's own."""
        if before:
            self.cdp("Page.addScriptToEvaluateOnNewDocument", source=before)
        self.driver.get(url)

    def visit(self, url, limit=PATIENCE):
        """The page as its host serves it, loaded within limit seconds."""
        load_within(self.driver, lambda: self.driver.get(url), limit)

    def reload(self, limit=PATIENCE):
        load_within(self.driver, self.driver.refresh, limit)

    def go_offline(self, offline=True):
        """The tab, and the service workers running now, which fetch on their
        own, as with no network (DevTools does the same)."""
        conditions = dict(offline=offline, latency=0, downloadThroughput=-1, uploadThroughput=-1)
        self.cdp("Network.emulateNetworkConditions", **conditions)
        for target in self.cdp("Target.getTargets")["targetInfos"]:
            if target["type"] == "service_worker":
                self._send_to(target["targetId"], [
                    ("Network.enable", {}), ("Network.emulateNetworkConditions", conditions)])

    def _send_to(self, target, commands):
        """Commands for a target other than the tab, such as a service worker,
        in order; chromedriver speaks only to the tab, which passes them on."""
        channel = self.cdp("Target.attachToTarget", targetId=target, flatten=False)["sessionId"]
        for number, (method, parameters) in enumerate(commands):
            message = {"id": number, "method": method, "params": parameters}
            self.cdp("Target.sendMessageToTarget", sessionId=channel, message=json.dumps(message))

    def evaluate(self, expression):
        return self.driver.execute_script("return " + expression)

    def screenshot(self, x, y, width, height):
        shot = self.cdp(
            "Page.captureScreenshot",
            format="png",
            clip={"x": x, "y": y, "width": width, "height": height, "scale": 1},
        )
        return Pixels(Image.open(io.BytesIO(base64.b64decode(shot["data"]))))

    def click_at(self, x, y):
        self.cdp("Input.dispatchMouseEvent", type="mouseMoved", x=x, y=y, button="none")
        for kind in ("mousePressed", "mouseReleased"):
            self.cdp("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left", clickCount=1)

    def keys(self, keys, shift=False):
        press(self.driver, keys, shift)

    def noise(self):
        """The warnings and errors the page wrote to the console since the
        last call: (level, message) pairs."""
        entries = self.driver.get_log("browser")
        return [(e["level"], e["message"]) for e in entries if e["level"] in ("WARNING", "SEVERE")]

    def accessibility_tree(self):
        return self.cdp("Accessibility.getFullAXTree")["nodes"]

    def open_in_background(self, url):
        target = self.cdp("Target.createTarget", url=url, background=True)["targetId"]

        def title():
            targets = self.cdp("Target.getTargets")["targetInfos"]
            return next(info["title"] for info in targets if info["targetId"] == target)

        return title
