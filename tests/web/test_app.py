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
import time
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


def project_version():
    """The version of the release the checkout makes, as every script reads it."""
    return subprocess.run(["bash", SOURCE / "tools" / "version.sh"], check=True,
                          capture_output=True, text=True).stdout.strip()


def next_release(directory, version):
    """Makes the copy of the built page in directory, release version, the
    next one, as its build would: the page naming the next patch version, and
    a worker for it (platform/web/worker.py). Returns that version."""
    major, minor, patch = version.split(".")
    following = f"{major}.{minor}.{int(patch) + 1}"
    mark = '<meta name="axes-release" content="{}">'
    page = pathlib.Path(directory, "axes.html")
    text = page.read_text(encoding="utf-8")
    page.write_text(text.replace(mark.format(version), mark.format(following), 1), encoding="utf-8")
    files = ["axes.html", "axes.svg", "axes.webmanifest", "axes-192.png", "axes-512.png"]
    web = SOURCE / "platform" / "web"
    paths = [os.path.join(directory, f) for f in ["axes-worker.js", *files]]
    subprocess.run([sys.executable, web / "worker.py", following, web / "axes-worker.js", *paths],
                   check=True)
    return following


class App(WebTestCase):
    def install(self, directory, cache_control="max-age=3600"):
        """A server for directory, and the page visited there once and kept by
        its worker: (the server, the page, the kept cache's name)."""
        server = StaticServer(directory, cache_control)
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
        # The built release and the next one, served as static hosts often
        # serve files, for the browser to keep an hour: a worker that fetched
        # the next release's files through the browser's HTTP cache would get
        # this one's.
        version = project_version()
        directory = self.copy_of_ui()
        # Put up a day before the next one, as the host's Last-Modified then
        # says: the browser asks for the next worker if modified since, and
        # within the same second it would not be.
        a_day_ago = time.time() - 24 * 3600
        for name in os.listdir(directory):
            os.utime(os.path.join(directory, name), (a_day_ago, a_day_ago))
        server, page, old = self.install(directory, cache_control="max-age=3600")
        url = server.url("axes.html")
        new = self.copy_of_ui()
        following = next_release(new, version)

        def caches():
            kept, coming = self.browser.script(CACHES)
            return dict(kept), coming

        shown = page.find("meta[name=axes-release]").attribute("content")
        self.assertEqual(shown, version, "the built page's release, against project()'s")
        self.assertEqual(caches()[0], {old: version}, "the caches after the first visit")
        self.assertTrue(old.startswith(f"axes-{version}-"), f"the cache's name {old}")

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
            return not coming and following in kept.values()

        # The visitor keeps the page open while the browser fetches the new
        # release in the background.
        self.browser.wait_until(new_release_in, "the new release never took over")
        page.reload()
        shown = page.find("meta[name=axes-release]").attribute("content")
        self.assertEqual(shown, following, "the release the second visit shows")
        kept, _ = caches()
        self.assertEqual(list(kept.values()), [following], f"the caches left: {kept}")
        self.assertNotIn(old, kept, "the old release's cache is left")
        self.assertTrue(next(iter(kept)).startswith(f"axes-{following}-"), f"the cache's name {kept}")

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
