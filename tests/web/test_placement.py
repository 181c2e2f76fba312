"""The window's place in viewports of several sizes: at its stored place where
the whole frame fits, else moved the least that brings it into view; its
parts where the form's description puts them; and a page that does not
scroll."""

import unittest

import picture
from facts import BUTTONS, CLIENT_OFFSET, CLIENT_SIZE, DRAW, FRAME_AT, FRAME_SIZE, IMAGE
from page import WebTestCase


class Placement(WebTestCase):
    def test_the_whole_frame_is_in_view_moved_the_least(self):
        # Viewport, device pixel ratio, and where the frame's top-left belongs.
        cases = [
            ((1920, 1080), 1, FRAME_AT),
            ((1521, 561), 1, FRAME_AT),  # just fits
            ((1520, 560), 1, (857, 116)),
            ((1024, 768), 1, (361, 117)),
            ((800, 600), 1, (137, 117)),
            ((960, 540), 2, (297, 96)),  # a 1920 x 1080 screen at 200 %
        ]
        for viewport, ratio, frame in cases:
            with self.subTest(viewport=viewport, ratio=ratio):
                page = self.open(viewport, ratio)
                self.assertEqual(page.frame_at(), frame)  # the rule, as the test reads it
                self.assertEqual(page.rect(page.find(".form")), (*frame, *FRAME_SIZE))
                client = (frame[0] + CLIENT_OFFSET[0], frame[1] + CLIENT_OFFSET[1])
                self.assertEqual(page.rect(page.find(".form .client")), (*client, *CLIENT_SIZE))
                self.assertEqual(
                    page.rect(page.find(".form .client canvas")),
                    (client[0] + IMAGE[0], client[1] + IMAGE[1], IMAGE[2], IMAGE[3]),
                )
                for caption, (x, y, width, height) in BUTTONS.items():
                    button = page.button(caption)
                    self.assertEqual(
                        page.rect(button), (client[0] + x, client[1] + y, width, height), caption
                    )
                    # The caption's text, in the engine's font, inside the button's border.
                    text, inside = page.browser.script(
                        "const b = arguments[0], range = document.createRange();"
                        "range.selectNodeContents(b);"
                        "const t = range.getBoundingClientRect(), r = b.getBoundingClientRect();"
                        "return [[t.left, t.top, t.right, t.bottom],"
                        " [r.left + b.clientLeft, r.top + b.clientTop,"
                        "  r.left + b.clientLeft + b.clientWidth, r.top + b.clientTop + b.clientHeight]];",
                        button,
                    )
                    self.assertTrue(
                        inside[0] <= text[0] and inside[1] <= text[1]
                        and text[2] <= inside[2] and text[3] <= inside[3],
                        f"{caption!r} spans {text}, beyond the button's inside {inside}",
                    )
                self.assertEqual(
                    page.browser.script(
                        "const page = document.scrollingElement;"
                        "scrollTo(50, 50);"
                        "return [page.scrollWidth - innerWidth, page.scrollHeight - innerHeight,"
                        " scrollX, scrollY];"
                    ),
                    [0, 0, 0, 0],
                    "the page is larger than the viewport or scrolls",
                )
                # A click where the draw button belongs draws where the image belongs.
                page.click(DRAW)
                shot = page.wait_for_picture()
                self.assertIsNone(picture.fault(shot, page.font_colour(), ratio))


if __name__ == "__main__":
    unittest.main()
