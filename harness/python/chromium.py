"""Chromium, started one way for the tests and the benchmarks (ARGUMENTS, its
profile and temporary files in a folder of its own), driven in one of two
ways: Chromium, the tests' browser, headless through chromedriver with
Selenium, its DevTools protocol reached through chromedriver; DevTools, the
benchmarks', over the protocol on a pipe (--remote-debugging-pipe): commands
and their answers, and events with the time each arrived, and no driver in
between to take time from the page."""

import base64
import fcntl
import io
import json
import os
import queue
import shutil
import signal
import subprocess
import tempfile
import threading
import time

from PIL import Image
from selenium import webdriver
from selenium.webdriver.chrome.service import Service

from browser import PATIENCE, Browser, Pixels
from webdriver_keys import press
from webdriver_load import load_within

CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"

# Headless, and nothing of its own going on beside the page.
ARGUMENTS = (
    "--headless=new",
    "--no-sandbox",
    "--disable-gpu",
    "--no-first-run",
    "--no-default-browser-check",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-default-apps",
    "--disable-extensions",
    "--disable-sync",
    "--disable-quic",
    "--disable-dev-shm-usage",
    "--mute-audio",
    "--disable-breakpad",
)


def profile(home):
    """The arguments that keep the browser's profile in home."""
    return ["--user-data-dir=" + os.path.join(home, "profile")]


def environment(home):
    """Chromium leaves its own folders in TMPDIR; they go with home."""
    return dict(os.environ, TMPDIR=home)


class Chromium(Browser):
    name = "Chromium"

    def __init__(self, webassembly=True, arguments=()):
        """arguments: more for the browser's command line."""
        self.home = tempfile.mkdtemp(prefix="axes-chromium-")
        try:
            # Without its JIT V8 has no WebAssembly.
            self.driver = self._start([*arguments] if webassembly
                                      else ["--js-flags=--jitless", *arguments])
        except BaseException:
            shutil.rmtree(self.home, ignore_errors=True)
            raise

    def _start(self, extra_arguments):
        options = webdriver.ChromeOptions()
        options.binary_location = CHROMIUM
        for argument in (*ARGUMENTS, *profile(self.home), *extra_arguments):
            options.add_argument(argument)
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        service = Service(CHROMEDRIVER, env=environment(self.home))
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


# The browser's own descriptors for the protocol: it reads commands on 3 and
# writes answers and events on 4.
_COMMANDS_FD, _MESSAGES_FD = 3, 4


class ProtocolError(RuntimeError):
    pass


class DevTools:
    """A browser with its profile in home, ended by close()."""

    def __init__(self, home, arguments=(), answer_at_once=()):
        # Events answered by the reading thread itself as they arrive, with
        # the command made by answer(event): screencast frames are
        # acknowledged without waiting for the frame to be looked at.
        self._answer_at_once = dict(answer_at_once)
        to_browser, commands = os.pipe()
        messages, from_browser = os.pipe()
        # Above the numbers the child takes them at, so that moving them
        # there cannot close one of them.
        theirs = [fcntl.fcntl(fd, fcntl.F_DUPFD_CLOEXEC, 10) for fd in (to_browser, from_browser)]
        os.close(to_browser)
        os.close(from_browser)

        def in_child():
            # A group and a leader of its own, which every process the
            # browser starts stays in: what it uses is counted, and what
            # is left of it is ended, by that leader's number.
            os.setsid()
            os.dup2(theirs[0], _COMMANDS_FD)
            os.dup2(theirs[1], _MESSAGES_FD)

        self.log = open(os.path.join(home, "chromium.log"), "wb")
        try:
            self.process = subprocess.Popen(
                [CHROMIUM, "--remote-debugging-pipe", *ARGUMENTS, *profile(home), *arguments,
                 "about:blank"],
                stdin=subprocess.DEVNULL, stdout=self.log, stderr=self.log,
                env=environment(home), preexec_fn=in_child,
                # Python's own descriptors are not inherited (PEP 446); the
                # two moved into place above are.
                close_fds=False)
        finally:
            for fd in theirs:
                os.close(fd)
        self._commands = os.fdopen(commands, "wb", buffering=0)
        self._messages = os.fdopen(messages, "rb", buffering=0)
        self._writing = threading.Lock()
        self._answers = {}
        self._answered = threading.Condition()
        self._next_id = 0
        self.events = queue.Queue()
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()

    def _read(self):
        pending = b""
        while True:
            chunk = self._messages.read(1 << 20)
            if not chunk:
                break
            pending += chunk
            while b"\0" in pending:
                text, pending = pending.split(b"\0", 1)
                arrived = time.monotonic()
                message = json.loads(text)
                if "id" in message:
                    with self._answered:
                        self._answers[message["id"]] = message
                        self._answered.notify_all()
                    continue
                answer = self._answer_at_once.get(message["method"])
                if answer:
                    method, params = answer(message["params"])
                    self._send(method, params, message.get("sessionId"))
                self.events.put((arrived, message))
        with self._answered:
            self._answered.notify_all()

    def _send(self, method, params, tab):
        with self._writing:
            self._next_id += 1
            identifier = self._next_id
            message = {"id": identifier, "method": method, "params": params}
            if tab:
                message["sessionId"] = tab
            self._commands.write(json.dumps(message).encode() + b"\0")
        return identifier

    def send(self, method, tab=None, timeout=60, **params):
        """The command's result; raises ProtocolError on an error answer."""
        return self.result(self.post(method, tab, **params), method, timeout)

    def post(self, method, tab=None, **params):
        """Sends a command without waiting; result() takes its answer."""
        return self._send(method, params, tab)

    def result(self, identifier, method, timeout=60):
        with self._answered:
            if not self._answered.wait_for(
                    lambda: identifier in self._answers or not self._reader.is_alive(), timeout):
                raise ProtocolError(f"{method}: no answer within {timeout} s")
            answer = self._answers.pop(identifier, None)
        if answer is None:
            raise ProtocolError(f"{method}: the browser went away")
        if "error" in answer:
            raise ProtocolError(f"{method}: {answer['error'].get('message')}")
        return answer["result"]

    def next_event(self, deadline):
        """(arrival time, message) of the next event; None at the deadline."""
        try:
            return self.events.get(timeout=max(0.0, deadline - time.monotonic()))
        except queue.Empty:
            return None

    def cpu_seconds(self):
        """User and system time so far of the browser's processes still running
        (all under the leader it was started as)."""
        ticks = 0
        for entry in os.listdir("/proc"):
            if not entry.isdigit():
                continue
            try:
                with open(f"/proc/{entry}/stat") as stat:
                    fields = stat.read().rsplit(")", 1)[1].split()
            except OSError:
                continue
            # After the command: state, ppid, pgrp, the leader's id, ... utime, stime.
            if int(fields[3]) == self.process.pid:
                ticks += int(fields[11]) + int(fields[12])
        return ticks / os.sysconf("SC_CLK_TCK")

    def wait_until_idle(self, window=0.5, busy=0.02, timeout=30):
        """Waits until the browser's processes use less than busy seconds of
        CPU in window seconds: its own start-up work (profile, built-in
        pages made ahead) is then done. False at the timeout."""
        deadline = time.monotonic() + timeout
        used = self.cpu_seconds()
        while time.monotonic() < deadline:
            time.sleep(window)
            now = self.cpu_seconds()
            if now - used < busy:
                return True
            used = now
        return False

    def version(self):
        return self.send("Browser.getVersion")["product"]

    def close(self):
        """Asks the browser to end, then ends whatever of it is left."""
        try:
            if self.process.poll() is None:
                self._send("Browser.close", {}, None)
                self.process.wait(timeout=10)
        except (OSError, subprocess.TimeoutExpired):
            pass
        try:
            os.killpg(self.process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        self.process.wait()
        self._commands.close()
        self._reader.join(timeout=10)
        self._messages.close()
        self.log.close()
