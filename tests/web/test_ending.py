"""Both ways of closing the window end the program, and the page says so in
place of the window; and the window keeps its inside while the browser's
window is resized."""

import unittest

from facts import DRAW, ENDED, EXIT, FRAME_SIZE
from page import WebTestCase, frame_place


class Ending(WebTestCase):
    def test_the_exit_button_and_the_close_box_end_the_program(self):
        def close_box(page):
            x, y, width, height = page.rect(page.close_box())
            page.click_at(x + width / 2, y + height / 2)

        cases = {
            "exit button": lambda page: page.click(EXIT),
            "close box": close_box,
            "exit button after drawing": lambda page: (
                page.click(DRAW),
                page.wait_for_picture(),
                page.click(EXIT),
            ),
        }
        for name, act in cases.items():
            with self.subTest(name):
                page = self.open()
                act(page)
                self.assertEqual(page.wait_for_status(f"after the {name}"), ENDED)
                self.assertEqual(page.find("#status").attribute("role"), "status")
                self.assertFalse(page.window_shown(), "the window is still shown")
                # One line where the window was, in the viewport.
                x, y, width, height = page.rect(page.find("#status"))
                line = page.browser.script(
                    "return parseFloat(getComputedStyle(arguments[0]).lineHeight) || 0",
                    page.find("#status"),
                )
                self.assertLess(height, 2 * max(line, 11), "more than one line")
                self.assertTrue(
                    0 <= x and 0 <= y and x + width <= page.viewport[0] and y <= page.viewport[1]
                )
                frame = frame_place(page.viewport)
                self.assertTrue(
                    frame[0] <= x < frame[0] + FRAME_SIZE[0] and frame[1] <= y < frame[1] + 20,
                    f"the line is at ({x}, {y}), not at the top of the window's place {frame}",
                )
                self.assertEqual(page.browser.noise(), [], "the console")


class Resizing(WebTestCase):
    def test_nothing_inside_the_window_moves(self):
        page = self.open()
        page.click(DRAW)
        page.wait_for_picture()
        parts = ".form, .form .caption, .form .close, .form .client, .form canvas, .form button"

        def layout():
            """The window's picture and every part's place in it."""
            form = page.find(".form")
            fx, fy, _, _ = page.rect(form)
            places = [
                (x - fx, y - fy, width, height)
                for x, y, width, height in (page.rect(part) for part in page.finds(parts))
            ]
            shot = page.browser.screenshot(fx, fy, *FRAME_SIZE)
            pixels = [shot.pixel(x, y) for y in range(shot.height) for x in range(shot.width)]
            return places, pixels

        before_places, before_pixels = layout()
        for viewport in [(1600, 900), (2560, 1440), (1521, 561), (1920, 1080)]:
            with self.subTest(viewport=viewport):
                page.browser.emulate(*viewport)
                page.browser.wait_until(
                    lambda: page.browser.script("return [innerWidth, innerHeight]")
                    == list(viewport),
                    "the viewport did not take its new size",
                )
                places, pixels = layout()
                self.assertEqual(places, before_places)
                if page.browser.redraws_controls_on_resize:
                    self.skipTest(
                        f"{page.browser.name} draws GTK's buttons anew after a resize, "
                        "in its own time: their pixels are not comparable"
                    )
                differing = [i for i in range(len(pixels)) if pixels[i] != before_pixels[i]]
                self.assertEqual(
                    differing[:1],
                    [],
                    f"{len(differing)} pixels of the window changed, the first at "
                    f"{divmod(differing[0], FRAME_SIZE[0])[::-1] if differing else None}",
                )


if __name__ == "__main__":
    unittest.main()
