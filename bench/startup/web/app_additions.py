"""The page without each of the additions that came with it as an app, to
measure what each costs its start (pages.py):

    /usr/bin/python3 bench/startup/web/app_additions.py SHELL UI OUT

SHELL is a page shell (platform/web/axes.html, or an earlier one from git),
UI the built page's folder (build-web/ui: the program's script and module
in program/, and the files beside the page). Writes OUT/NAME/axes.html, with
UI's other files beside it, made from the shell by platform/web/page.py as
the build makes it, for each NAME: as-is, and without the colour probes,
the Content-Security-Policy, the manifest's link, the worker's registration,
the last two, or all four; and with only one of the four. Prints the pages'
paths."""

import pathlib
import re
import shutil
import subprocess
import sys

PAGE_PY = pathlib.Path(__file__).resolve().parents[3] / "platform" / "web" / "page.py"

# Each addition as it stands in the shell.
ADDITIONS = {
    "colour-probes": r"<script>\n// Some engines' system colours.*?</script>\n",
    "csp": r'<meta http-equiv="Content-Security-Policy"[^>]*>\n',
    "manifest": r"document\.head\.appendChild\(Object\.assign\(document\.createElement\('link'\),"
                r"\s*\{ rel: 'manifest'.*?\)\);\n",
    "worker": r"navigator\.serviceWorker\.register\('axes-worker\.js'\);\n",
}


# page.py fills in the policy's hashes, which must stand somewhere.
LEFT = {"csp": "<!-- {{{ SCRIPT HASHES }}} {{{ STYLE HASHES }}} -->\n"}


def without(shell, names):
    for name in names:
        shell, found = re.subn(ADDITIONS[name], LEFT.get(name, ""), shell, count=1,
                               flags=re.DOTALL)
        if not found:
            sys.exit(f"the shell has no {name} where this script looks for it")
    return shell


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    shell_file, ui, out = (pathlib.Path(a) for a in sys.argv[1:])
    shell = shell_file.read_text(encoding="utf-8")
    release = re.search(r'<meta name="axes-release" content="([^"]*)">',
                        (ui / "axes.html").read_text(encoding="utf-8")).group(1)
    everything = list(ADDITIONS)
    variants = {
        "as-is": [],
        **{f"without-{name}": [name] for name in everything},
        "without-manifest-and-worker": ["manifest", "worker"],
        **{f"only-{name}": [other for other in everything if other != name] for name in everything},
        "without-all-four": everything,
    }
    for name, removed in variants.items():
        folder = out / name
        folder.mkdir(parents=True)
        for entry in ui.iterdir():
            if entry.is_file() and entry.name.startswith("axes") and entry.name != "axes.html":
                shutil.copy(entry, folder)
        variant_shell = folder / "shell.html"
        variant_shell.write_text(without(shell, removed), encoding="utf-8")
        subprocess.run([sys.executable, str(PAGE_PY), release, str(variant_shell),
                        str(ui / "program" / "axes.js"), str(ui / "program" / "axes.wasm"),
                        str(folder / "axes.html")], check=True)
        variant_shell.unlink()
        print(folder / "axes.html")


if __name__ == "__main__":
    main()
