"""Writes the page's service worker: the template with the files it keeps
(a JSON list) in place of {{{ FILES }}} and, in place of {{{ CACHE }}}, a
cache name made from their content, so that each release gets its own."""

import hashlib
import json
import os
import sys


def main(template_file, worker_file, *files):
    digest = hashlib.sha256()
    for path in files:
        with open(path, "rb") as f:
            content = f.read()
        digest.update(f"{os.path.basename(path)} {len(content)}\n".encode())
        digest.update(content)
    with open(template_file, encoding="utf-8") as f:
        worker = f.read()
    names = [os.path.basename(path) for path in files]
    worker = worker.replace("{{{ FILES }}}", json.dumps(names))
    worker = worker.replace("{{{ CACHE }}}", "axes-" + digest.hexdigest()[:16])
    with open(worker_file, "w", encoding="utf-8") as f:
        f.write(worker)


if __name__ == "__main__":
    if len(sys.argv) < 4:
        sys.exit("usage: worker.py TEMPLATE WORKER FILE...")
    main(*sys.argv[1:])
