"""The page as an app: served from a host, the browser can install it, and
after one visit it opens, shows its window and draws with the network gone;
from disk it is a plain page, with nothing to install."""

import pathlib
import unittest

from page import WebTestCase
from server import StaticServer

# Resolves once the page's service worker is active and has kept the page.
KEPT = """
return navigator.serviceWorker.ready
  .then(() => caches.keys())
  .then((names) => Promise.all(names.map((name) => caches.open(name)
    .then((cache) => cache.match("axes.html")).then((found) => found ? name : null))))
  .then((names) => names.filter(Boolean));
"""


class App(WebTestCase):
    def test_the_browser_finds_nothing_against_installing_it(self):
        if self.browser.name != "Chromium":
            self.browser.unable("say why a page cannot be installed")
        page = self.open()
        self.assertEqual(len(page.browser.script(KEPT)), 1, "the page's kept copies")
        errors = page.browser.cdp("Page.getInstallabilityErrors")["installabilityErrors"]
        self.assertEqual(errors, [])

    def test_after_one_visit_it_works_with_the_network_gone(self):
        server = StaticServer(self.ui)
        url = server.url("axes.html")
        page = self.open(url=url)
        if not page.browser.script("return 'serviceWorker' in navigator"):
            self.browser.unable("run a service worker")
        self.assertEqual(len(page.browser.script(KEPT)), 1, "the page's kept copies")
        server.stop()
        page = self.open(url=url)
        self.assertTrue(page.window_shown(), page.alert())
        page.click("рисовать")
        page.wait_for_picture()

    def test_from_disk_nothing_to_install(self):
        page = self.open(url=pathlib.Path(self.ui, "axes.html").resolve().as_uri())
        page.wait_for_tab("Form1")
        self.assertEqual(page.finds("link[rel=manifest]"), [])
        registrations = page.browser.script(
            "return navigator.serviceWorker ? navigator.serviceWorker.getRegistrations()"
            ".then((found) => found.length, () => 0) : 0"
        )
        self.assertEqual(registrations, 0)
        self.assertEqual(page.browser.noise(), [], "the console")


if __name__ == "__main__":
    unittest.main()
