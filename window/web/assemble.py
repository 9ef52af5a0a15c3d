#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Gathers the web page and packs it, the same byte for byte from one commit.

  assemble.py dist DIST SW-TEMPLATE FILE...   copies the files into DIST
      (emptied first) and writes DIST/sw.js, whose cache is named by the
      files' contents so that a new page replaces the old offline copy
  assemble.py zip DIST ZIP                    packs DIST into ZIP: sorted
      names under one folder, the time SOURCE_DATE_EPOCH (else 1980-01-01),
      fixed permissions
"""
import hashlib
import json
import os
import shutil
import sys
import time
import zipfile


def gather(dist, template, files):
    if os.path.isdir(dist):
        shutil.rmtree(dist)
    os.makedirs(dist)
    names = []
    digest = hashlib.sha256()
    for path in sorted(files, key=os.path.basename):
        name = os.path.basename(path)
        shutil.copyfile(path, os.path.join(dist, name))
        with open(path, "rb") as f:
            digest.update(name.encode() + b"\0" + f.read() + b"\0")
        names.append(name)
    # The page's own address ("./") is what a visitor opens, and its
    # index.html: cached once, as the folder.
    cached = ["./"] + [n for n in names if n != "index.html"]
    with open(template, encoding="utf-8") as f:
        text = f.read()
    text = text.replace("@VERSION@", digest.hexdigest()[:16])
    text = text.replace("@FILES@", ", ".join(json.dumps(n) for n in cached))
    if "@VERSION@" in text or "@FILES@" in text:
        sys.exit("assemble.py: a placeholder is left in sw.js")
    with open(os.path.join(dist, "sw.js"), "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


def pack(dist, archive):
    epoch = int(os.environ.get("SOURCE_DATE_EPOCH", "315532800"))
    stamp = time.gmtime(max(epoch, 315532800))[:6]
    folder = os.path.splitext(os.path.basename(archive))[0]
    with zipfile.ZipFile(archive, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
        for name in sorted(os.listdir(dist)):
            info = zipfile.ZipInfo(f"{folder}/{name}", date_time=stamp)
            info.external_attr = 0o644 << 16
            info.compress_type = zipfile.ZIP_DEFLATED
            with open(os.path.join(dist, name), "rb") as f:
                z.writestr(info, f.read(), compresslevel=9)


def main(argv):
    if len(argv) >= 4 and argv[1] == "dist":
        gather(argv[2], argv[3], argv[4:])
    elif len(argv) == 4 and argv[1] == "zip":
        pack(argv[2], argv[3])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
