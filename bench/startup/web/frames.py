"""What a frame of the page shows, read from its pixels (one device pixel a
CSS pixel): the window Form1 at its stored place, and the axes in its image
area; the places are the window's facts (harness/python/facts.py)."""

import on_harness  # noqa: F401
import picture
from browser import Part
from facts import BUTTONS, CLIENT_OFFSET, DRAW, EXIT, FRAME_AT, FRAME_SIZE, IMAGE

FRAME = (*FRAME_AT, *FRAME_SIZE)
CLIENT = (FRAME_AT[0] + CLIENT_OFFSET[0], FRAME_AT[1] + CLIENT_OFFSET[1])
DRAW_BUTTON, EXIT_BUTTON = BUTTONS[DRAW], BUTTONS[EXIT]


def centre(button):
    x, y, width, height = button
    return CLIENT[0] + x + width / 2, CLIENT[1] + y + height / 2


class WindowCheck:
    """The window as first shown: the caption bar in a colour of its own (not
    the page's, not the form's) with its title in another, the form's colour
    beside the buttons and all over the image area (drawn on by nobody yet),
    dark caption pixels in both buttons."""

    def __init__(self, face):
        self.face = face

    def __call__(self, pixels):
        left, top, width, _ = FRAME
        bar = pixels.pixel(left + width - 4 - 30, top + 4 + 9)
        if bar in (self.face, pixels.pixel(left - 8, top + 13)):
            return False
        if picture.count(pixels, left + 6, top + 6, 40, 11, lambda p: p != bar) < 8:
            return False
        cx, cy = CLIENT
        ix, iy, iw, ih = IMAGE
        points = [(DRAW_BUTTON[0] - 8, DRAW_BUTTON[1] + 12),  # beside the buttons
                  (ix - 3, iy - 3), (ix + iw + 2, iy + ih + 2),  # around the image area
                  (ix, iy), (ix + iw - 1, iy), (ix + iw // 2, iy + ih // 2),  # in it
                  (ix, iy + ih - 1), (ix + iw - 1, iy + ih - 1)]
        if any(pixels.pixel(cx + x, cy + y) != self.face for x, y in points):
            return False
        for x, y, w, h in (DRAW_BUTTON, EXIT_BUTTON):
            if picture.count(pixels, cx + x + 6, cy + y + 6, w - 12, h - 12, picture.is_dark) < 8:
                return False
        return True


def picture_shown(pixels):
    """The picture in the image area, at a glance (picture.py)."""
    return picture.seen_at_a_glance(Part(pixels, CLIENT[0] + IMAGE[0], CLIENT[1] + IMAGE[1],
                                         *IMAGE[2:]))
