#!/usr/bin/env python3
"""Fails unless every object of the program was compiled so that its copies
are fortified: each object's own compile command, given a probe in place of
its source, must turn a copy of unknown length into a buffer of known size
into a call to __memcpy_chk.

Whether the program's own copies keep such a call depends on what the
compiler proves about them: GCC 14's libstdc++ tells it that a short string
fits its 16-byte buffer, so the string copies that call __memcpy_chk with
GCC 12 need no check there. The flags are what is kept, so they are checked.

    fortified-objects.py OBJDUMP COMPILE_COMMANDS.json OBJECT_LIST
"""
import json
import os
import re
import shlex
import subprocess
import sys
import tempfile

PROBE = """#include <string.h>
extern char probe_buffer[16];
void probe_copy(const char *text);
char probe_buffer[16];
void probe_copy(const char *text) { memcpy(probe_buffer, text, strlen(text)); }
"""
# The output and dependency files name the object; the probe has its own.
DROPPED_WITH_VALUE = {"-o", "-MT", "-MF", "-MQ"}
DROPPED = {"-c", "-MD", "-MMD"}


def arguments(entry):
    if "arguments" in entry:
        return list(entry["arguments"])
    return shlex.split(entry["command"])


def resolved(directory, path):
    return os.path.normpath(os.path.join(directory, path))


def split_command(entry):
    """The object an entry compiles, and its command without source or outputs."""
    directory, source = entry["directory"], resolved(entry["directory"], entry["file"])
    args, kept, output = arguments(entry), [], None
    i = 0
    while i < len(args):
        arg = args[i]
        if arg in DROPPED_WITH_VALUE:
            if arg == "-o":
                output = resolved(directory, args[i + 1])
            i += 2
            continue
        if arg not in DROPPED and resolved(directory, arg) != source:
            kept.append(arg)
        i += 1
    return output, tuple(kept)


def probe_links_check(objdump, directory, command, suffix, scratch):
    source = os.path.join(scratch, "probe" + suffix)
    with open(source, "w", encoding="utf-8") as out:
        out.write(PROBE)
    probe = os.path.join(scratch, "probe.obj")
    compiled = subprocess.run([*command, "-c", source, "-o", probe], cwd=directory,
                              capture_output=True, text=True, check=False)
    if compiled.returncode != 0:
        return "the probe does not compile: " + compiled.stderr.strip()
    symbols = subprocess.run([objdump, "-t", probe], capture_output=True, text=True,
                             check=True).stdout
    return None if re.search(r"\s__memcpy_chk$", symbols, re.MULTILINE) else "no __memcpy_chk"


def main(objdump, compile_commands, object_list):
    with open(object_list, encoding="utf-8") as listed:
        # Resources (.res) are not compiled by the C++ compiler.
        objects = {os.path.normpath(line) for line in listed.read().split()
                   if not line.endswith(".res")}
    with open(compile_commands, encoding="utf-8") as entries:
        commands = {}
        for entry in json.load(entries):
            output, command = split_command(entry)
            if output in objects:
                suffix = os.path.splitext(entry["file"])[1]
                commands.setdefault((entry["directory"], command, suffix), []).append(
                    (output, resolved(entry["directory"], entry["file"])))
    status = 0
    compiled = [pair for pairs in commands.values() for pair in pairs]
    for missing in sorted(objects - {output for output, _ in compiled}):
        print(f"FAIL: no compile command recorded for {missing}", file=sys.stderr)
        status = 1
    sources = os.path.commonpath([source for _, source in compiled]) if compiled else ""
    with tempfile.TemporaryDirectory() as scratch:
        for (directory, command, suffix), pairs in commands.items():
            names = " ".join(sorted(os.path.relpath(source, sources) for _, source in pairs))
            fault = probe_links_check(objdump, directory, command, suffix, scratch)
            if fault:
                print(f"FAIL: {names}: compiled without _FORTIFY_SOURCE at work ({fault})",
                      file=sys.stderr)
                status = 1
            else:
                print(f"{names}: compiled with _FORTIFY_SOURCE at work")
    if not objects:
        print("FAIL: no object listed for the program", file=sys.stderr)
        status = 1
    return status


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
