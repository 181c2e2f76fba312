#!/usr/bin/env python3
"""A screen reader's view of a program over the AT-SPI accessibility bus.

  atspi_client.py tree APP          prints APP's accessible tree, one line an
                                    object: indent, role, name, description
  atspi_client.py press APP NAME    does the "Press" action of APP's push
                                    button NAME

Waits (up to a safety limit) for APP to show a window on the bus first.
Exits 1 with one line on stderr when something is not there.
"""

import sys
import time

import pyatspi

APPEARS_WITHIN = 30.0  # seconds; a safety limit only


def fail(message):
    print(f"atspi_client: {message}", file=sys.stderr)
    sys.exit(1)


def application(name):
    deadline = time.monotonic() + APPEARS_WITHIN
    while True:
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == name and app.childCount > 0:
                return app
        if time.monotonic() > deadline:
            fail(f"no application {name!r} with a window on the accessibility bus")
        time.sleep(0.1)


# The role names the tree is printed with. AT-SPI's own names for a role change
# between releases (at-spi2-core 2.46 says "push button", later ones "button");
# the role numbers do not.
ROLE_NAMES = {
    int(pyatspi.ROLE_FRAME): "frame",
    int(pyatspi.ROLE_FILLER): "filler",
    int(pyatspi.ROLE_IMAGE): "image",
    int(pyatspi.ROLE_PUSH_BUTTON): "push button",
}


def role_name(node):
    return ROLE_NAMES.get(int(node.getRole()), node.getRoleName())


def print_tree(node, depth=0):
    fields = [role_name(node), node.name]
    if node.description:
        fields.append(node.description)
    print("  " * depth + "\t".join(fields))
    for child in node:
        print_tree(child, depth + 1)


def press(app, name):
    button = pyatspi.findDescendant(
        app, lambda node: node.getRole() == pyatspi.ROLE_PUSH_BUTTON and node.name == name)
    if button is None:
        fail(f"no push button {name!r}")
    actions = button.queryAction()
    for index in range(actions.nActions):
        if actions.getName(index) == "Press":
            actions.doAction(index)
            return
    fail(f"push button {name!r} has no Press action")


def main(argv):
    if len(argv) == 3 and argv[1] == "tree":
        print_tree(application(argv[2]))
    elif len(argv) == 4 and argv[1] == "press":
        press(application(argv[2]), argv[3])
    else:
        fail("usage: atspi_client.py tree APP | press APP NAME")


if __name__ == "__main__":
    main(sys.argv)
