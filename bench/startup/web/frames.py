"""What a frame of the page shows, read from its pixels (one device pixel a
CSS pixel): the window Form1 at its place, and the axes in its image area.
The same facts the X harness looks for (ScreenChecks.cpp), on the page's
window: frame at (858, 117), a 4-pixel border and a 19-pixel caption bar."""

FRAME = (858, 117, 663, 444)
CLIENT = (FRAME[0] + 4, FRAME[1] + 4 + 19)
IMAGE = (128, 40, 257, 185)  # in the client area
DRAW_BUTTON = (248, 360, 75, 25)
EXIT_BUTTON = (328, 360, 75, 25)


def centre(button):
    x, y, width, height = button
    return CLIENT[0] + x + width / 2, CLIENT[1] + y + height / 2


def _dark(p):
    return p[0] < 0x60 and p[1] < 0x60 and p[2] < 0x60


def _red(p):
    return p[0] > 0xC0 and p[1] < 0x40 and p[2] < 0x40


def _count(pixels, left, top, width, height, test):
    return sum(test(pixels[x, y])
               for y in range(top, top + height) for x in range(left, left + width))


class WindowCheck:
    """The window as first shown: the caption bar in a colour of its own (not
    the page's, not the form's) with its title in another, the form's colour
    beside the buttons and all over the image area (drawn on by nobody yet),
    dark caption pixels in both buttons."""

    def __init__(self, face):
        self.face = face

    def __call__(self, pixels):
        left, top, width, _ = FRAME
        bar = pixels[left + width - 4 - 30, top + 4 + 9]
        if bar in (self.face, pixels[left - 8, top + 13]):
            return False
        if _count(pixels, left + 6, top + 6, 40, 11, lambda p: p != bar) < 8:
            return False
        cx, cy = CLIENT
        ix, iy, iw, ih = IMAGE
        points = [(DRAW_BUTTON[0] - 8, DRAW_BUTTON[1] + 12),  # beside the buttons
                  (ix - 3, iy - 3), (ix + iw + 2, iy + ih + 2),  # around the image area
                  (ix, iy), (ix + iw - 1, iy), (ix + iw // 2, iy + ih // 2),  # in it
                  (ix, iy + ih - 1), (ix + iw - 1, iy + ih - 1)]
        if any(pixels[cx + x, cy + y] != self.face for x, y in points):
            return False
        for x, y, w, h in (DRAW_BUTTON, EXIT_BUTTON):
            if _count(pixels, cx + x + 6, cy + y + 6, w - 12, h - 12, _dark) < 8:
                return False
        return True


def picture_shown(pixels):
    """Red at the lines' origin and where each passes at its middle, dark
    pixels in each label's cell, white between the lines."""
    ox, oy = CLIENT[0] + IMAGE[0], CLIENT[1] + IMAGE[1]
    if pixels[ox + 150, oy + 62] != (255, 255, 255):
        return False
    for x, y in ((64, 46), (128, 69), (96, 92), (96, 69)):
        if not _count(pixels, ox + x - 1, oy + y - 1, 3, 3, _red):
            return False
    for x, y in ((192, 92), (128, 138), (128, 92)):
        if _count(pixels, ox + x, oy + y, 8, 13, _dark) < 3:
            return False
    return True
