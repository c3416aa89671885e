#!/usr/bin/env python3
"""Writes the list of a built site's files, with their SHA-256 and the hash
of them all, into its service worker (service-worker.js, the line that
starts "const SITE = "). The cache the worker fills is named by that hash,
and a build whose files differ makes a worker that differs, which the
browser takes as an update.

Usage: web/stamp_worker.py SITE_DIR
"""

import hashlib
import json
import os
import re
import sys

WORKER = "service-worker.js"
LINE = re.compile(r"^const SITE = .*;$", re.M)


def site_files(site):
    files = {}
    for folder, _, names in os.walk(site):
        for name in names:
            path = os.path.join(folder, name)
            rel = os.path.relpath(path, site).replace(os.sep, "/")
            if rel == WORKER:
                continue
            with open(path, "rb") as f:
                files[rel] = hashlib.sha256(f.read()).hexdigest()
    return dict(sorted(files.items()))


def stamp(site):
    files = site_files(site)
    whole = hashlib.sha256("".join(f"{name} {digest}\n" for name, digest in files.items()).encode()).hexdigest()
    path = os.path.join(site, WORKER)
    with open(path) as f:
        worker = f.read()
    listing = json.dumps({"hash": whole[:16], "files": files}, separators=(",", ":"))
    stamped, found = LINE.subn(lambda _: f"const SITE = {listing};", worker)
    if found != 1:
        raise SystemExit(f"{path}: no line 'const SITE = ...;' to fill in")
    with open(path, "w") as f:
        f.write(stamped)
    return whole[:16]


if __name__ == "__main__":
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    print(f"service worker: build {stamp(sys.argv[1])}")
