"""The picture checks themselves, without a browser: each fault the browser
tests guard against, planted in a raster made here, is found."""

import unittest

import picture
from colours import RED, WHITE

BLACK = (0, 0, 0)


class Raster:
    """A raster in device pixels, white with what is painted on it."""

    def __init__(self, ratio=1):
        self.width, self.height = picture.raster_size(ratio)
        self.painted = {}

    def pixel(self, x, y):
        return self.painted.get((x, y), WHITE)

    def contains(self, x, y):
        return 0 <= x < self.width and 0 <= y < self.height


def drawn(ratio=1, red=None, shift=(0, 0), ink=BLACK, thickness=None):
    """The picture with each image pixel of its lines a block of ratio device
    pixels square (thickness high), moved by shift device pixels, and a blot
    of ink as each label."""
    raster = Raster(ratio)
    for x, y in picture.RED_PIXELS if red is None else red:
        for dy in range(thickness or ratio):
            for dx in range(ratio):
                raster.painted[(x * ratio + dx + shift[0], y * ratio + dy + shift[1])] = RED
    for label in picture.ENDS:
        left, top, _, _ = picture.label_room(label, ratio)
        for row in range(5 * ratio):
            for column in (row // 2, row // 2 + 1):
                raster.painted[(left + 1 + column, top + 2 + row)] = ink
    return raster


class Checks(unittest.TestCase):
    def test_the_picture_as_drawn_passes(self):
        for ratio in (1, 2):
            with self.subTest(ratio=ratio):
                self.assertIsNone(picture.fault(drawn(ratio), BLACK, ratio))

    def test_planted_faults_are_found(self):
        one_lower = {(x, y + 1) for x, y in picture.RED_PIXELS}
        missing_one = set(picture.RED_PIXELS) - {min(picture.RED_PIXELS)}

        def blurred(raster):
            reds = [p for p, colour in raster.painted.items() if colour == RED]
            raster.painted.update({(x + 1, y): (255, 128, 128) for x, y in reds})
            return raster

        def hairline(ratio):
            raster = drawn(ratio)
            raster.painted = {
                (x, y): c for (x, y), c in raster.painted.items() if c != RED or x % 2 == y % 2
            }
            return raster

        cases = [
            ("a line one pixel lower", drawn(red=one_lower), 1, "not red"),
            ("a line pixel missing", drawn(red=missing_one), 1, "not red"),
            ("the raster one pixel off", drawn(shift=(1, 0)), 1, "off the lines"),
            ("soft lines", blurred(drawn()), 1, "neither white nor red"),
            ("blue labels", drawn(ink=(0, 0, 255)), 1, "is not white, the ink"),
            ("faint labels", drawn(ink=(160, 160, 160)), 1, "only 0 pixels"),
            ("red labels", drawn(ink=RED), 1, "off the lines"),
            ("soft lines at ratio 2", blurred(drawn(2)), 2, "neither white nor red"),
            ("lines one device pixel wide", hairline(2), 2, "across"),
            ("lines three device pixels wide", drawn(2, thickness=3), 2, "across"),
            ("the raster one image pixel off at ratio 2", drawn(2, shift=(2, 2)), 2, "no axis"),
        ]
        for name, raster, ratio, words in cases:
            with self.subTest(name):
                found = picture.fault(raster, BLACK, ratio)
                self.assertIsNotNone(found)
                self.assertIn(words, found)


if __name__ == "__main__":
    unittest.main()
