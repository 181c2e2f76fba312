"""Writes the program's page: the shell with the program's script and its
WebAssembly module (base64) in place of {{{ SCRIPT }}} and {{{ MODULE }}},
and its release's version in place of {{{ RELEASE }}}.
One file, which the browser runs as it reads it, from file:// as over HTTP.
Its Content-Security-Policy lets in only its own scripts and style, by the
hashes of their text in place of {{{ SCRIPT HASHES }}} and {{{ STYLE HASHES }}}."""

import base64
import hashlib
import re
import sys


def fill(text, mark, value, where):
    parts = text.split(mark)
    if len(parts) != 2:
        sys.exit(f"{where}: {mark} must stand there once")
    return value.join(parts)


def hashes(text, element):
    """The CSP sources that allow each <element> of text, by its content; an
    element with a type (the module) is data, which nothing runs."""
    found = re.findall(f"<{element}((?: [^>]*)?)>(.*?)</{element}>", text, re.DOTALL)
    return " ".join(
        "'sha256-" + base64.b64encode(hashlib.sha256(content.encode()).digest()).decode() + "'"
        for attributes, content in found
        if "type=" not in attributes
    )


def main(release, shell_file, script_file, module_file, page_file):
    with open(script_file, encoding="utf-8") as f:
        script = f.read()
    # Inside a <script> element, this would end it.
    if "</script" in script.lower():
        sys.exit(f"{script_file}: holds '</script', which would end its element in the page")
    with open(module_file, "rb") as f:
        module = base64.b64encode(f.read()).decode("ascii")
    with open(shell_file, encoding="utf-8") as f:
        page = f.read()
    page = fill(page, "{{{ RELEASE }}}", release, shell_file)
    page = fill(page, "{{{ SCRIPT }}}", script, shell_file)
    page = fill(page, "{{{ MODULE }}}", module, shell_file)
    page = fill(page, "{{{ SCRIPT HASHES }}}", hashes(page, "script"), shell_file)
    page = fill(page, "{{{ STYLE HASHES }}}", hashes(page, "style"), shell_file)
    with open(page_file, "w", encoding="utf-8") as f:
        f.write(page)


if __name__ == "__main__":
    if len(sys.argv) != 6:
        sys.exit("usage: page.py RELEASE SHELL SCRIPT MODULE PAGE")
    main(*sys.argv[1:])
