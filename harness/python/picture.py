"""What the draw request must show on the 257 x 185 image area, checked
against the facts of the picture: a white raster, the three axes in pure red
from the quarter point to their ends, and at each end a label in the font's
colour on white. Each check gives the first fault found, in words, or None."""

import math
from fractions import Fraction

from colours import RED, WHITE, contrast, is_blend_of_white_and, is_ink, name, LEGIBLE_CONTRAST
from facts import ENDS, IMAGE, ORIGIN

WIDTH, HEIGHT = IMAGE[2:]
# Room for a label's cell in the form's 11 px font, in image pixels: the
# letter is drawn somewhere in it, and nothing else is.
LABEL_ROOM = (16, 20)


def raster_size(ratio):
    """The raster's size in device pixels at a device pixel ratio."""
    return round(WIDTH * ratio), round(HEIGHT * ratio)


def line_pixels(start, end):
    """The pixels of a 1-pixel line as the Linux program draws it (Qt's aliased
    line): one pixel per column or row of the longer direction, both ends
    included, the one the line crosses at that pixel's centre, taking the
    lower one where it crosses on a pixel border."""
    (x0, y0), (x1, y1) = start, end
    dx, dy = x1 - x0, y1 - y0
    if abs(dx) >= abs(dy):
        step = 1 if dx >= 0 else -1
        return {
            (x, math.ceil(y0 + Fraction(dy, dx) * (Fraction(2 * x + 1, 2) - x0)) - 1)
            for x in range(x0, x1 + step, step)
        }
    step = 1 if dy >= 0 else -1
    return {
        (math.ceil(x0 + Fraction(dx, dy) * (Fraction(2 * y + 1, 2) - y0)) - 1, y)
        for y in range(y0, y1 + step, step)
    }


def label_room(label, ratio=1):
    """The label's room in device pixels: left, top, right, bottom (exclusive)."""
    x, y = ENDS[label]
    return (
        math.floor(x * ratio),
        math.floor(y * ratio),
        math.ceil((x + LABEL_ROOM[0]) * ratio),
        math.ceil((y + LABEL_ROOM[1]) * ratio),
    )


def in_label_room(x, y, ratio=1):
    for label in ENDS:
        left, top, right, bottom = label_room(label, ratio)
        if left <= x < right and top <= y < bottom:
            return True
    return False


# The red pixels at 1:1: the three lines, less what each label covers (the
# cells start at the lines' ends, so each hides its line's last pixel).
RED_PIXELS = frozenset(
    p for end in ENDS.values() for p in line_pixels(ORIGIN, end) if not in_label_room(*p)
)


def at(x, y):
    return f"({x}, {y})"


def wrong_size(pixels, ratio=1):
    width, height = raster_size(ratio)
    if (pixels.width, pixels.height) != (width, height):
        return f"the raster read is {pixels.width} x {pixels.height}, not {width} x {height}"
    return None


def stray_colour(pixels, ratio=1):
    """Neither white nor pure red outside the labels: a soft or blurred line,
    or something that does not belong."""
    for y in range(pixels.height):
        for x in range(pixels.width):
            colour = pixels.pixel(x, y)
            if colour not in (WHITE, RED) and not in_label_room(x, y, ratio):
                return f"outside the labels {at(x, y)} is {name(colour)}, neither white nor red"
    return None


def red_not_as_drawn_on_linux(pixels):
    """At 1:1 the red pixels are exactly those the Linux program draws."""
    red = {
        (x, y)
        for y in range(pixels.height)
        for x in range(pixels.width)
        if pixels.pixel(x, y) == RED
    }
    missing, extra = sorted(RED_PIXELS - red), sorted(red - RED_PIXELS)
    if not missing and not extra:
        return None
    words = []
    if missing:
        words.append(f"{len(missing)} line pixels are not red, the first {at(*missing[0])}")
    if extra:
        words.append(f"{len(extra)} red pixels lie off the lines, the first {at(*extra[0])}")
    return "; ".join(words)


def _distance_to_segment(px, py, a, b):
    ax, ay = a
    bx, by = b
    abx, aby = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * abx + (py - ay) * aby) / (abx * abx + aby * aby)))
    return math.hypot(px - (ax + t * abx), py - (ay + t * aby))


def scaled_line_fault(pixels, ratio):
    """At a device pixel ratio above 1 every axis is a sharp red line one
    image pixel wide, drawn at the device's resolution: each red pixel lies on
    an axis, and across each axis, column by column (row by row where it is
    steep), there is one run of red as wide as the ratio makes one pixel, up
    to the pixel more that a slanted line's steps take."""
    ends = [(ORIGIN, end, label) for label, end in ENDS.items()]
    origin = (ORIGIN[0] * ratio, ORIGIN[1] * ratio)
    # A pixel's centre lies within half a line width of the line, plus half an
    # image pixel for where a 1:1 line sits, plus half a device pixel's diagonal.
    reach = ratio / 2 + ratio / 2 + math.sqrt(0.5)
    for y in range(pixels.height):
        for x in range(pixels.width):
            if pixels.pixel(x, y) != RED:
                continue
            centre = (x + 0.5, y + 0.5)
            if not any(
                _distance_to_segment(*centre, origin, (end[0] * ratio, end[1] * ratio)) <= reach
                for _, end, _ in ends
            ):
                return f"red at {at(x, y)} lies on no axis"
    for _, end, label in ends:
        dx, dy = end[0] - ORIGIN[0], end[1] - ORIGIN[1]
        steep = abs(dy) > abs(dx)
        slant = math.hypot(dx, dy) / max(abs(dx), abs(dy))
        widest = math.ceil(ratio * slant) + (0 if ratio == int(ratio) else 1)
        narrowest = math.floor(ratio)
        others = [other for _, other, name in ends if name != label]
        # Up to the label, and where no other axis comes near.
        first = math.ceil(ORIGIN[1 if steep else 0] * ratio)
        last = math.floor((end[1 if steep else 0] - 1) * ratio)
        for major in range(first, last):
            t = (major + 0.5 - origin[1 if steep else 0]) / ((dy if steep else dx) * ratio)
            across = (ORIGIN[0 if steep else 1] + t * (dx if steep else dy)) * ratio
            point = (across, major + 0.5) if steep else (major + 0.5, across)
            scaled = [(other[0] * ratio, other[1] * ratio) for other in others]
            if any(_distance_to_segment(*point, origin, o) < 4 * ratio for o in scaled):
                continue
            spread = 1.5 * ratio + 1
            window = range(math.floor(across - spread), math.ceil(across + spread) + 1)
            runs = []
            for minor in window:
                x, y = (minor, major) if steep else (major, minor)
                if not pixels.contains(x, y) or pixels.pixel(x, y) != RED:
                    continue
                if runs and runs[-1][1] == minor - 1:
                    runs[-1][1] = minor
                else:
                    runs.append([minor, minor])
            where = f"{'row' if steep else 'column'} {major}"
            if not runs:
                return f"axis {label} has a gap at {where}"
            if len(runs) > 1:
                return f"axis {label} is broken in two across {where}"
            width = runs[0][1] - runs[0][0] + 1
            if not narrowest <= width <= widest:
                return (
                    f"axis {label} is {width} device pixels across at {where}, "
                    f"not {narrowest} to {widest}"
                )
    return None


def label_fault(pixels, font_colour, ratio=1):
    """Each label is drawn in its room on white: in the font's colour where
    that reads on white, else in a colour that does, antialiased (blends of
    white and that ink, no coloured fringes), with some pixels of full ink and
    no red."""
    for label in ENDS:
        left, top, right, bottom = label_room(label, ratio)
        room = [
            pixels.pixel(x, y)
            for y in range(top, bottom)
            for x in range(left, right)
            if pixels.contains(x, y)
        ]
        if contrast(font_colour, WHITE) >= LEGIBLE_CONTRAST:
            ink = font_colour
        else:
            ink = max(room, key=lambda colour: contrast(colour, WHITE))
            if contrast(ink, WHITE) < LEGIBLE_CONTRAST:
                return (
                    f"label {label} cannot be read: its darkest pixel {name(ink)} has a "
                    f"contrast of {contrast(ink, WHITE):.2f} on white"
                )
        for colour in room:
            if not is_blend_of_white_and(ink, colour):
                return (
                    f"label {label}: {name(colour)} in its room is not white, "
                    f"the ink {name(ink)} or a blend of them"
                )
        inked = sum(is_ink(ink, colour) for colour in room)
        if inked < 4 * ratio * ratio:
            return f"label {label}: only {inked} pixels in {name(ink)} in its room"
    return None


def stretched_label(pixels, ratio):
    """Labels drawn at 1:1 and stretched come in blocks of ratio x ratio equal
    pixels; drawn at the device's resolution they do not."""
    for label in ENDS:
        left, top, right, bottom = label_room(label, ratio)
        blocky = all(
            pixels.pixel(x, y) == pixels.pixel(x - x % ratio, y - y % ratio)
            for y in range(top, bottom)
            for x in range(left, right)
        )
        if blocky:
            return f"label {label} is made of {ratio} x {ratio} blocks: stretched, not sharp"
    return None


def fault(pixels, font_colour, ratio=1):
    """The first fault of any kind at this ratio."""
    checks = [lambda: wrong_size(pixels, ratio), lambda: stray_colour(pixels, ratio)]
    if ratio == 1:
        checks.append(lambda: red_not_as_drawn_on_linux(pixels))
    else:
        checks.append(lambda: scaled_line_fault(pixels, ratio))
    checks.append(lambda: label_fault(pixels, font_colour, ratio))
    if ratio > 1 and ratio == int(ratio):
        checks.append(lambda: stretched_label(pixels, int(ratio)))
    for check in checks:
        found = check()
        if found:
            return found
    return None


def is_dark(p):
    return p[0] < 0x60 and p[1] < 0x60 and p[2] < 0x60


def _reddish(p):
    return p[0] > 0xC0 and p[1] < 0x40 and p[2] < 0x40


def count(pixels, left, top, width, height, test):
    """How many pixels of the area pass test."""
    return sum(test(pixels.pixel(x, y))
               for y in range(top, top + height) for x in range(left, left + width))


# A point well off the lines and the labels, between the x and the z axis.
_BETWEEN_LINES = (150, 62)


def seen_at_a_glance(pixels):
    """Whether the picture is there at 1:1, looked at quickly, as a benchmark
    does frame by frame: red at the origin and halfway along each axis (give
    or take a pixel), dark pixels in each label's cell, white between the
    lines. The faults are for fault() to find."""
    if pixels.pixel(*_BETWEEN_LINES) != WHITE:
        return False
    halfway = [((ORIGIN[0] + x) // 2, (ORIGIN[1] + y) // 2) for x, y in ENDS.values()]
    for x, y in [ORIGIN, *halfway]:
        if not count(pixels, x - 1, y - 1, 3, 3, _reddish):
            return False
    return all(count(pixels, x, y, 8, 13, is_dark) >= 3 for x, y in ENDS.values())
