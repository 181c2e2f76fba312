"""The page as an app: served from a host, the browser can install it, and
after one visit it opens at once, shows its window and draws whatever the
host does then; a new release reaches the visitor by the second visit after
it is put on the host, and the old one's cache goes; from disk it is a plain
page, with nothing to install."""

import os
import pathlib
import shutil
import subprocess
import sys
import unittest

from facts import DRAW, TITLE
from page import WebTestCase
from server import StaticServer

SOURCE = pathlib.Path(__file__).resolve().parents[2]

# Resolves once the page's service worker is active and has kept the page:
# the names of the caches that hold it.
KEPT = """
return navigator.serviceWorker.ready
  .then(() => caches.keys())
  .then((names) => Promise.all(names.map((name) => caches.open(name)
    .then((cache) => cache.match("axes.html")).then((found) => found ? name : null))))
  .then((names) => names.filter(Boolean));
"""

# The caches the page's origin holds, each with the release of the page in
# it (None for none), and whether a new worker is still being installed or
# waiting to take over.
CACHES = """
// caches.match, not caches.open: opening a cache the worker has just deleted
// would make it anew, empty.
const release = (name) => caches.match("axes.html", { cacheName: name })
  .then((page) => page ? page.text() : "")
  .then((text) => (text.match(/<meta name="axes-release" content="([^"]*)">/) || [])[1] || null);
return Promise.all([
  caches.keys().then((names) => Promise.all(names.map((name) =>
    release(name).then((kept) => [name, kept])))),
  navigator.serviceWorker.getRegistration()
    .then((registration) => !!(registration && (registration.installing || registration.waiting
      || (registration.active && registration.active.state !== "activated"))))
]);
"""

# How long an installed page may take to show its window, whatever its host does.
OPENS_WITHIN = 5


def take_offline(test, server):
    test.browser.go_offline()
    test.addCleanup(test.browser.go_offline, False)


# Each way a host can fail a visitor, as a test brings it about.
HOST_FAILURES = {
    "the host answers 503": lambda test, server: server.fail(503),
    "the host answers 404": lambda test, server: server.fail(404),
    "the host takes the request and never answers": lambda test, server: server.fail("hang"),
    "the host refuses the connection": lambda test, server: server.stop(),
    "the browser has no network": take_offline,
}


def release(directory, ui, name):
    """Puts release name of the page in directory, as its build does: the built
    page marked with the name, and a worker for it (platform/web/worker.py)."""
    files = ["axes.html", "axes.svg", "axes.webmanifest", "axes-192.png", "axes-512.png"]
    page = pathlib.Path(ui, "axes.html").read_text(encoding="utf-8")
    mark = f'<meta name="axes-release" content="{name}">'
    marked = page.replace('<meta charset="utf-8">', '<meta charset="utf-8">' + mark, 1)
    pathlib.Path(directory, "axes.html").write_text(marked, encoding="utf-8")
    web = SOURCE / "platform" / "web"
    paths = [os.path.join(directory, f) for f in ["axes-worker.js", *files]]
    subprocess.run([sys.executable, web / "worker.py", web / "axes-worker.js", *paths], check=True)


class App(WebTestCase):
    def install(self, directory):
        """A server for directory, and the page visited there once and kept by
        its worker: (the server, the page, the kept cache's name)."""
        server = StaticServer(directory)
        self.addCleanup(server.stop)
        page = self.open(url=server.url("axes.html"), plain=True)
        if not page.browser.script("return 'serviceWorker' in navigator"):
            self.browser.unable("run a service worker")
        kept = page.browser.script(KEPT)
        self.assertEqual(len(kept), 1, "the page's kept copies")
        return server, page, kept[0]

    def test_the_browser_finds_nothing_against_installing_it(self):
        if self.browser.name != "Chromium":
            self.browser.unable("say why a page cannot be installed")
        page = self.open()
        self.assertEqual(len(page.browser.script(KEPT)), 1, "the page's kept copies")
        errors = page.browser.cdp("Page.getInstallabilityErrors")["installabilityErrors"]
        self.assertEqual(errors, [])

    def test_after_one_visit_it_opens_at_once_whatever_the_host_does(self):
        for failure, bring_about in HOST_FAILURES.items():
            with self.subTest(failure):
                server, page, _ = self.install(self.ui)
                try:
                    bring_about(self, server)
                    page.reload(limit=OPENS_WITHIN)
                    self.assertIsNone(page.alert())
                    page.click(DRAW)
                    page.wait_for_picture()
                finally:
                    # Which ends a request left hanging, and the browser's wait for it.
                    server.stop()

    def test_a_new_release_reaches_the_visitor_by_the_second_visit(self):
        directory = self.copy_of_ui()
        release(directory, self.ui, "N")
        server, _, old = self.install(directory)
        url = server.url("axes.html")
        new = self.copy_of_ui()
        release(new, self.ui, "N+1")

        def caches():
            kept, coming = self.browser.script(CACHES)
            return dict(kept), coming

        # Put up as a copying program does it, in the order of the names: the
        # worker ("axes-worker.js") before the page ("axes.html"). A visitor
        # comes in between, and the browser tries the new worker.
        shutil.copy(os.path.join(new, "axes-worker.js"), directory)
        self.open(url=url, plain=True)

        def tried():
            kept, coming = caches()
            return not coming and set(kept) - {old}

        self.browser.wait_until(tried, "the browser never tried the new worker")
        shutil.copy(os.path.join(new, "axes.html"), directory)
        # The first visit after the deploy opens the page anew, the second
        # reloads it: a worker that waits for the page to be closed would
        # never take over.
        page = self.open(url=url, plain=True)

        def new_release_in():
            kept, coming = caches()
            return not coming and "N+1" in kept.values()

        # The visitor keeps the page open while the browser fetches the new
        # release in the background.
        self.browser.wait_until(new_release_in, "the new release never took over")
        page.reload()
        shown = page.find("meta[name=axes-release]").attribute("content")
        self.assertEqual(shown, "N+1", "the release the second visit shows")
        kept, _ = caches()
        self.assertEqual(list(kept.values()), ["N+1"], f"the caches left: {kept}")
        self.assertNotIn(old, kept, "the old release's cache is left")

    def test_from_disk_nothing_to_install(self):
        page = self.open(url=pathlib.Path(self.ui, "axes.html").resolve().as_uri())
        page.wait_for_tab(TITLE)
        self.assertEqual(page.finds("link[rel=manifest]"), [])
        registrations = page.browser.script(
            "return navigator.serviceWorker ? navigator.serviceWorker.getRegistrations()"
            ".then((found) => found.length, () => 0) : 0"
        )
        self.assertEqual(registrations, 0)
        self.assertEqual(page.browser.noise(), [], "the console")


if __name__ == "__main__":
    unittest.main()
