"""Headless Chromium driven over the DevTools protocol on a pipe
(--remote-debugging-pipe): commands and their answers, and events as they
come, with their arrival time. Python's standard library only."""

import fcntl
import json
import os
import queue
import signal
import subprocess
import threading
import time

CHROMIUM = "/usr/bin/chromium"

# The browser's own descriptors for the protocol: it reads commands on 3 and
# writes answers and events on 4.
_COMMANDS_FD, _MESSAGES_FD = 3, 4


class ProtocolError(RuntimeError):
    pass


class Chromium:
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
                [CHROMIUM, "--remote-debugging-pipe",
                 "--user-data-dir=" + os.path.join(home, "profile"), *arguments, "about:blank"],
                stdin=subprocess.DEVNULL, stdout=self.log, stderr=self.log,
                env=dict(os.environ, TMPDIR=home), preexec_fn=in_child,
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
