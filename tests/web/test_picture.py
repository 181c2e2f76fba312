"""The image area as the screen shows it, read back from screenshots: the
form's colour before the first draw, then the picture, at its place, exactly
as the Linux program draws it at 1:1 and sharp at higher device pixel ratios."""

import unittest

import picture
from browser import Part
from colours import name
from facts import DRAW, IMAGE
from page import WebTestCase


def ring(shot, margin):
    """The pixels of the margin around the image area in a shot of it."""
    return [
        (x, y)
        for y in range(shot.height)
        for x in range(shot.width)
        if not (margin <= x < shot.width - margin and margin <= y < shot.height - margin)
    ]


def inner(shot, margin):
    """The part of a shot inside its margin, in device pixels."""
    return Part(shot, margin, margin, shot.width - 2 * margin, shot.height - 2 * margin)


class Raster:
    """The raster's device pixels within a screenshot of the viewport, less
    the pixels along its edges, which may meet the form's colour."""

    def __init__(self, screen, origin, size):
        self._screen, self._origin = screen, origin
        self.width, self.height = size

    def pixel(self, x, y):
        if x in (0, self.width - 1) or y in (0, self.height - 1):
            return picture.WHITE
        return self._screen.pixel(x + self._origin[0], y + self._origin[1])


class Picture(WebTestCase):
    def test_before_the_first_draw_the_form_shows_through(self):
        for ratio in (1, 2):
            with self.subTest(ratio=ratio):
                page = self.open(ratio=ratio)
                face = page.face_colour()
                shot = page.image_shot(margin=2)
                for y in range(shot.height):
                    for x in range(shot.width):
                        self.assertEqual(
                            shot.pixel(x, y),
                            face,
                            f"at ({x}, {y}) of the image area and the 2 pixels round it: "
                            f"{name(shot.pixel(x, y))}, not the form's {name(face)}",
                        )

    def test_drawing_shows_the_picture_at_its_place_the_same_each_time(self):
        for ratio in (1, 2):
            with self.subTest(ratio=ratio):
                page = self.open(ratio=ratio)
                face = page.face_colour()
                page.click(DRAW)
                page.wait_for_picture()
                # One pixel round the image area: the raster covers it exactly.
                first = page.image_shot(margin=1)
                for x, y in ring(first, round(ratio)):
                    self.assertEqual(
                        first.pixel(x, y),
                        face,
                        f"just outside the image area, ({x}, {y}) is {name(first.pixel(x, y))}, "
                        f"not the form's {name(face)}: the raster is not at {IMAGE[:2]}",
                    )
                self.assertIsNone(
                    picture.fault(inner(first, round(ratio)), page.font_colour(), ratio)
                )
                for press in (2, 3):
                    page.click(DRAW)
                    again = page.image_shot(margin=1)
                    differing = [
                        (x, y)
                        for y in range(first.height)
                        for x in range(first.width)
                        if again.pixel(x, y) != first.pixel(x, y)
                    ]
                    self.assertEqual(differing[:1], [], f"draw {press} changed the picture")

    def test_lines_stay_sharp_between_whole_ratios(self):
        # At 125 % the image area's place, 990 CSS pixels from the left, is
        # 1237.5 device pixels: unless the raster is put on the device's grid
        # the browser resamples it and every line's edge comes out pink. The
        # whole viewport is read, so that the screenshot itself is not
        # resampled, and the raster is found where it is shown.
        for ratio in (1.25, 1.5):
            with self.subTest(ratio=ratio):
                page = self.open(ratio=ratio)
                page.click(DRAW)
                page.wait_for_picture()
                left, top, _, _ = page.rect(page.find(".form .client canvas"))
                screen = page.browser.screenshot(0, 0, *page.viewport)
                origin = (round(left * ratio), round(top * ratio))
                raster = Raster(screen, origin, picture.raster_size(ratio))
                self.assertIsNone(picture.stray_colour(raster, ratio))

    def test_raster_has_the_device_resolution(self):
        for ratio in (1, 1.25, 1.5, 2):
            with self.subTest(ratio=ratio):
                page = self.open(ratio=ratio)
                page.click(DRAW)
                page.wait_for_picture()
                canvas = page.find(".form .client canvas")
                raster = page.browser.script(
                    "return [arguments[0].width, arguments[0].height]", canvas
                )
                expected = [IMAGE[2] * ratio, IMAGE[3] * ratio]
                self.assertTrue(
                    all(abs(raster[i] - expected[i]) < 1 for i in (0, 1)),
                    f"raster {raster[0]} x {raster[1]}, not the image area's "
                    f"{IMAGE[2]} x {IMAGE[3]} CSS pixels at ratio {ratio}",
                )
                self.assertEqual(page.rect(canvas)[2:], (IMAGE[2], IMAGE[3]))


if __name__ == "__main__":
    unittest.main()
