"""The page against the bare page, a run of each in turn, for the benchmarks
that start a browser anew each run (click_handler.py, engines.py): their
--self and --json FILE, and the runs."""

import pathlib

import on_harness  # noqa: F401
from server import StaticServer


def options(arguments):
    """--self and --json FILE taken out of arguments: (whether --self,
    the file or None, the arguments left)."""
    self_run = "--self" in arguments
    arguments = [a for a in arguments if a != "--self"]
    json_file = None
    if "--json" in arguments[:-1]:
        at = arguments.index("--json")
        json_file = arguments[at + 1]
        del arguments[at:at + 2]
    return self_run, json_file, arguments


def runs_of_both(page_dir, baseline_dir, self_run, runs, one_run):
    """The page (axes.html in page_dir; with self_run the bare page again) and
    the bare page (baseline.html in baseline_dir), each served from a
    folder of its own: one unmeasured run of each, then runs rounds of one
    run each. one_run(url) gives (figures, what was measured with); returns
    [the page's figures, the bare page's], and the last what."""
    page, baseline = (pathlib.Path(p).resolve() for p in (page_dir, baseline_dir))
    if self_run:
        page = baseline
    servers = [StaticServer(str(page)), StaticServer(str(baseline))]
    urls = [servers[0].url("baseline.html" if self_run else "axes.html"),
            servers[1].url("baseline.html")]
    try:
        for url in urls:
            _, measured_with = one_run(url)  # unmeasured
        figures = [[], []]
        for _ in range(runs):
            for i, url in enumerate(urls):
                figures[i].append(one_run(url)[0])
    finally:
        for server in servers:
            server.stop()
    return figures, measured_with
