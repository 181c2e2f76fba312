"""A static file server on 127.0.0.1 at a free port, in a thread of the test.
A page asked for with ?prelude=SCRIPT comes with that script ahead of its
own, for browsers that cannot run one there themselves (webkit.py). It can
fail as a web host does: answer every request with an HTTP error, or take
requests and never answer them. It lets the browser keep nothing, unless
told what to say in Cache-Control (a static host's max-age=3600)."""

import functools
import http.server
import io
import sys
import threading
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

    def handle_error(self, request, client_address):
        # A browser drops a request half answered when it no longer wants
        # the answer (a worker's install given up), as hosts see every day.
        if not isinstance(sys.exc_info()[1], ConnectionError):
            super().handle_error(request, client_address)


class StaticServer:
    def __init__(self, directory, cache_control="no-store"):
        handler = functools.partial(_Files, directory=directory)
        self._server = _Server(("127.0.0.1", 0), handler)
        self._server.failure = None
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
