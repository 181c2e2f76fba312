"""Loading the page: over HTTP and from disk it runs without a warning or an
error on the console; where it cannot run, it says why in one line starting
"axes:" where the window would be, never leaving a blank page."""

import pathlib
import unittest
import urllib.request

import picture
import browser as engines
from facts import DRAW, ENDED, EXIT, TITLE
from page import AxesPage, WebTestCase
from server import StaticServer

# Collects the page's breaches of its Content-Security-Policy, from before its
# own scripts run.
VIOLATIONS = """
window.axesViolations = [];
document.addEventListener("securitypolicyviolation", (e) =>
  axesViolations.push(e.violatedDirective + " " + e.blockedURI + " " + (e.sample || "")));
"""

# The page's elements outside its window: the status line, what it says
# without scripts, and the scripts themselves.
OWN_ELEMENTS = "p#status, noscript, script, .form"

# The start of the WebAssembly module as the page holds it, in base64: "\0asm",
# version 1.
MODULE_HEADER = 'id="module">AGFzbQEAAAA'


class Running(WebTestCase):
    def test_over_http_and_from_disk_it_draws_and_ends_quietly(self):
        sources = {
            "http": lambda: self.server.url("axes.html"),
            "file": lambda: pathlib.Path(self.ui, "axes.html").resolve().as_uri(),
        }
        for source, url in sources.items():
            with self.subTest(source):
                page = self.open(url=url())
                page.wait_for_tab(TITLE)
                page.click(DRAW)
                shot = page.wait_for_picture()
                self.assertIsNone(picture.fault(shot, page.font_colour()))
                stray = page.browser.script(
                    "return [...document.body.children]"
                    ".filter(e => !e.matches(arguments[0])).map(e => e.outerHTML)",
                    OWN_ELEMENTS,
                )
                self.assertEqual(stray, [], "left in the page beside the window")
                page.click(EXIT)
                self.assertEqual(page.wait_for_status("after the exit button"), ENDED)
                self.assertEqual(page.browser.noise(), [], "the console")

    def test_where_the_browser_has_no_base64_decoder(self):
        # Where there is no Uint8Array.fromBase64 the page decodes the module itself.
        page = self.open(before="delete Uint8Array.fromBase64;")
        self.assertFalse(page.browser.script("return 'fromBase64' in Uint8Array"))
        self.assertTrue(page.window_shown(), page.alert())
        page.click(DRAW)
        shot = page.wait_for_picture()
        self.assertIsNone(picture.fault(shot, page.font_colour()))

    def test_out_of_sight_the_tab_takes_the_caption_all_the_same(self):
        # A page opened in a background tab draws no frame until it is looked
        # at; its tab has the window's caption without waiting for one. The
        # next test's fresh tab closes it.
        title = self.browser.open_in_background(self.server.url("axes.html"))
        self.browser.wait_until(
            lambda: title() == TITLE, f"the title of the tab out of sight never became {TITLE!r}"
        )

    def test_the_icon_is_served(self):
        page = self.open()
        icon = page.wait_for_tab(TITLE)
        self.assertEqual(icon.property("href"), self.server.url("axes.svg"))
        # The page itself may fetch nothing (its policy).
        with urllib.request.urlopen(icon.property("href")) as response:
            self.assertEqual(response.headers["Content-Type"], "image/svg+xml")

    def test_its_policy_lets_in_its_own_scripts_and_nothing_else(self):
        sources = {
            "http": lambda: self.server.url("axes.html"),
            "file": lambda: pathlib.Path(self.ui, "axes.html").resolve().as_uri(),
        }
        for source, url in sources.items():
            with self.subTest(source):
                page = self.open(url=url(), before=VIOLATIONS)
                page.wait_for_tab(TITLE)
                page.click(DRAW)
                page.wait_for_picture()
                page.click(EXIT)
                page.wait_for_status("after the exit button")
                self.assertEqual(page.browser.script("return axesViolations"), [])
                # What the policy is there for: a script put in by anyone but
                # the page does not run, and the page has no network.
                ran = page.browser.script(
                    "const script = document.createElement('script');"
                    "script.textContent = 'window.axesInjected = true';"
                    "document.head.append(script);"
                    "return !!window.axesInjected;"
                )
                self.assertFalse(ran, "a script put in the page ran")
        # Nor would one made from a string (the test's own scripts are let
        # through, so this is read from the policy), and nothing goes out.
        policy = page.find("meta[http-equiv=Content-Security-Policy]").attribute("content")
        directives = {
            words[0]: words[1:]
            for words in (directive.split() for directive in policy.split(";"))
            if words
        }
        self.assertEqual(directives.get("default-src"), ["'none'"], policy)
        for keyword in ("'unsafe-inline'", "'unsafe-eval'", "*"):
            self.assertNotIn(keyword, directives["script-src"], policy)
        fetched = page.browser.script(
            "return fetch(arguments[0]).then(() => true, () => false)", self.server.url("axes.svg")
        )
        self.assertFalse(fetched, "the page fetched its icon")


class Failing(WebTestCase):
    def assert_says_why(self, page):
        text = page.wait_for_status("saying why the program cannot run")
        status = page.find("#status")
        self.assertEqual(status.attribute("role"), "alert")
        self.assertTrue(text.startswith("axes:"), text)
        self.assertNotIn("\n", text, "more than one line")
        self.assertFalse(page.window_shown())
        x, y, width, height = page.rect(status)
        self.assertTrue(
            0 <= x < page.viewport[0] and 0 <= y < page.viewport[1] and width and height,
            "the line is out of view",
        )

    def test_a_module_that_cannot_load(self):
        # The program and its module are inside the page.
        def cut_short(text):
            return text[: text.index(MODULE_HEADER) + 5000]

        def module_spoilt(text):
            # Its header spoilt, its length kept.
            return text.replace(MODULE_HEADER, 'id="module">AAAAAAAAAAA')

        def program_spoilt(text):
            # Its script no longer parses.
            return text.replace("var createAxes", "var createAxes = {", 1)

        for case, change in [
            ("axes.html cut short inside the module", cut_short),
            ("the module corrupt", module_spoilt),
            ("the program's script damaged", program_spoilt),
        ]:
            with self.subTest(case):
                directory = self.copy_of_ui()
                page_file = pathlib.Path(directory, "axes.html")
                text = page_file.read_text(encoding="utf-8")
                self.assertEqual(text.count(MODULE_HEADER), 1, "no WebAssembly module in axes.html")
                page_file.write_text(change(text), encoding="utf-8")
                server = StaticServer(directory)
                self.addCleanup(server.stop)
                page = self.open(url=server.url("axes.html"))
                self.assert_says_why(page)

    def test_without_webassembly(self):
        browser = engines.start(webassembly=False)
        self.addCleanup(browser.quit)
        page = AxesPage(browser, self.server.url("axes.html"))
        self.assertFalse(browser.script("return typeof WebAssembly === 'object'"))
        self.assert_says_why(page)
        self.assertRegex(page.status(), "(?i)webassembly|wasm", "the line does not say why")


if __name__ == "__main__":
    unittest.main()
