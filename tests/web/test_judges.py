"""The page as outside judges see it: axe-core's WCAG 2.2 AA and best-practice
rules in the engine, light and dark, before and after the click."""

import os
import unittest

from browser import NODE_MODULES
from facts import DRAW, TITLE
from page import WebTestCase

AXE = os.path.join(NODE_MODULES, "axe-core", "axe.min.js")
TAGS = ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa", "wcag22aa", "best-practice"]

SCHEMES = {
    "light": [("prefers-color-scheme", "light")],
    "dark": [("prefers-color-scheme", "dark")],
}

# Each violation as a line: the rule, then each element and why.
RUN = """
return axe.run(document, {runOnly: {type: "tag", values: arguments[0]}}).then((result) =>
  result.violations.map((v) => v.id + ": " + v.nodes.map((n) =>
    n.target.join(" ") + " (" + n.failureSummary.replace(/\\s+/g, " ") + ")").join("; ")));
"""


class Judges(WebTestCase):
    @classmethod
    def setUpClass(cls):
        if not os.path.isfile(AXE):
            raise AssertionError(f"no {AXE}: install the tests' packages (bash tools/build-web.sh)")
        with open(AXE, encoding="utf-8") as f:
            cls.axe = f.read()
        super().setUpClass()

    def violations(self, page):
        # Put in as the test's own script, which the page's policy lets through.
        return page.browser.script(self.axe + RUN, TAGS)

    def test_axe_finds_no_violation(self):
        for scheme, media in SCHEMES.items():
            with self.subTest(scheme):
                page = self.open(media=media)
                page.wait_for_tab(TITLE)
                self.assertEqual(self.violations(page), [], "before the click")
                page.click(DRAW)
                page.wait_for_picture()
                self.assertEqual(self.violations(page), [], "after the click")


if __name__ == "__main__":
    unittest.main()
