"""Colours as the tests compare them: (r, g, b) tuples, CSS colour strings
read back from the browser, and WCAG 2 contrast."""

import re

WHITE = (255, 255, 255)
RED = (255, 0, 0)

# The contrast text needs to be read (WCAG's level AA for body text); the
# program keeps its labels at least this far from the white image area.
LEGIBLE_CONTRAST = 4.5
# Below this a colour is dark.
DARK_LUMINANCE = 0.2


def parse_css(text):
    """(r, g, b) of a computed CSS colour such as 'rgb(240, 240, 240)'."""
    match = re.fullmatch(r"rgba?\((\d+), (\d+), (\d+)(?:, ([\d.]+))?\)", text.strip())
    if not match:
        raise ValueError(f"not an rgb() colour: {text!r}")
    return tuple(int(match.group(i)) for i in (1, 2, 3))


def name(colour):
    return "#%02x%02x%02x" % colour


def luminance(colour):
    def linear(channel):
        c = channel / 255
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4

    r, g, b = (linear(c) for c in colour)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    first, second = luminance(a), luminance(b)
    return (max(first, second) + 0.05) / (min(first, second) + 0.05)


def _towards(ink, pixel):
    """How far pixel has gone from white towards ink in each channel that
    tells (where ink is far enough from white), or None if some channel
    lies outside white..ink."""
    tolerance = 8  # rounding of antialiased edges
    fractions = []
    for ink_channel, channel in zip(ink, pixel):
        to_ink, to_pixel = 255 - ink_channel, 255 - channel
        if to_pixel > to_ink + tolerance or to_pixel < -tolerance:
            return None
        if to_ink >= 32:
            fractions.append(to_pixel / to_ink)
    return fractions


def is_blend_of_white_and(ink, pixel):
    """Whether pixel mixes white and ink as antialiased text does: every
    channel in the same proportion, not a coloured fringe."""
    fractions = _towards(ink, pixel)
    return fractions is not None and (not fractions or max(fractions) - min(fractions) <= 0.2)


def is_ink(ink, pixel):
    """Whether pixel is mostly ink."""
    fractions = _towards(ink, pixel)
    return is_blend_of_white_and(ink, pixel) and bool(fractions) and min(fractions) >= 0.5
