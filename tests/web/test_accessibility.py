"""The window as a screen reader meets it, read from Chromium's accessibility
tree: the dialog Form1 with the image area, named and described as on Linux,
the two buttons in tab order and the close box; and the line left at the
end."""

import time
import unittest

from facts import CLOSE_BOX, DRAW, ENDED, EXIT, IMAGE_DESCRIPTION, IMAGE_NAME, TITLE
from page import WebTestCase

SETTLES_WITHIN = 30.0  # seconds; a safety limit only


def value(node, key):
    return node.get(key, {}).get("value")


def prop(node, key):
    return {p["name"]: p["value"].get("value") for p in node.get("properties", [])}.get(key)


class Tree:
    """The nodes a screen reader sees, under a root, in reading order."""

    def __init__(self, nodes):
        self._nodes = {node["nodeId"]: node for node in nodes}
        self.root = nodes[0]

    def below(self, node):
        for child_id in node.get("childIds", []):
            child = self._nodes.get(child_id)
            if child is None:
                continue
            if not child.get("ignored"):
                yield child
            yield from self.below(child)

    def find(self, role, name, under=None):
        found = [
            node
            for node in self.below(under or self.root)
            if value(node, "role") == role and value(node, "name") == name
        ]
        return found


class Accessibility(WebTestCase):
    def test_the_window_its_image_and_its_buttons(self):
        page = self.open()
        page.wait_for_tab(TITLE)
        tree = Tree(page.browser.accessibility_tree())
        self.assertEqual(value(tree.root, "name"), TITLE, "the page's title")

        dialogs = tree.find("dialog", TITLE)
        self.assertEqual(len(dialogs), 1, "one dialog named Form1")
        window = dialogs[0]

        images = tree.find("image", IMAGE_NAME, window)
        self.assertEqual(len(images), 1, "one image named Axes in the window")
        self.assertEqual(value(images[0], "description"), IMAGE_DESCRIPTION)

        buttons = [
            value(node, "name")
            for node in tree.below(window)
            if value(node, "role") == "button" and value(node, "name") != CLOSE_BOX
        ]
        self.assertEqual(buttons, [EXIT, DRAW], "the buttons, in tab order")
        for name in buttons:
            self.assertTrue(prop(tree.find("button", name, window)[0], "focusable"), name)
        self.assertTrue(
            prop(tree.find("button", EXIT, window)[0], "focused"), f"{EXIT} has not the focus"
        )
        self.assertEqual(len(tree.find("button", CLOSE_BOX, window)), 1, "the close box")

    def test_the_captions_are_russian_the_page_english(self):
        # A screen reader picks its voice by the language an element is in:
        # its own lang, else its nearest ancestor's. Chromium's tree over its
        # protocol carries no language; the page's markup is what it reads.
        page = self.open()
        language = "return arguments[0].closest('[lang]')?.lang ?? ''"
        for caption in (EXIT, DRAW):
            self.assertEqual(page.browser.script(language, page.button(caption)), "ru", caption)
        for what, element in [
            ("the window", page.find(".form")),
            ("the close box", page.close_box()),
            ("the status line", page.find("#status")),
        ]:
            self.assertEqual(page.browser.script(language, element), "en", what)

    def test_through_atspi_as_a_screen_reader_on_linux(self):
        reader = self.browser.screen_reader()
        page = self.open()
        page.wait_for_tab(TITLE)
        expected = [
            ["push button", CLOSE_BOX, "", "en"],
            ["image", IMAGE_NAME, IMAGE_DESCRIPTION, "en"],
            ["push button", EXIT, "", "ru"],
            ["push button", DRAW, "", "ru"],
        ]
        # Firefox publishes the objects first and their names and languages
        # after, so the window is read again until it holds them all (or a
        # safety limit passes, and the last reading is what fails).
        deadline = time.monotonic() + SETTLES_WITHIN
        while True:
            tree = reader.tree()
            dialogs = [i for i, node in enumerate(tree) if node[1:3] == ["dialog", TITLE]]
            held = self.held_by(tree, dialogs[0]) if len(dialogs) == 1 else None
            if held == expected or time.monotonic() > deadline:
                break
        self.assertEqual(len(dialogs), 1, f"one dialog named Form1 in {tree}")
        self.assertEqual(held, expected, "[role, name, description, language] of what the window holds")
        with self.subTest(f"{DRAW} pressed through its action"):
            reader.press(DRAW)
            page.wait_for_picture()

    @staticmethod
    def held_by(tree, at):
        """[role, name, description, language] of the images and push
        buttons below tree[at], in reading order."""
        inside = [node for node in tree[at + 1 :] if node[0] > tree[at][0]]
        inside = inside[: next((i for i, n in enumerate(inside) if n[0] <= tree[at][0]), None)]
        return [node[1:] for node in inside if node[1] in {"image", "push button"}]

    def test_the_end_is_announced(self):
        page = self.open()
        page.click(EXIT)
        page.wait_for_status("after the exit button")
        tree = Tree(page.browser.accessibility_tree())
        self.assertEqual(tree.find("dialog", TITLE), [], "the window is still there")
        statuses = [node for node in tree.below(tree.root) if value(node, "role") == "status"]
        self.assertEqual(len(statuses), 1, "one status line")
        texts = [value(node, "name") for node in tree.below(statuses[0])]
        self.assertIn(ENDED, texts)


if __name__ == "__main__":
    unittest.main()
