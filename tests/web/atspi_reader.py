#!/usr/bin/env python3
"""What a screen reader reads of a browser's page over the AT-SPI bus in its
environment; run apart from the tests, as pyatspi takes its bus at import.

  atspi_reader.py tree APP          the page's objects in reading order, as
                                    JSON: [depth, role, name, description, locale]
  atspi_reader.py press APP NAME    does the press action of the page's push
                                    button NAME

Waits (up to a safety limit) for APP to show a page on the bus first. Exits 1
with one line on stderr when something is not there, 2 when the button offers
no action at all.
"""

import json
import sys
import time

import pyatspi

APPEARS_WITHIN = 30.0  # seconds; a safety limit only
NO_ACTIONS = 2

# Role numbers, which do not change between AT-SPI releases; their names do.
ROLES = {
    int(pyatspi.ROLE_DOCUMENT_WEB): "document",
    int(pyatspi.ROLE_DIALOG): "dialog",
    int(pyatspi.ROLE_IMAGE): "image",
    int(pyatspi.ROLE_PUSH_BUTTON): "push button",
}


def fail(message):
    print(f"atspi_reader: {message}", file=sys.stderr)
    sys.exit(1)


def find_document(node):
    if int(node.getRole()) == int(pyatspi.ROLE_DOCUMENT_WEB) and node.childCount:
        return node
    for child in node:
        found = child is not None and find_document(child)
        if found:
            return found
    return None


def document(name):
    deadline = time.monotonic() + APPEARS_WITHIN
    while True:
        for app in pyatspi.Registry.getDesktop(0):
            found = app is not None and app.name == name and find_document(app)
            if found:
                return found
        if time.monotonic() > deadline:
            fail(f"no page of {name!r} on the accessibility bus")
        time.sleep(0.1)


def objects(node, depth=0):
    role = int(node.getRole())
    yield node, depth, ROLES.get(role, node.getRoleName())
    for child in node:
        if child is not None:
            yield from objects(child, depth + 1)


def main(command, app, *rest):
    page = document(app)
    if command == "tree":
        tree = [
            [depth, role, node.name, node.description, node.get_object_locale()]
            for node, depth, role in objects(page)
        ]
        print(json.dumps(tree, ensure_ascii=False))
    elif command == "press":
        for node, _, role in objects(page):
            if role == "push button" and node.name == rest[0]:
                action = node.queryAction()
                names = [action.getName(i) for i in range(action.nActions)]
                if not names:
                    print(f"atspi_reader: {rest[0]!r} offers no action at all", file=sys.stderr)
                    sys.exit(NO_ACTIONS)
                if "press" not in names:
                    fail(f"{rest[0]!r} has no press action, only {names}")
                action.doAction(names.index("press"))
                return
        fail(f"no push button {rest[0]!r} in the page")
    else:
        fail(f"no command {command!r}")


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    main(*sys.argv[1:])
