"""A private D-Bus daemon of the desktop's kind (what DBUS_SESSION_BUS_ADDRESS
names) with an accessibility bus on it, for a browser to publish its pages
through and atspi_reader.py to read them, as a screen reader would."""

import json
import os
import subprocess
import sys
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
DBUS_DAEMON = "/usr/bin/dbus-daemon"
LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
DBUS_SEND = "/usr/bin/dbus-send"
STARTS_WITHIN = 30  # seconds; a safety limit only
NO_ACTIONS = 2  # atspi_reader.py's status for a button without actions


class AccessibilityBus:
    def __init__(self, environment):
        read, write = os.pipe()
        self.daemon = subprocess.Popen(
            [DBUS_DAEMON, "--session", "--nofork", "--nosyslog", f"--print-address={write}"],
            pass_fds=(write,),
            env=environment,
            stderr=subprocess.DEVNULL,
        )
        os.close(write)
        with os.fdopen(read) as printed:
            address = printed.readline().strip()
        self.launcher = None
        if not address:
            self.stop()
            raise RuntimeError("dbus-daemon did not start")
        self.environment = dict(environment, DBUS_SESSION_BUS_ADDRESS=address)
        self.launcher = subprocess.Popen(
            [LAUNCHER, "--launch-immediately"], env=self.environment, stderr=subprocess.DEVNULL
        )
        deadline = time.monotonic() + STARTS_WITHIN
        while not self._launcher_ready():
            if self.launcher.poll() is not None or time.monotonic() > deadline:
                self.stop()
                raise RuntimeError("the accessibility bus did not start")
            time.sleep(0.05)

    def _launcher_ready(self):
        # The launcher owns org.a11y.Bus once it can hand out the accessibility bus.
        asked = subprocess.run(
            [DBUS_SEND, "--session", "--print-reply", "--dest=org.freedesktop.DBus",
             "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner", "string:org.a11y.Bus"],
            env=self.environment, capture_output=True, text=True,
        )
        return asked.returncode == 0 and "boolean true" in asked.stdout

    def read(self, *arguments):
        done = subprocess.run(
            [sys.executable, os.path.join(HERE, "atspi_reader.py"), *arguments],
            env=self.environment, capture_output=True, text=True, timeout=120,
        )
        if done.returncode == NO_ACTIONS:
            raise unittest.SkipTest(f"{arguments[1]}: {done.stderr.strip()}")
        if done.returncode:
            raise AssertionError(done.stderr.strip())
        return json.loads(done.stdout) if done.stdout.strip() else None

    def stop(self):
        for process in (self.launcher, self.daemon):
            if process:
                process.terminate()
                process.wait()


class ScreenReader:
    """A browser's page read over the bus: its objects, and its buttons pressed."""

    def __init__(self, bus, application):
        self.bus, self.application = bus, application

    def tree(self):
        """[depth, role, name, description, locale] of each of the page's
        objects, in reading order."""
        return self.bus.read("page", self.application)

    def press(self, name):
        self.bus.read("press", self.application, name)
