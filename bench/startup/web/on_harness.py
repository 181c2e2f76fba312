"""Puts the harness the tests use too (harness/python: the browsers' drivers,
the file server, the picture's checks and the window's facts) on the path of
a benchmark script run as python3 bench/startup/web/SCRIPT.py; imported
first."""

import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[3] / "harness" / "python"))
