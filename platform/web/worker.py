"""Writes the page's service worker: the template with the files it keeps in
place of {{{ FILES }}}, each with the hash of its content (a JSON list of
[name, integrity] pairs), and, in place of {{{ CACHE }}}, a cache name made
from their content, so that each release gets its own."""

import base64
import hashlib
import json
import os
import sys


def main(template_file, worker_file, *files):
    digest = hashlib.sha256()
    kept = []
    for path in files:
        with open(path, "rb") as f:
            content = f.read()
        name = os.path.basename(path)
        digest.update(f"{name} {len(content)}\n".encode())
        digest.update(content)
        kept.append([name, "sha256-" + base64.b64encode(hashlib.sha256(content).digest()).decode()])
    with open(template_file, encoding="utf-8") as f:
        worker = f.read()
    worker = worker.replace("{{{ FILES }}}", json.dumps(kept))
    worker = worker.replace("{{{ CACHE }}}", "axes-" + digest.hexdigest()[:16])
    with open(worker_file, "w", encoding="utf-8") as f:
        f.write(worker)


if __name__ == "__main__":
    if len(sys.argv) < 4:
        sys.exit("usage: worker.py TEMPLATE WORKER FILE...")
    main(*sys.argv[1:])
