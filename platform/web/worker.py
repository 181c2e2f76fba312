"""Writes the page's service worker: the template with the files it keeps in
place of {{{ FILES }}}, each with the hash of its content (a JSON list of
[name, integrity] pairs), and, in place of {{{ CACHE }}}, a cache name made
of the release's version and their content: axes-X.Y.Z-HASH. Each release
gets its own cache, and so does each build of one version (a developer's)."""

import base64
import hashlib
import json
import os
import sys


def main(release, template_file, worker_file, *files):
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
    worker = worker.replace("{{{ CACHE }}}", f"axes-{release}-{digest.hexdigest()[:16]}")
    with open(worker_file, "w", encoding="utf-8") as f:
        f.write(worker)


if __name__ == "__main__":
    if len(sys.argv) < 5:
        sys.exit("usage: worker.py RELEASE TEMPLATE WORKER FILE...")
    main(*sys.argv[1:])
