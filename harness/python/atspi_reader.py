#!/usr/bin/env python3
"""What a screen reader reads of a program over the AT-SPI bus in its
environment, the program's own window or a browser's page; run apart from
the tests, as pyatspi takes its bus at import.

  atspi_reader.py tree APP          APP's objects, one line an object:
                                    indent, role, name[, description]
  atspi_reader.py page APP          the objects of APP's web page in reading
                                    order, as JSON: [depth, role, name,
                                    description, locale]
  atspi_reader.py press APP NAME    does the press action of APP's push
                                    button NAME

Waits (up to a safety limit) for APP to show a window (a page, for page) on
the bus, and for the button, first. Exits 1 with one line on stderr when
something is not there, 2 when the button offers no action at all.
"""

import json
import sys
import time

import pyatspi

APPEARS_WITHIN = 30.0  # seconds; a safety limit only
NO_ACTIONS = 2

# The role names objects are given. AT-SPI's own names for a role change
# between releases (at-spi2-core 2.46 says "push button", later ones
# "button"); the role numbers do not.
ROLES = {
    int(pyatspi.ROLE_FRAME): "frame",
    int(pyatspi.ROLE_FILLER): "filler",
    int(pyatspi.ROLE_DOCUMENT_WEB): "document",
    int(pyatspi.ROLE_DIALOG): "dialog",
    int(pyatspi.ROLE_IMAGE): "image",
    int(pyatspi.ROLE_PUSH_BUTTON): "push button",
}


def fail(message):
    print(f"atspi_reader: {message}", file=sys.stderr)
    sys.exit(1)


def within_limit(find, what):
    """find()'s first true value, asked again until the safety limit."""
    deadline = time.monotonic() + APPEARS_WITHIN
    while True:
        found = find()
        if found:
            return found
        if time.monotonic() > deadline:
            fail(what)
        time.sleep(0.1)


def applications(name):
    return [app for app in pyatspi.Registry.getDesktop(0)
            if app is not None and app.name == name and app.childCount > 0]


def application(name):
    return within_limit(lambda: next(iter(applications(name)), None),
                        f"no application {name!r} with a window on the accessibility bus")


def find_document(node):
    if int(node.getRole()) == int(pyatspi.ROLE_DOCUMENT_WEB) and node.childCount:
        return node
    for child in node:
        found = child is not None and find_document(child)
        if found:
            return found
    return None


def document(name):
    return within_limit(
        lambda: next(filter(None, map(find_document, applications(name))), None),
        f"no page of {name!r} on the accessibility bus")


def objects(node, depth=0):
    role = int(node.getRole())
    yield node, depth, ROLES.get(role, node.getRoleName())
    for child in node:
        if child is not None:
            yield from objects(child, depth + 1)


def print_tree(app):
    for node, depth, role in objects(app):
        fields = [role, node.name] + ([node.description] if node.description else [])
        print("  " * depth + "\t".join(fields))


def press(app, name):
    button = within_limit(
        lambda: next((node for node, _, role in objects(application(app))
                      if role == "push button" and node.name == name), None),
        f"no push button {name!r} in {app!r}")
    action = button.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if not names:
        print(f"atspi_reader: {name!r} offers no action at all", file=sys.stderr)
        sys.exit(NO_ACTIONS)
    # Qt names it "Press", the browsers "press".
    presses = [i for i, found in enumerate(names) if found.lower() == "press"]
    if not presses:
        fail(f"{name!r} has no press action, only {names}")
    action.doAction(presses[0])


def main(arguments):
    if len(arguments) == 2 and arguments[0] == "tree":
        print_tree(application(arguments[1]))
    elif len(arguments) == 2 and arguments[0] == "page":
        tree = [
            [depth, role, node.name, node.description, node.get_object_locale()]
            for node, depth, role in objects(document(arguments[1]))
        ]
        print(json.dumps(tree, ensure_ascii=False))
    elif len(arguments) == 3 and arguments[0] == "press":
        press(*arguments[1:])
    else:
        fail("usage: atspi_reader.py tree APP | page APP | press APP NAME")


if __name__ == "__main__":
    main(sys.argv[1:])
