#!/usr/bin/env python3
"""Checks that what the documents name exists in the tree.

   check-docs.py [DOCUMENT.md...]     default: README.md, CONTRIBUTING.md, docs/*.md

In backticks and in code blocks: every path inside the project (its first
part is a file or folder at the top of the tree) exists, or matches a file
where it has a wildcard; a build folder (build*/) is a preset's or one a
document makes with -B; every preset after --preset is one of that kind
(configure, build or test), and so is every `NAME` the prose calls a preset;
every label after -L or -LE, and every `NAME` the prose calls a label, is one
that a CMake file gives a test; every -DAXES_* option is one the CMake files
read. Relative links and pictures lead to files. Paths the repository
ignores (.gitignore), such as harness/python/node_modules, are made by a build and
are not looked for; nor are placeholders such as platform/<kit>/.

Reads the source tree alone (no git, no build), so that the verdict is the
same on every machine. Prints each miss as FILE:LINE: what, and exits 1 if
there is one.
"""

import fnmatch
import glob
import json
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

FENCE = re.compile(r"^\s*(```|~~~)")
LINK = re.compile(r"!?\[[^\]]*\]\(([^)\s]+)\)")
# Options whose next word is a file the command writes.
WRITES = {"--json", "-o", ">", "--output"}
PRESET = re.compile(r"--preset[ =](\S+)")
LABEL_OPTION = re.compile(r"(?:^|\s)-L(?:E)?\s+(\S+)")
CACHE_OPTION = re.compile(r"-D(AXES_[A-Z0-9_]+)=")
# "the `a`, `b` and `c` presets", "labels `x` and `y`", "label `x`"
NAMES = r"((?:`[\w.+-]+`(?:,? and |,? or |, )?)+)"
PRESETS_IN_PROSE = re.compile(NAMES + r" presets?\b")
LABELS_IN_PROSE = re.compile(r"\blabels? " + NAMES)


def read(path):
    with open(os.path.join(ROOT, path), encoding="utf-8") as f:
        return f.read()


def cmake_files():
    for folder, subfolders, files in os.walk(ROOT):
        rel = os.path.relpath(folder, ROOT)
        subfolders[:] = [d for d in subfolders
                         if not (rel == "." and (d.startswith("build") or d.startswith(".")))
                         and d != "node_modules"]
        for name in files:
            if name == "CMakeLists.txt" or name.endswith(".cmake"):
                yield os.path.relpath(os.path.join(folder, name), ROOT)


def presets():
    data = json.loads(read("CMakePresets.json"))
    kinds = {kind: {p["name"] for p in data.get(kind + "Presets", [])}
             for kind in ("configure", "build", "test")}
    folders = {p["binaryDir"].replace("${sourceDir}/", "").strip("/")
               for p in data.get("configurePresets", []) if "binaryDir" in p}
    return kinds, folders


def labels_and_options():
    """The labels CMake gives tests, and the AXES_* variables it reads."""
    texts = [read(path) for path in cmake_files()]
    values = {}
    for text in texts:
        for command in re.finditer(r"\b(?:set|foreach)\(\s*(\w+)\s+([^)]*)\)", text):
            words = re.findall(r'[\w.+-]+', command.group(2))
            values.setdefault(command.group(1), set()).update(words)
    labels = set()
    for text in texts:
        for match in re.finditer(r'\bLABELS\s+("[^"]*"|[^\s)]+)', text):
            for label in match.group(1).strip('"').split(";"):
                variable = re.fullmatch(r"\$\{(\w+)\}", label)
                if variable:
                    labels.update(values.get(variable.group(1), ()))
                elif label:
                    labels.add(label)
    options = set()
    for text in texts:
        options.update(re.findall(r"\bAXES_[A-Z0-9_]+", text))
    return labels, options


def ignored_patterns():
    patterns = []
    for line in read(".gitignore").splitlines():
        line = line.strip()
        if line and not line.startswith("#"):
            patterns.append(line)
    return patterns


def is_ignored(path, patterns):
    for pattern in patterns:
        anchored = pattern.startswith("/")
        pattern = pattern.strip("/")
        parts = path.split("/")
        # The pattern or any folder above the path it names.
        for end in range(1, len(parts) + 1):
            prefix = "/".join(parts[:end])
            if fnmatch.fnmatchcase(prefix, pattern):
                return True
            if not anchored and fnmatch.fnmatchcase(parts[end - 1], pattern):
                return True
    return False


class Checker:
    def __init__(self, documents):
        self.documents = documents
        self.kinds, self.preset_folders = presets()
        self.labels, self.options = labels_and_options()
        self.ignored = ignored_patterns()
        self.top = set(os.listdir(ROOT))
        self.made_folders = set()
        self.misses = []

    def miss(self, where, what):
        self.misses.append(f"{where}: {what}")

    def run(self):
        pieces = {doc: list(self.pieces(doc)) for doc in self.documents}
        # Folders the documents make themselves (cmake -S . -B build-bench).
        for doc_pieces in pieces.values():
            for _, code in self.code_spans(doc_pieces):
                self.made_folders.update(f.strip("/") for f in re.findall(r"-B\s+(\S+)", code))
        for doc in self.documents:
            for line_number, text, is_code in pieces[doc]:
                if not is_code:
                    self.check_prose(doc, line_number, text)
            for line_number, code in self.code_spans(pieces[doc]):
                self.check_code(f"{doc}:{line_number}", code)
        return self.misses

    def check_prose(self, doc, first, text):
        """A paragraph's links, and the presets and labels it names."""
        def where(offset):
            return f"{doc}:{first + text.count(chr(10), 0, offset)}"
        flat = text.replace("\n", " ")  # the offsets stay
        for match in LINK.finditer(flat):
            target = match.group(1)
            if "://" in target or target.startswith(("#", "mailto:")):
                continue
            path = os.path.normpath(os.path.join(os.path.dirname(doc), target.split("#")[0]))
            if not os.path.exists(os.path.join(ROOT, path)):
                self.miss(where(match.start()), f"the link to {target} leads nowhere")
        for match in PRESETS_IN_PROSE.finditer(flat):
            for name in re.findall(r"`([^`]+)`", match.group(1)):
                if name not in self.kinds["configure"]:
                    self.miss(where(match.start()), f"no configure preset `{name}`")
        for match in LABELS_IN_PROSE.finditer(flat):
            for name in re.findall(r"`([^`]+)`", match.group(1)):
                if name not in self.labels:
                    self.miss(where(match.start()), f"no test carries the label `{name}`")

    @staticmethod
    def pieces(doc):
        """(first line, text, is code) of each paragraph and each code block's line."""
        in_block = False
        paragraph, first = [], 0
        for line_number, line in enumerate(read(doc).splitlines(), 1):
            if FENCE.match(line):
                in_block = not in_block
            elif in_block:
                yield line_number, line.split(" #")[0], True
                continue
            if FENCE.match(line) or not line.strip():
                if paragraph:
                    yield first, "\n".join(paragraph), False
                paragraph = []
                continue
            if not paragraph:
                first = line_number
            paragraph.append(line)
        if paragraph:
            yield first, "\n".join(paragraph), False

    @staticmethod
    def code_spans(pieces):
        """(line, text) of each backticked span, which may run over a line
        break, and each line of a code block."""
        for line_number, text, is_code in pieces:
            if is_code:
                yield line_number, text
                continue
            for match in re.finditer(r"`([^`]+)`", text):
                yield line_number + text.count("\n", 0, match.start()), match.group(1).replace("\n", " ")

    def check_code(self, where, code):
        for command in re.split(r"&&|\|\||;|\|", code):
            ctest = re.search(r"\bctest\b", command)
            for name in PRESET.findall(command):
                kind = "test" if ctest else "build" if "--build" in command else "configure"
                if name not in self.kinds[kind]:
                    self.miss(where, f"no {kind} preset `{name}`")
            # -L is ctest's label here; other programs' -L (qemu's) is not.
            for expression in LABEL_OPTION.findall(command) if ctest else ():
                for label in expression.strip("'\"^$").split("|"):
                    if label not in self.labels and not re.fullmatch(r"<\w+>", label):
                        self.miss(where, f"no test carries the label `{label}`")
        for option in CACHE_OPTION.findall(code):
            if option not in self.options:
                self.miss(where, f"no CMake file reads -D{option}")
        words = code.split()
        for before, word in zip([""] + words, words):
            self.check_path(where, word, written=before in WRITES)

    def check_path(self, where, word, written=False):
        """A path a command reads must exist; one it writes, its folder."""
        path = word.strip("\"'(),;:.`")
        # URLs, paths outside the tree, and placeholders such as <kit> or $engine.
        if ("://" in path or "/" not in path or path.startswith(("/", "~", "-"))
                or re.search(r"<\w+>", path)):
            return
        if written or "$" in path:
            path = os.path.dirname(path)
        path = path.rstrip("/")
        first = path.split("/")[0]
        if first.startswith("build"):
            if first not in self.preset_folders | self.made_folders:
                self.miss(where, f"no preset or command makes the folder {first}/")
            return
        if first not in self.top or is_ignored(path, self.ignored):
            return
        full = os.path.join(ROOT, path)
        if any(c in path for c in "*?["):
            if not glob.glob(full):
                self.miss(where, f"nothing matches {path}")
        elif not os.path.exists(full):
            self.miss(where, f"no {path} in the tree")


def main():
    documents = sys.argv[1:] or (["README.md", "CONTRIBUTING.md"] + sorted(
        os.path.join("docs", name) for name in os.listdir(os.path.join(ROOT, "docs"))
        if name.endswith(".md")))
    documents = [d for d in documents if os.path.exists(os.path.join(ROOT, d))]
    misses = Checker(documents).run()
    for miss in misses:
        print(miss)
    if misses:
        print(f"check-docs: {len(misses)} name(s) in the documents not found in the tree")
        return 1
    print(f"check-docs: every file, folder, preset, label and option named in "
          f"{len(documents)} documents exists")
    return 0


if __name__ == "__main__":
    sys.exit(main())
