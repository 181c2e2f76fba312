"""The window in the light and dark schemes and in forced colours: the form,
its caption and its text take the scheme's system colours, its buttons stand
out from it, and the picture stays as it is, its labels legible on the white
image area."""

import collections
import unittest

import picture
from colours import DARK_LUMINANCE, LEGIBLE_CONTRAST, WHITE, contrast, luminance, name, parse_css
from facts import DRAW, EXIT
from page import WebTestCase

DARK = ("prefers-color-scheme", "dark")
LIGHT = ("prefers-color-scheme", "light")
FORCED = ("forced-colors", "active")

# Emulated media, and whether the form's colour must then be dark.
SCHEMES = {
    "light": ([LIGHT], False),
    "dark": ([DARK], True),
    "forced colours, light": ([FORCED, LIGHT], False),
    "forced colours, dark": ([FORCED, DARK], True),
}
SYSTEM_COLOURS = [
    "ButtonFace", "ButtonText", "ButtonBorder", "Canvas", "CanvasText", "Field", "FieldText",
    "Highlight", "HighlightText", "ActiveText", "LinkText", "GrayText", "Mark", "MarkText",
    "AccentColor", "AccentColorText", "SelectedItem", "SelectedItemText",
]


# What a control's boundary needs against what lies around it (WCAG 1.4.11).
BOUNDARY_CONTRAST = 3
# How far into a button its edge and face are looked for, clear of its text.
EDGE_DEPTH = 3


def button_contrast(page, caption):
    """The most any pixel of a button's edge or face stands out, by contrast,
    from the window just above the button, as on the screen."""
    x, y, width, height = page.rect(page.button(caption))
    window = page.browser.screenshot(round(x + width / 2), y - 4, 1, 1).pixel(0, 0)
    shot = page.browser.screenshot(x, y, width, height)
    depth = EDGE_DEPTH * page.ratio
    return max(
        contrast(shot.pixel(i, j), window)
        for j in range(shot.height)
        for i in range(shot.width)
        if min(i, j, shot.width - 1 - i, shot.height - 1 - j) < depth
    )


class Schemes(WebTestCase):
    def test_the_form_takes_the_schemes_colours(self):
        for scheme, (media, dark) in SCHEMES.items():
            with self.subTest(scheme):
                page = self.open(media=media)
                self.assertEqual(page.scheme_is_dark(), dark, "the scheme did not take")
                face = page.face_colour()
                self.assertEqual(
                    luminance(face) < DARK_LUMINANCE, dark, f"the window's colour {name(face)}"
                )
                # A strip of the client area with nothing on it.
                x, y = page.client_at()
                strip = page.browser.screenshot(x + 2, y + 2, 120, 30)
                seen = {strip.pixel(i, j) for j in range(strip.height) for i in range(strip.width)}
                self.assertEqual(
                    seen, {face}, f"the window is not {name(face)}, the scheme's window colour"
                )

                texts = {page.system_colour(k, "color") for k in ("ButtonText", "CanvasText")}
                self.assertIn(page.font_colour(), texts, "the form's font colour")

                caption = page.find(".form .caption")
                background, text = page.browser.script(
                    "const s = getComputedStyle(arguments[0]);"
                    "return [s.backgroundColor, s.color];",
                    caption,
                )
                system = {page.system_css(keyword) for keyword in SYSTEM_COLOURS}
                self.assertIn(background, system, "the caption's background")
                self.assertIn(text, system, "the caption's text colour")
                # On the screen its text reads on its bar.
                bar = page.browser.screenshot(*page.rect(caption))
                most = collections.Counter(
                    bar.pixel(i, j) for j in range(bar.height) for i in range(bar.width)
                ).most_common(1)[0][0]
                self.assertGreaterEqual(
                    contrast(most, parse_css(text)),
                    LEGIBLE_CONTRAST,
                    f"the caption's text {text} on its bar, {name(most)} on the screen",
                )
                # No light bar on a dark page.
                if dark:
                    self.assertLess(luminance(most), DARK_LUMINANCE, f"the caption bar {name(most)}")
                # Each button without the focus stands out: the focus starts on выход.
                for caption, keys in ((DRAW, ()), (EXIT, ("Tab",))):
                    page.keys(*keys)
                    self.assertNotEqual(page.focused(), caption)
                    self.assertGreaterEqual(
                        button_contrast(page, caption),
                        BOUNDARY_CONTRAST,
                        f"{caption}: its edge and face on the window",
                    )

    def test_the_picture_and_its_labels_stay_legible(self):
        for scheme, (media, _) in SCHEMES.items():
            with self.subTest(scheme):
                page = self.open(media=media)
                page.click(DRAW)
                shot = page.wait_for_picture()
                self.assertIsNone(picture.fault(shot, page.font_colour()))
                # Whatever the scheme's text colour, each label has ink that reads on white.
                for label in picture.ENDS:
                    left, top, right, bottom = picture.label_room(label)
                    darkest = max(
                        (shot.pixel(x, y) for y in range(top, bottom) for x in range(left, right)),
                        key=lambda colour: contrast(colour, WHITE),
                    )
                    self.assertGreaterEqual(contrast(darkest, WHITE), LEGIBLE_CONTRAST, label)


if __name__ == "__main__":
    unittest.main()
