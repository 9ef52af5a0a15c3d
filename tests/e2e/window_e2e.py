#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The real program on a real X server, driven as a user and read as a screen
reader reads it: xdotool types and clicks, AT-SPI tells what the window shows.

Run inside its own D-Bus session (dbus-run-session), which starts the
accessibility bus on demand.
Usage: window_e2e.py PATH-TO-velkari [--locale L --separator S] [--wm openbox]
"""
import argparse
import os
import subprocess
import sys
import time

import pyatspi

parser = argparse.ArgumentParser()
parser.add_argument("program")
parser.add_argument("--locale", default="C.UTF-8")
parser.add_argument("--separator", default=".")
parser.add_argument("--wm", help="a window manager to run, such as openbox")
ARGS = parser.parse_args()
PROGRAM, LOCALE, SEPARATOR = ARGS.program, ARGS.locale, ARGS.separator
SCREEN = (1280, 1024)
FAILURES = []


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what, flush=True)
    if not condition:
        FAILURES.append(what)


def start_xvfb():
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0",
         "%dx%dx24" % SCREEN, "-nolisten", "tcp"],
        pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as pipe:
        display = ":" + pipe.readline().strip()
    return server, display


def x(*command):
    return subprocess.run(command, check=True, capture_output=True, text=True).stdout


def wait_for(predicate, seconds=20.0):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        value = predicate()
        if value:
            return value
        time.sleep(0.05)
    return None


def window_id(title_start):
    for line in x("xwininfo", "-root", "-tree").splitlines():
        if '"' + title_start in line:
            return line.split()[0]
    return None


def accessible_app():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == "velkari":
            return app
    return None


def descendants(node):
    found = []
    stack = [node]
    while stack:
        item = stack.pop()
        found.append(item)
        stack.extend(item.getChildAtIndex(i) for i in range(item.childCount))
    return [item for item in found if item is not None]


def text_of(accessible):
    text = accessible.queryText()
    return text.getText(0, text.characterCount)


def click_at(widget):
    extents = widget.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    x("xdotool", "mousemove", str(extents.x + extents.width // 2),
      str(extents.y + extents.height // 2), "click", "1")


def main():
    server, display = start_xvfb()
    os.environ["DISPLAY"] = display
    os.environ["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
    os.environ["LC_ALL"] = LOCALE
    manager = None
    if ARGS.wm:
        manager = subprocess.Popen([ARGS.wm], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        check(wait_for(lambda: "window id" in x("xprop", "-root", "_NET_SUPPORTING_WM_CHECK"), 10),
              "the window manager runs")
    program = subprocess.Popen([PROGRAM], stderr=subprocess.DEVNULL)
    try:
        window = wait_for(lambda: window_id("Velkari Programı"))
        check(window is not None, "the window appears on the X server")
        if window is None:
            return
        state = wait_for(lambda: "MAXIMIZED_VERT" in x("xprop", "-id", window, "_NET_WM_STATE")
                         and x("xprop", "-id", window, "_NET_WM_STATE"), 5) or ""
        place = dict(line.strip().split(":", 1) for line in x("xwininfo", "-id", window).splitlines()
                     if line.strip().startswith(("Absolute", "Width", "Height")))
        left, top = int(place["Absolute upper-left X"]), int(place["Absolute upper-left Y"])
        width, height = int(place["Width"]), int(place["Height"])
        if ARGS.wm:
            check(left >= 0 and top >= 0 and left + width <= SCREEN[0]
                  and top + height <= SCREEN[1] and width == SCREEN[0],
                  "the maximised window fits the screen beside the window manager's title bar")
        else:
            check((left, top, width, height) == (0, 0) + SCREEN, "the window covers the screen")
        check("_NET_WM_STATE_MAXIMIZED_VERT" in state and "_NET_WM_STATE_MAXIMIZED_HORZ" in state,
              "the window is maximised")
        check("_NET_WM_STATE_SKIP_TASKBAR" in state, "the window is kept off the taskbar")
        check(wait_for(lambda: "Icon (32 x 32)" in x("xprop", "-id", window, "_NET_WM_ICON"), 5),
              "the window has the light-bulb icon")
        motif = x("xprop", "-id", window, "_MOTIF_WM_HINTS").split("=")[1].split(",")
        functions = int(motif[1], 16) if int(motif[0], 16) & 1 else None
        check(functions is not None and not functions & 0x21,
              "the window manager is told there is no close function")
        check(functions is not None and not functions & 0x19,
              "the window manager is told there is no minimise or maximise function")

        app = wait_for(accessible_app)
        check(app is not None, "the program is on the accessibility bus")
        if app is None:
            return
        nodes = wait_for(lambda: [n for n in descendants(app) if n.getRoleName() == "text"]
                         and descendants(app))
        fields = {n.name: n for n in nodes if n.getRoleName() == "text"}
        buttons = {n.name: n for n in nodes if n.getRoleName() == "push button"}
        columns = ["Matematik", "Fen", "Türkçe", "Sosyal"]
        names = (["Doğru " + c for c in columns] + ["Yanlış " + c for c in columns] +
                 ["Net " + c for c in columns] + ["Ham Sayısal", "Ham Sözel", "Ham Eşit Ağırlık"])
        check(sorted(fields) == sorted(names), "every field is named by row and column")
        check({"Hesapla ", "ÇIKIŞ"} <= set(buttons), "both buttons are named")
        check(any(n.getRoleName() in ("image", "label") and n.description for n in nodes),
              "the pictures are described")
        # Qt gives groups the AT-SPI role "panel"; a plain widget is a "filler".
        groups = {n.name for n in nodes if n.getRoleName() == "panel"}
        check({"Telif Hakkı", "Uyarı"} <= groups, "the frames are named groups")

        counts = ["30", "20", "35", "25", "8", "4", "5", "10"]
        for name, count in zip(names, counts):
            click_at(fields[name])
            x("xdotool", "type", "--delay", "5", count)
        click_at(buttons["Hesapla "])
        expected = [number.replace(".", SEPARATOR) for number in
                    ["28", "19", "33.75", "22.5", "226.94175", "234.853", "238.22525"]]
        shown = wait_for(lambda: [text_of(fields[n]) for n in names[8:]] == expected and True)
        check(shown is not None, "Hesapla shows the worked example's nets and scores")

        click_at(fields["Doğru Matematik"])
        x("xdotool", "key", "ctrl+a", "type", "50")
        click_at(buttons["Hesapla "])
        box = wait_for(lambda: window_id("velkari\""), 10)
        check(box is not None, "a wrong count brings up the message box")
        alert = wait_for(lambda: [n for n in descendants(app) if n.getRoleName() == "alert"], 10)
        check(alert is not None and alert[0].name == "velkari"
              and any(n.name == "Yanlış Değer Girdiniz !" for n in descendants(alert[0])),
              "a screen reader reads the box as the alert 'velkari' with its message")
        tamam = wait_for(lambda: [n for n in descendants(app)
                                  if n.getRoleName() == "push button" and n.name == "Tamam"], 10)
        check(tamam is not None and len(tamam) == 1, "the message box has one button, Tamam")
        if tamam:
            click_at(tamam[0])
            check(wait_for(lambda: text_of(fields["Doğru Matematik"]) == "0", 10) is not None,
                  "after the message the wrong count reads 0")

        click_at(buttons["ÇIKIŞ"])
        try:
            status = program.wait(10)
        except subprocess.TimeoutExpired:
            status = None
        check(status == 0, "ÇIKIŞ ends the program with status 0")
    finally:
        if program.poll() is None:
            program.kill()
        if manager is not None:
            manager.kill()
        server.terminate()
    if FAILURES:
        sys.exit(1)


main()
