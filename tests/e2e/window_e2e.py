#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The real program on a real X server, driven as a user and read as a screen
reader reads it: xdotool types and clicks, AT-SPI tells what the window shows.

Runs the worked examples of tests/cases/worked_examples.tsv one after another
in one window, and checks the window itself: where it is, its hints, its
accessible names, and that ÇIKIŞ ends the program with status 0.

Usage: window_e2e.py PATH-TO-velkari [--locale L --separator S] [--wm COMMAND]
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import START_DEADLINE, Session  # noqa: E402

CASES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "cases",
                     "worked_examples.tsv")
CAPTION = "Velkari Programı"
# The caption as a screen reader reads it, without a dash or colon.
SPOKEN_TITLE = "Velkari Programı, Hazırlayan Velkari geliştiricileri"
MESSAGE = "Yanlış Değer Girdiniz !"
MESSAGE_CAPTION = "velkari"
COLUMNS = ["Matematik", "Fen", "Türkçe", "Sosyal"]
# Text1..Text15 by their accessible names.
FIELD_NAMES = ([c + " doğru sayısı" for c in COLUMNS] + [c + " yanlış sayısı" for c in COLUMNS] +
               [c + " neti" for c in COLUMNS] +
               [c + " ham puanı" for c in ["Sayısal", "Sözel", "Eşit Ağırlık"]])
# How long to watch for a message box that should not come.
QUIET_SECONDS = 2


def read_cases():
    cases = []
    with open(CASES, encoding="utf-8") as table:
        for line in table:
            if line.startswith("#") or not line.strip():
                continue
            cells = line.rstrip("\n").split("\t")
            messages = [] if cells[16] == "-" else [int(n) for n in cells[16].split(",")]
            cases.append({"name": cells[0], "counts": cells[1:9], "expected": cells[9:16],
                          "messages": messages})
    return cases


class Window:
    """The program's window as the X server and a screen reader see it."""

    def __init__(self, session, separator):
        import pyatspi  # only now: it connects to the accessibility bus on import
        from gi.repository import Atspi
        # A loaded machine answers slowly; libatspi's default is under a second.
        Atspi.set_timeout(10000, 30000)
        self.pyatspi = pyatspi
        self.session = session
        self.separator = separator
        self.app = None
        self.fields = {}
        self.buttons = {}

    def x_windows(self, title_start):
        return [line.split()[0] for line in self.session.x("xwininfo", "-root", "-tree").splitlines()
                if '"' + title_start in line]

    def x_window(self, title_start):
        found = self.x_windows(title_start)
        return found[0] if found else None

    def message_windows(self):
        """The X windows of message boxes: a new box is a new window. Qt's
        hidden group leader has the same name but no class; GTK's (under
        Qt's gtk3 platform theme) has the class ("velkari" "Velkari")."""
        return set(self.x_windows('%s": ("velkari" "velkari")' % MESSAGE_CAPTION))

    def find_application(self):
        """The program on the accessibility bus, once its window is there.
        Under Qt's gtk3 platform theme GTK's own bridge joins the bus too,
        under the same name and with no window."""
        desktop = self.pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == "velkari" and app.childCount > 0:
                return app
        return None

    def descendants(self, node):
        found, stack = [], [node]
        while stack:
            item = stack.pop()
            if item is None:
                continue
            found.append(item)
            stack.extend(item.getChildAtIndex(i) for i in range(item.childCount))
        return found

    def alerts(self):
        return [node for node in self.descendants(self.app)
                if node.getRole() == self.pyatspi.ROLE_ALERT]

    def read(self, name):
        """What a screen reader reads in field `name`."""
        text = self.fields[name].queryText()
        return text.getText(0, text.characterCount)

    def text(self, name):
        """What field `name` shows: a result field is read with its name
        before its value ("Net Matematik 28"), and shows only the value."""
        read = self.read(name)
        if name in FIELD_NAMES[8:] and (read == name or read.startswith(name + " ")):
            return read[len(name) + 1:]
        return read

    def texts(self, names):
        return [self.text(name) for name in names]

    def centre(self, node):
        extents = node.queryComponent().getExtents(self.pyatspi.DESKTOP_COORDS)
        return str(extents.x + extents.width // 2), str(extents.y + extents.height // 2)

    def click(self, node):
        self.session.x("xdotool", "mousemove", *self.centre(node), "click", "1")

    def type_into(self, name, text):
        command = ["xdotool", "mousemove", *self.centre(self.fields[name]), "click", "1",
                   "key", "ctrl+a", "BackSpace"]
        if text:
            command += ["type", "--delay", "5", "--", text]
        self.session.x(*command)

    def local(self, number):
        return number.replace(".", self.separator)


def check_placement(session, window, x_window, managed):
    state = session.poll_for(
        lambda: "MAXIMIZED_VERT" in session.x("xprop", "-id", x_window, "_NET_WM_STATE")
        and session.x("xprop", "-id", x_window, "_NET_WM_STATE"), 10) or ""
    place = dict(line.strip().split(":", 1)
                 for line in session.x("xwininfo", "-id", x_window).splitlines()
                 if line.strip().startswith(("Absolute", "Width", "Height")))
    session.require(len(place) == 4, "xwininfo tells where the window is")
    left, top = int(place["Absolute upper-left X"]), int(place["Absolute upper-left Y"])
    width, height = int(place["Width"]), int(place["Height"])
    screen_width, screen_height = session.screen
    if managed:
        session.check(left >= 0 and top >= 0 and left + width <= screen_width
                      and top + height <= screen_height and width == screen_width,
                      "the maximised window fits the screen beside the window manager's title "
                      "bar (%d,%d %dx%d)" % (left, top, width, height))
    else:
        session.check((left, top, width, height) == (0, 0) + session.screen,
                      "the window covers the screen (%d,%d %dx%d)" % (left, top, width, height))
    session.check("_NET_WM_STATE_MAXIMIZED_VERT" in state
                  and "_NET_WM_STATE_MAXIMIZED_HORZ" in state, "the window is maximised")
    session.check("_NET_WM_STATE_SKIP_TASKBAR" in state, "the window is kept off the taskbar")
    session.check(session.poll_for(
        lambda: "Icon (32 x 32)" in session.x("xprop", "-id", x_window, "_NET_WM_ICON"), 10),
        "the window has the light-bulb icon")

    def motif_functions():
        words = session.x("xprop", "-id", x_window, "_MOTIF_WM_HINTS").partition("=")[2].split(",")
        if len(words) < 2 or not int(words[0], 16) & 1:
            return None
        return int(words[1], 16)

    # The hints may change while the window is being maximised; the final
    # ones are what counts.
    functions = session.poll_for(
        lambda: (motif_functions() is not None and not motif_functions() & 0x39
                 and motif_functions()), 10)
    functions = motif_functions() if functions is None else functions
    session.check(functions is not None and not functions & 0x21,
                  "the window manager is told there is no close function")
    session.check(functions is not None and not functions & 0x19,
                  "the window manager is told there is no minimise or maximise function")


def check_accessible_tree(session, window):
    # Roles are compared as AT-SPI's numbers: their names change between
    # releases ("push button" became "button").
    role = window.pyatspi
    nodes = session.wait_for(
        "the window's fields are on the accessibility bus",
        lambda: [n for n in window.descendants(window.app) if n.getRole() == role.ROLE_TEXT]
        and window.descendants(window.app))
    window.fields = {n.name: n for n in nodes if n.getRole() == role.ROLE_TEXT}
    window.buttons = {n.name: n for n in nodes if n.getRole() == role.ROLE_PUSH_BUTTON}
    session.require(sorted(window.fields) == sorted(FIELD_NAMES),
                    "every field is named by row and column")
    session.require({"Hesapla ", "ÇIKIŞ"} <= set(window.buttons), "both buttons are named")
    pictures = {n.name: n.description for n in nodes if n.getRole() == role.ROLE_IMAGE}
    session.check(set(pictures) == {"Kep", "Kronometre"} and all(pictures.values()),
                  "the pictures are described images (%s)" % pictures)
    frames = [n.name for n in nodes if n.getRole() == role.ROLE_FRAME]
    session.check(frames == [SPOKEN_TITLE],
                  "the window is a frame named to read aloud (%s)" % frames)
    # Qt gives groups the AT-SPI role "panel"; a plain widget is a "filler".
    groups = {n.name for n in nodes if n.getRole() == role.ROLE_PANEL}
    session.check({"Telif Hakkı", "Uyarı"} <= groups, "the frames are named groups")


def run_case(session, window, case):
    name = case["name"]
    typed = [window.local(count) for count in case["counts"]]
    for field, text in zip(FIELD_NAMES[:8], typed):
        window.type_into(field, text)
    shown = window.texts(FIELD_NAMES[:8])
    session.require(shown == typed, "%s: the counts are typed into the fields (%s shown, %s typed)"
                    % (name, shown, typed))

    before = window.texts(FIELD_NAMES)
    expected_boxes = case["messages"]
    window.click(window.buttons["Hesapla "])
    for index, field in enumerate(expected_boxes):
        what = "%s: message %d of %d (for Text%d)" % (name, index + 1, len(expected_boxes), field)
        box = session.wait_for(what + " comes up", window.message_windows)
        alert = session.wait_for(what + " is on the accessibility bus", window.alerts)[0]
        session.check(alert.name == MESSAGE_CAPTION
                      and any(n.name == MESSAGE for n in window.descendants(alert)),
                      what + " is the alert '%s' saying '%s'" % (MESSAGE_CAPTION, MESSAGE))
        buttons = [n for n in window.descendants(alert)
                   if n.getRole() == window.pyatspi.ROLE_PUSH_BUTTON]
        session.check([b.name for b in buttons] == ["Tamam"], what + " has one button, Tamam")
        # Every message of a press comes before any field changes.
        shown = window.texts(FIELD_NAMES)
        session.check(shown == before, what + " comes before any field changes: %s" % shown)
        session.require(buttons, what + " can be dismissed")
        window.click(buttons[0])
        session.wait_for(what + " goes away", lambda: not window.message_windows() & box)

    expected = [window.local(number) for number in case["expected"]]
    what = "%s: the nets and scores read %s" % (name, expected)
    # The later cases would only repeat a wrong calculation, slowly.
    session.require(session.poll_for(lambda: window.texts(FIELD_NAMES[8:]) == expected,
                                     what=what) is not None,
                    "%s (shown: %s)" % (what, window.texts(FIELD_NAMES[8:])))
    inputs = ["0" if not text or number in case["messages"] else text
              for number, text in zip(range(1, 9), typed)]
    reads = [window.read(field) for field in FIELD_NAMES[8:]]
    session.check(reads == ["%s %s" % named for named in zip(FIELD_NAMES[8:], expected)],
                  "%s: each result is read with its name (%s)" % (name, reads))
    session.check(window.texts(FIELD_NAMES[:8]) == inputs,
                  "%s: empty and wrong counts read 0, the others are kept" % name)
    session.check(session.poll_for(window.message_windows, QUIET_SECONDS) is None,
                  "%s: no further message" % name)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("--locale", default="C.UTF-8")
    parser.add_argument("--separator", default=".")
    parser.add_argument("--wm", help="a window manager to run, such as openbox")
    args = parser.parse_args()
    cases = read_cases()

    with Session() as session:
        if args.wm:
            session.start_window_manager(args.wm)
        session.start_program([args.program], {"LC_ALL": args.locale, "LANG": args.locale})
        window = Window(session, args.separator)

        x_window = session.wait_for("the window appears on the X server",
                                    lambda: window.x_window(CAPTION), START_DEADLINE)
        check_placement(session, window, x_window, managed=bool(args.wm))
        window.app = session.wait_for("the program joins the accessibility bus",
                                      window.find_application, START_DEADLINE)
        check_accessible_tree(session, window)
        for case in cases:
            run_case(session, window, case)

        session.step("pressing ÇIKIŞ")
        window.click(window.buttons["ÇIKIŞ"])
        session.wait_for("the program ends after ÇIKIŞ",
                         lambda: session.program.poll() is not None, expect_exit=True)
        session.check(session.program.returncode == 0,
                      "ÇIKIŞ ends the program with status 0 (status %s)"
                      % session.program.returncode)


if __name__ == "__main__":
    main()
