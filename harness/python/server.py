"""A static file server on 127.0.0.1 at a free port, in a thread of the test
(StaticServer) or in a process of its own (ServerProcess, python3 server.py).
A page asked for with ?prelude=SCRIPT comes with that script ahead of its
own, for browsers that cannot run one there themselves (webkit.py). It can
fail as a web host does: answer every request with an HTTP error, or take
requests and never answer them; in a process of its own, it can be made to
hold every answer some seconds, as a network that is connected but lets
nothing through ("lie-fi") does. It lets the browser keep nothing, unless
told what to say in Cache-Control (a static host's max-age=3600)."""

import functools
import http.server
import io
import re
import signal
import subprocess
import sys
import threading
import time
import urllib.parse


class _Files(http.server.SimpleHTTPRequestHandler):
    # What a web host sends; the .wasm type lets the browser compile the
    # module while it streams in.
    extensions_map = {
        ".html": "text/html; charset=utf-8",
        ".js": "text/javascript",
        ".wasm": "application/wasm",
        ".svg": "image/svg+xml",
        "": "application/octet-stream",
    }

    def send_head(self):
        time.sleep(self.server.delay)
        failure = self.server.failure
        if failure == "hang":
            self.server.stopping.wait()
            self.close_connection = True
            return None
        if failure:
            self.send_error(failure)
            return None
        path, _, query = self.path.partition("?")
        prelude = urllib.parse.parse_qs(query).get("prelude")
        if not prelude or not path.endswith(".html"):
            return super().send_head()
        with open(self.translate_path(path), "rb") as page:
            body = page.read().replace(
                b"<head>", b"<head><script>" + prelude[0].encode() + b"</script>", 1
            )
        self.send_response(200)
        self.send_header("Content-Type", self.extensions_map[".html"])
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        return io.BytesIO(body)

    def end_headers(self):
        # Each test serves its own copy; by default nothing is to be kept
        # between them.
        self.send_header("Cache-Control", self.server.cache_control)
        super().end_headers()

    def log_message(self, format, *args):
        pass


class _Server(http.server.ThreadingHTTPServer):
    daemon_threads = True
    failure = None
    delay = 0
    cache_control = "no-store"

    def handle_error(self, request, client_address):
        # A browser drops a request half answered when it no longer wants
        # the answer (a worker's install given up), as hosts see every day.
        if not isinstance(sys.exc_info()[1], ConnectionError):
            super().handle_error(request, client_address)


class StaticServer:
    def __init__(self, directory, cache_control="no-store"):
        handler = functools.partial(_Files, directory=directory)
        self._server = _Server(("127.0.0.1", 0), handler)
        self._server.cache_control = cache_control
        # Set when the server stops, which ends the requests left hanging.
        self._server.stopping = threading.Event()
        self._thread = threading.Thread(target=self._server.serve_forever, daemon=True)
        self._thread.start()

    def url(self, path):
        host, port = self._server.server_address
        return f"http://{host}:{port}/{path}"

    def fail(self, failure):
        """From now on every request is answered with failure, an HTTP
        status such as 503, or with nothing at all ("hang")."""
        self._server.failure = failure

    def stop(self):
        self._server.stopping.set()
        self._server.shutdown()
        self._server.server_close()
        self._thread.join()


class ServerProcess:
    """The server in a process of its own, so that serving takes nothing from
    the caller's threads. cache_control: what it sends as Cache-Control, e.g.
    "no-cache", which has a browser keep a file but ask each time whether it
    changed, as static hosts commonly have pages asked; after slow_down() it
    holds every answer delay seconds."""

    def __init__(self, directory, cache_control="no-store", delay=0):
        self.process = subprocess.Popen(
            [sys.executable, "-u", __file__, directory, cache_control, str(delay)],
            stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, text=True)
        found = re.search(r"\(http://([^)]*)/\)", self.process.stdout.readline())
        if not found:
            self.stop()
            raise RuntimeError("the file server did not start")
        self.origin = "http://" + found.group(1)

    def url(self, path):
        return f"{self.origin}/{path}"

    def slow_down(self):
        self.process.send_signal(signal.SIGUSR1)

    def stop(self):
        self.process.terminate()
        self.process.wait()
        self.process.stdout.close()


def main(directory, cache_control, delay):
    server = _Server(("127.0.0.1", 0), functools.partial(_Files, directory=directory))
    server.cache_control = cache_control

    def slow(*_):
        server.delay = float(delay)

    signal.signal(signal.SIGUSR1, slow)
    host, port = server.server_address
    # As http.server says it.
    print(f"Serving HTTP on {host} port {port} (http://{host}:{port}/) ...", flush=True)
    server.serve_forever()


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit("usage: server.py DIRECTORY CACHE_CONTROL DELAY")
    main(*sys.argv[1:])
