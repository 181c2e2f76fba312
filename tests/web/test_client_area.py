"""The window's client area follows the form's description: a page built from
a description 40 pixels wider and taller than the program's (TallForm.cpp,
in AXES_WEB_TALL_UI) shows a frame and a client area that much larger, with
its button where the description puts it."""

import os
import unittest

from page import WebTestCase
from server import StaticServer

# As TallForm.cpp describes the window, counted here from its frame: 4-pixel
# borders and a 19-pixel caption around the client area.
FRAME = (858, 117, 703, 484)
CLIENT = (858 + 4, 117 + 4 + 19, 695, 457)
BUTTON = (CLIENT[0] + 328, CLIENT[1] + 400, 75, 25)


class ClientArea(WebTestCase):
    def test_the_client_area_is_the_descriptions(self):
        directory = os.environ.get("AXES_WEB_TALL_UI", "")
        if not os.path.isfile(os.path.join(directory, "axes.html")):
            raise AssertionError(f"no axes.html in AXES_WEB_TALL_UI={directory!r}")
        server = StaticServer(directory)
        self.addCleanup(server.stop)
        page = self.open(url=server.url("axes.html"))
        self.assertEqual(page.rect(page.find(".form")), FRAME)
        self.assertEqual(page.rect(page.find(".form .client")), CLIENT)
        self.assertEqual(page.rect(page.button("выход")), BUTTON)


if __name__ == "__main__":
    unittest.main()
