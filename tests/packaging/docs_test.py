#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Every path and command that README.md and docs/ name exists.

Read from the Markdown itself, so a new page or sentence is checked as it is
written: links, paths in code spans and blocks, file names, ./dev.sh
commands, CMake presets and test labels. What a build, a release or an install makes is
named in MADE below, with where it comes from.

  docs_test.py SOURCE-DIR
"""
import json
import pathlib
import re
import subprocess
import sys

source = pathlib.Path(sys.argv[1]).resolve()
pages = [source / "README.md", *sorted((source / "docs").glob("*.md"))]
try:
    tracked = subprocess.run(["git", "-C", str(source), "ls-files", "--cached", "--others",
                              "--exclude-standard"], capture_output=True, text=True,
                             check=False).stdout.split()
except FileNotFoundError:  # no git on the machine
    tracked = []
if not tracked:  # outside a git checkout (a source archive, a copy): every file there
    tracked = [str(p.relative_to(source)) for p in source.rglob("*") if p.is_file()
               and "build" not in p.relative_to(source).parts]
tracked_names = {pathlib.PurePath(p).name for p in tracked}
tracked_dirs = {str(parent) for p in tracked for parent in pathlib.PurePath(p).parents}

# Names the text gives to what is made, not kept in the tree, and what makes them.
MADE = {
    "velkari": "the Linux program (window/qt)",
    "velkari.exe": "the Windows program (window/win32)",
    "velkari-1.0.0-setup.exe": "packaging/windows/velkari.nsi.in",
    "velkari-1.0.0-windows-x64.zip": "packaging/windows/CMakeLists.txt",
    "velkari-1.0.0-windows-x64": "packaging/windows/CMakeLists.txt",
    "velkari-1.0.0-source.tar.gz": "packaging/windows/release_files.sh",
    "velkari-1.0.0-web.zip": "dev.sh",
    "SHA256SUMS": "packaging/windows/release_files.sh",
    "velkari_1.0.0_amd64.deb": "packaging/CMakeLists.txt (CPack)",
    "BENIOKU.txt": "packaging/windows/BENIOKU.txt.in",
    "COPYING.txt": "the licence, renamed by packaging/windows/CMakeLists.txt",
    "uninstall.exe": "packaging/windows/velkari.nsi.in",
}
# Paths outside the tree that the text names as a user's or the system's.
ELSEWHERE = re.compile(r"^(%LOCALAPPDATA%|~/|/usr/|\$PWD/build/|build/|\.\\)")
# Roots of the tree: a token starting with one of these is a path in it.
ROOTS = sorted({p.split("/")[0] for p in tracked if "/" in p} | {".ci"})
FILE_NAME = re.compile(r"^[\w.+-]+\.(h|cpp|py|sh|md|tsv|supp|in|nsi|txt|cmake|json|svg|png|ico|gif|jpg|rc|tar\.gz|zip|exe|deb)$")

presets = {p["name"] for kind in ("configurePresets", "buildPresets", "testPresets")
           for p in json.loads((source / "CMakePresets.json").read_text()).get(kind, [])}
dev_commands = set(re.findall(r"^  ([a-z0-9-]+)\)$", (source / "dev.sh").read_text(), re.M))

labels = set()
for cmake_file in [p for p in tracked if p.endswith(("CMakeLists.txt", ".cmake"))]:
    for found in re.findall(r"LABELS\s+\"?([a-z0-9;]+)", (source / cmake_file).read_text()):
        labels.update(found.split(";"))

failures = []
checked = 0


def fail(page, what):
    failures.append(f"{page.relative_to(source)}: {what}")


def check_path(page, token):
    global checked
    token = token.rstrip(".,;:)")
    if not token or ELSEWHERE.match(token):
        return
    checked += 1
    if token in MADE:
        return
    path = token.rstrip("/")
    if "/" in path:
        if path.split("/")[0] not in ROOTS:
            checked -= 1
            return
        if path not in tracked and path not in tracked_dirs and "*" not in path:
            # a file made from a tracked .in is named without it
            if path + ".in" not in tracked:
                fail(page, f"names {token}, which is not in the tree")
    elif re.match(r"^[A-Z0-9_-]+\.", path) and path not in MADE:
        checked -= 1  # a placeholder such as PROGRAM.exe
    elif FILE_NAME.match(path):
        if path not in tracked_names and path + ".in" not in tracked_names:
            fail(page, f"names the file {token}, which no file in the tree is called")
    else:
        checked -= 1


for page in pages:
    text = page.read_text()
    # Links to other files, relative to the page.
    for target in re.findall(r"\]\(([^)#\s]+)(?:#[^)]*)?\)", text):
        if re.match(r"^[a-z]+:", target):
            continue
        checked += 1
        if not (page.parent / target).exists():
            fail(page, f"links to {target}, which does not exist")
    code = re.findall(r"```[^\n]*\n(.*?)```", text, re.S) + re.findall(r"`([^`\n]+)`", text)
    for span in code:
        for line in span.splitlines():
            line = line.split("#", 1)[0] if line.lstrip().startswith(("./", "cmake", "ctest", "tools", "bash", "sudo", "LC_ALL", "WINEPREFIX", "VELKARI", "CI=")) else line
            for command in re.findall(r"\./dev\.sh ([a-z0-9-]+)", line):
                checked += 1
                if command not in dev_commands:
                    fail(page, f"names ./dev.sh {command}, which dev.sh does not know")
            for preset in re.findall(r"--preset[ =]([a-z0-9-]+)", line):
                checked += 1
                if preset not in presets:
                    fail(page, f"names the preset {preset}, which CMakePresets.json does not have")
            for label in re.findall(r"-L '?\^?([a-z0-9]+)", line):
                checked += 1
                if label not in labels:
                    fail(page, f"names the test label {label}, which no test has")
            for token in line.split():
                check_path(page, token.strip("\"'"))
    for preset in re.findall(r"preset `([a-z0-9-]+)`", text):
        checked += 1
        if preset not in presets:
            fail(page, f"names the preset {preset}, which CMakePresets.json does not have")

for line in failures:
    print("FAIL", line)
print(f"{checked} names checked in {len(pages)} pages, {len(failures)} missing")
sys.exit(1 if failures or checked == 0 else 0)
