"""Loading the page: over HTTP and from disk it runs without a warning or an
error on the console; where it cannot run, it says why in one line starting
"axes:" where the window would be, never leaving a blank page."""

import os
import pathlib
import unittest

import picture
from browser import Browser
from page import ENDED, AxesPage, WebTestCase
from server import StaticServer


class Running(WebTestCase):
    def test_over_http_and_from_disk_it_draws_and_ends_quietly(self):
        sources = {
            "http": lambda: self.server.url("axes.html"),
            "file": lambda: pathlib.Path(self.ui, "axes.html").resolve().as_uri(),
        }
        for source, url in sources.items():
            with self.subTest(source):
                page = self.open(url=url())
                self.assertEqual(page.driver.title, "Form1")
                page.click("рисовать")
                shot = page.wait_for_picture()
                self.assertIsNone(picture.fault(shot, page.font_colour()))
                page.click("выход")
                self.assertEqual(page.wait_for_status("after the exit button"), ENDED)
                self.assertEqual(page.browser.noise(), [], "the console")

    def test_the_icon_is_served(self):
        page = self.open()
        icon = page.find("link[rel=icon]")
        self.assertEqual(icon.get_attribute("href"), self.server.url("axes.svg"))
        kind = page.browser.script(
            "return fetch(arguments[0]).then(r => r.ok ? r.headers.get('Content-Type') : r.status)",
            icon.get_attribute("href"),
        )
        self.assertEqual(kind, "image/svg+xml")


class Failing(WebTestCase):
    def assert_says_why(self, page):
        text = page.wait_for_status("saying why the program cannot run")
        status = page.find("#status")
        self.assertEqual(status.get_attribute("role"), "alert")
        self.assertTrue(text.startswith("axes:"), text)
        self.assertNotIn("\n", text, "more than one line")
        self.assertFalse(page.window_shown())
        x, y, width, height = page.rect(status)
        self.assertTrue(
            0 <= x < page.viewport[0] and 0 <= y < page.viewport[1] and width and height,
            "the line is out of view",
        )

    def test_a_module_that_cannot_load(self):
        def remove(directory, name):
            os.remove(os.path.join(directory, name))

        def cut_short(directory, name):
            path = os.path.join(directory, name)
            with open(path, "r+b") as file:
                file.truncate(os.path.getsize(path) // 2)

        def corrupt(directory, name):
            path = os.path.join(directory, name)
            with open(path, "r+b") as file:
                file.seek(0)
                file.write(b"\0not a module\0")

        def corrupt_inside(directory, name):
            # The module embedded in the script: its header spoilt, its length kept.
            path = pathlib.Path(directory, name)
            text = path.read_text()
            header = "base64,AGFzbQEAAAA"  # "\0asm", version 1
            self.assertIn(header, text, "no WebAssembly module embedded in axes.js")
            path.write_text(text.replace(header, "base64,AAAAAAAAAAA"))

        cases = [
            ("axes.js missing", remove, "axes.js"),
            ("axes.js cut short", cut_short, "axes.js"),
            ("axes.wasm missing", remove, "axes.wasm"),
            ("axes.wasm cut short", cut_short, "axes.wasm"),
            ("axes.wasm corrupt", corrupt, "axes.wasm"),
            ("the module in axes.js corrupt", corrupt_inside, "axes.js"),
        ]
        separate = os.path.exists(os.path.join(self.ui, "axes.wasm"))
        for case, change, name in cases:
            with self.subTest(case):
                if name == "axes.wasm" and not separate:
                    self.skipTest("the module is inside axes.js")
                if change is corrupt_inside and separate:
                    self.skipTest("the module is in axes.wasm")
                directory = self.copy_of_ui()
                change(directory, name)
                server = StaticServer(directory)
                self.addCleanup(server.stop)
                page = self.open(url=server.url("axes.html"))
                self.assert_says_why(page)

    def test_without_webassembly(self):
        # Without its JIT V8 has no WebAssembly.
        browser = Browser(["--js-flags=--jitless"])
        self.addCleanup(browser.quit)
        page = AxesPage(browser, self.server.url("axes.html"))
        self.assertFalse(browser.script("return typeof WebAssembly === 'object'"))
        self.assert_says_why(page)
        self.assertRegex(page.status(), "(?i)webassembly|wasm", "the line does not say why")


if __name__ == "__main__":
    unittest.main()
