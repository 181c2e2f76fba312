"""A static web host on 127.0.0.1 at a free port for repeat_visit.py, in a
process of its own: python3 host.py DIRECTORY DELAY

It answers at once, with Cache-Control: no-cache (the browser may keep a
file but asks the host each time whether it changed, as static hosts
commonly have pages asked); after SIGUSR1 it holds every answer DELAY
seconds, as a network that is connected but lets nothing through ("lie-fi")
does. Prints its address on the first line, as http.server does."""

import functools
import http.server
import signal
import sys
import time


class Host(http.server.SimpleHTTPRequestHandler):
    delay = 0

    def send_head(self):
        time.sleep(Host.delay)
        return super().send_head()

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, format, *args):
        pass


def main(directory, delay):
    def slow(*_):
        Host.delay = float(delay)

    signal.signal(signal.SIGUSR1, slow)
    server = http.server.ThreadingHTTPServer(
        ("127.0.0.1", 0), functools.partial(Host, directory=directory))
    server.daemon_threads = True
    host, port = server.server_address
    print(f"Serving HTTP on {host} port {port} (http://{host}:{port}/) ...", flush=True)
    server.serve_forever()


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(*sys.argv[1:])
