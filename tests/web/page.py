"""The program's page in a browser, as a user meets it: the window Form1 at
its place, its image area and buttons, keys and clicks, and the line left
when it ends. Places and sizes are CSS pixels, the window's facts'
(facts.py)."""

import math
import os
import shutil
import tempfile
import time
import unittest

import browser as engines
import picture
from colours import DARK_LUMINANCE, luminance, parse_css
from facts import BUTTONS, CLIENT_OFFSET, FRAME_AT, FRAME_SIZE, IMAGE
from server import StaticServer

FULL_HD = (1920, 1080)


def ui_directory():
    directory = os.environ.get("AXES_WEB_UI", "")
    if not os.path.isfile(os.path.join(directory, "axes.html")):
        raise AssertionError(
            f"no axes.html in AXES_WEB_UI={directory!r}: build the page (bash tools/build-web.sh)"
        )
    return directory


def frame_place(viewport):
    """Where the frame belongs in a viewport: at its stored place where it
    fits whole, else moved the least that brings it in; where it is larger
    than the viewport, at its top-left corner."""

    def keep_inside(start, size, room):
        return 0 if size > room else min(max(start, 0), room - size)

    return tuple(keep_inside(FRAME_AT[i], FRAME_SIZE[i], viewport[i]) for i in (0, 1))


def is_reddish(colour):
    r, g, b = colour
    return r > 200 and g < 160 and b < 160


class AxesPage:
    def __init__(self, browser, url, viewport=FULL_HD, ratio=1, media=(), before=None,
                 plain=False):
        """before: a script the browser runs in the page before the page's own;
        plain: the page as its host serves it, nothing of the test's added."""
        self.browser = browser
        self.viewport = viewport
        self.ratio = ratio
        browser.fresh_tab()
        browser.emulate(*viewport, ratio=ratio, media=media)
        if plain:
            browser.visit(url)
        else:
            browser.navigate(url, before)
        self.wait_for_window()

    def wait_for_window(self, limit=engines.PATIENCE):
        """Until the page shows the window or says why it cannot."""
        self.browser.wait_until(
            lambda: self.window_shown() or self.alert(),
            "the page shows neither the window nor why not",
            limit,
        )

    def reload(self, limit=engines.PATIENCE):
        """The page loaded again in its tab, its window or why not shown
        within limit seconds."""
        start = time.monotonic()
        self.browser.reload(limit)
        self.wait_for_window(limit - (time.monotonic() - start))

    def alert(self):
        """The line saying why the program cannot run, once there is one."""
        found = self.finds("#status[role=alert]")
        return self.status() if found else None

    def find(self, selector):
        found = self.finds(selector)
        if not found:
            raise AssertionError(f"nothing in the page is {selector!r}")
        return found[0]

    def finds(self, selector):
        return self.browser.finds(selector)

    def button(self, caption):
        for element in self.finds(".form .client button"):
            if element.text.strip() == caption:
                return element
        raise AssertionError(f"no button {caption!r} in the window")

    def close_box(self):
        return self.find(".form .caption button.close")

    def rect(self, element):
        """An element's border box in the page: x, y, width, height."""
        box = self.browser.script(
            "const r = arguments[0].getBoundingClientRect();"
            "return [r.left + scrollX, r.top + scrollY, r.width, r.height];",
            element,
        )
        return tuple(box)

    # Where things belong, from the frame's place by the placement rule.
    def frame_at(self):
        return frame_place(self.viewport)

    def client_at(self):
        return tuple(self.frame_at()[i] + CLIENT_OFFSET[i] for i in (0, 1))

    def image_at(self):
        client = self.client_at()
        return client[0] + IMAGE[0], client[1] + IMAGE[1]

    def button_centre(self, caption):
        x, y, width, height = BUTTONS[caption]
        client = self.client_at()
        return client[0] + x + width / 2, client[1] + y + height / 2

    # What a user does.
    def click(self, caption):
        """A mouse click in the middle of where the button belongs."""
        self.click_at(*self.button_centre(caption))

    def click_at(self, x, y):
        self.browser.click_at(x, y)

    def keys(self, *keys, shift=False):
        """Keys by name: Tab, Enter, NumpadEnter, Space."""
        self.browser.keys(keys, shift)

    def focused(self):
        """The focused control's accessible name or text; for anything else
        its tag, such as BODY when the focus has left the window."""
        return self.browser.script(
            "const e = document.activeElement;"
            "if (!e || !e.closest('.form')) return e ? e.tagName : null;"
            "return e.getAttribute('aria-label') || e.textContent.trim() || e.tagName;"
        )

    # What a user sees.
    def status(self):
        found = self.finds("#status")
        return found[0].text.strip() if found and found[0].is_displayed() else None

    def wait_for_status(self, what):
        return self.browser.wait_until(self.status, f"no status line {what}")

    def wait_for_tab(self, title):
        """The tab's icon (its link) once the tab shows the title: both come
        when the window is on the screen."""
        self.browser.wait_until(
            lambda: self.browser.title() == title, f"the tab's title never became {title!r}"
        )

        def icon():
            link = self.find("link[rel=icon]")
            return link if link.property("href").endswith("/axes.svg") else None

        return self.browser.wait_until(icon, "no icon")

    def window_shown(self):
        forms = self.finds(".form")
        return any(form.is_displayed() for form in forms)

    def image_shot(self, margin=0):
        """The image area where it belongs, with margin CSS pixels around it,
        in device pixels."""
        x, y = self.image_at()
        return self.browser.screenshot(
            x - margin, y - margin, IMAGE[2] + 2 * margin, IMAGE[3] + 2 * margin
        )

    def wait_for_picture(self):
        """The image area once the picture is on the screen, as soon as there
        is red where the axes start."""
        return self.browser.wait_until(self.picture_shown, "no picture in the image area")

    def picture_shown(self):
        """The image area if it shows red where the axes start, give or take a
        CSS pixel, else None."""
        x, y = (round(c * self.ratio) for c in picture.ORIGIN)
        reach = range(-math.ceil(self.ratio) - 1, math.ceil(self.ratio) + 2)
        shot = self.image_shot()
        red = any(is_reddish(shot.pixel(x + dx, y + dy)) for dx in reach for dy in reach)
        return shot if red else None

    def wait_for_outcome(self, what):
        """What the last action came to: "ended" or "drew"."""
        return self.browser.wait_until(
            lambda: "ended" if self.status() else "drew" if self.picture_shown() else None,
            f"neither an end nor a picture {what}",
        )

    def system_colour(self, keyword, prop="background-color"):
        """A CSS system colour as the browser gives it to a page that follows
        the light and dark schemes, now, with the emulated media."""
        return parse_css(self.system_css(keyword, prop))

    def scheme_is_dark(self):
        return self.browser.script("return matchMedia('(prefers-color-scheme: dark)').matches")

    def face_colour(self):
        """The colour the window must have: ButtonFace, unless the engine
        keeps that light in a dark scheme (WebKit does), where a light window
        would sit on the dark page: then Field, which follows the scheme."""
        face = self.system_colour("ButtonFace")
        if self.scheme_is_dark() and luminance(face) >= DARK_LUMINANCE:
            return self.system_colour("Field")
        return face

    def system_css(self, keyword, prop="background-color"):
        """The same as computed CSS text, transparency and all."""
        return self.browser.script(
            "const probe = document.createElement('div');"
            "probe.style.colorScheme = 'light dark';"
            "probe.style.setProperty(arguments[1], arguments[0]);"
            "document.documentElement.append(probe);"
            "const colour = getComputedStyle(probe).getPropertyValue(arguments[1]);"
            "probe.remove();"
            "return colour;",
            keyword,
            prop,
        )

    def font_colour(self):
        """The form's font colour, as the page gives it to the window."""
        client = self.find(".form .client")
        return parse_css(
            self.browser.script("return getComputedStyle(arguments[0]).color;", client)
        )


class WebTestCase(unittest.TestCase):
    """A static server for the built page and one browser for the module's
    tests; each test opens the page in a fresh tab."""

    @classmethod
    def setUpClass(cls):
        cls.ui = ui_directory()
        cls.server = StaticServer(cls.ui)
        cls.addClassCleanup(cls.server.stop)
        cls.browser = engines.start()
        cls.addClassCleanup(cls.browser.quit)

    def open(self, viewport=FULL_HD, ratio=1, media=(), url=None, before=None, plain=False):
        return AxesPage(
            self.browser, url or self.server.url("axes.html"), viewport, ratio, media, before,
            plain
        )

    def copy_of_ui(self):
        """A copy of the built page's files for this test to change."""
        directory = tempfile.mkdtemp(prefix="axes-ui-")
        self.addCleanup(shutil.rmtree, directory, True)
        for name in os.listdir(self.ui):
            source = os.path.join(self.ui, name)
            if os.path.isfile(source):
                shutil.copy(source, directory)
        return directory
