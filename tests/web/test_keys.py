"""The window by keyboard: where the focus starts, how Tab and Shift+Tab move
it, and what Enter and Space do to the focused button."""

import unittest

import picture
from facts import DRAW, ENDED, EXIT
from page import WebTestCase


class Focus(WebTestCase):
    def test_starts_on_the_exit_button(self):
        page = self.open()
        self.assertEqual(page.focused(), EXIT)

    def test_tab_and_shift_tab_cycle_between_the_buttons(self):
        # Each step: Shift held or not, and where the focus must be after it.
        cases = {
            "Tab": [(False, DRAW), (False, EXIT), (False, DRAW), (False, EXIT)],
            "Shift+Tab": [(True, DRAW), (True, EXIT), (True, DRAW), (True, EXIT)],
            "Tab, then back": [(False, DRAW), (True, EXIT), (True, DRAW), (False, EXIT)],
        }
        for name, steps in cases.items():
            with self.subTest(name):
                page = self.open()
                for number, (shift, expected) in enumerate(steps, 1):
                    page.keys("Tab", shift=shift)
                    self.assertEqual(
                        page.focused(),
                        expected,
                        f"after key {number} the focus left the two buttons or went the "
                        "wrong way",
                    )


class Pressing(WebTestCase):
    def test_enter_and_space_press_the_focused_button(self):
        # The keys typed after the start, and whether they end the program
        # (pressing the exit button) or draw (pressing the draw button).
        cases = [
            ("Enter at the start", ["Enter"], "ended"),
            ("keypad Enter at the start", ["NumpadEnter"], "ended"),
            ("Space at the start", ["Space"], "ended"),
            ("Tab, Enter", ["Tab", "Enter"], "drew"),
            ("Tab, Space", ["Tab", "Space"], "drew"),
            ("Tab, Tab, Enter", ["Tab", "Tab", "Enter"], "ended"),
        ]
        for name, keys, outcome in cases:
            with self.subTest(name):
                page = self.open()
                page.keys(*keys)
                self.assertEqual(page.wait_for_outcome(f"after {name}"), outcome)
                if outcome == "ended":
                    self.assertEqual(page.status(), ENDED)
                    self.assertFalse(page.window_shown())
                    continue
                self.assertIsNone(picture.fault(page.wait_for_picture(), page.font_colour()))
                self.assertIsNone(page.status(), "the program ended on a draw")
                self.assertEqual(page.focused(), DRAW)
                # Still running: the exit button, reached by key, ends it.
                page.keys("Tab")
                self.assertEqual(page.focused(), EXIT)
                page.keys("Enter")
                self.assertEqual(page.wait_for_status("after Tab, Enter"), ENDED)


if __name__ == "__main__":
    unittest.main()
