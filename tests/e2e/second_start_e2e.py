#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Starting the program while it runs, as a user does who cannot find the
window: covered by another window, and minimised. Each later start ends with
status 0 without a window of its own, and the running window comes to the
front, maximised, active, with typed keys reaching it. Minimised, the window
is on the taskbar; shown again, it leaves it. A copy killed without a word
does not keep the next start from showing its window.

Usage: second_start_e2e.py PATH-TO-velkari --wm COMMAND
"""
import argparse
import os
import subprocess
import sys

sys.dont_write_bytecode = True  # nothing written beside the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import COMMAND_DEADLINE, START_DEADLINE, Session  # noqa: E402
from window_e2e import CAPTION, FIELD_NAMES, check_accessible_tree  # noqa: E402
from window_manager_e2e import (REACTION_SECONDS, X, Placement,  # noqa: E402
                                close_and_check_exit, start_and_find_window)


class Cover:
    """Another program's window over the whole screen, with the keyboard."""

    def __init__(self, display_name, screen):
        from Xlib import X as constants, display
        self.display = display.Display(display_name)
        root = self.display.screen().root
        self.window = root.create_window(0, 0, screen[0], screen[1], 0,
                                         self.display.screen().root_depth,
                                         background_pixel=self.display.screen().white_pixel,
                                         event_mask=constants.StructureNotifyMask)
        self.window.set_wm_name("Kapatan pencere")
        self.window.map()
        self.display.sync()
        self.id = self.window.id

    def close(self):
        self.display.close()


def start_again(session, program, when):
    """A later start; its status, or None when it did not end in time."""
    session.step("starting the program again %s" % when)
    env = dict(session.env)
    env.pop("NO_AT_BRIDGE", None)
    env.update(LC_ALL="C.UTF-8", LANG="C.UTF-8")
    try:
        done = subprocess.run([program], env=env, stdin=subprocess.DEVNULL, capture_output=True,
                              text=True, timeout=COMMAND_DEADLINE)
    except subprocess.TimeoutExpired:
        return None, "still running after %d s" % COMMAND_DEADLINE
    return done.returncode, done.stderr.strip()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("--wm", required=True)
    args = parser.parse_args()
    screen = (1280, 1024)

    with Session(screen=screen) as session:
        session.start_window_manager(args.wm)
        window, x_window, x = start_and_find_window(session, args.program)
        try:
            run(session, window, x, x_window, screen, args)
        finally:
            x.close()


def run(session, window, x, x_window, screen, args):
    session.require(session.poll_for(lambda: Placement(x, screen).good(),
                                     what="the window maximised") is not None,
                    "the window opens maximised (%s)" % Placement(x, screen))
    window.app = session.wait_for("the program joins the accessibility bus",
                                  window.find_application, START_DEADLINE)
    check_accessible_tree(session, window)

    def comes_forward(when, typed):
        status, errors = start_again(session, args.program, when)
        session.check(status == 0, "%s a later start ends with status 0 (status %s%s)"
                      % (when, status, ", " + errors if errors else ""))
        session.check(len(window.x_windows(CAPTION)) == 1,
                      "%s there is still one window (%d)" % (when, len(window.x_windows(CAPTION))))
        placement = session.poll_for(lambda: Placement(x, screen).good()
                                     and x.active_window() == x_window,
                                     what="%s: the window in front" % when)
        session.check(placement is not None, "%s the window comes forward maximised and active "
                      "(%s; active %s)" % (when, Placement(x, screen), x.active_window()))
        # The keyboard is back on the field that had it.
        session.x("xdotool", "key", "ctrl+a", "BackSpace")
        session.x("xdotool", "type", "--delay", "5", "--", typed)
        shown = session.poll_for(lambda: window.text(FIELD_NAMES[0]) == typed,
                                 what="%s: typed keys reaching the window" % when)
        session.check(shown is not None, "%s typed keys reach Doğru Matematik (%s typed, %r "
                      "shown)" % (when, typed, window.text(FIELD_NAMES[0])))

    # The keyboard on Doğru Matematik, where the user was typing.
    window.click(window.fields[FIELD_NAMES[0]])
    session.require(session.poll_for(lambda: x.active_window() == x_window,
                                     what="the window active") is not None,
                    "the window is active at start")

    cover = Cover(session.env["DISPLAY"], screen)
    try:
        session.require(session.poll_for(lambda: x.active_window() == cover.id,
                                         REACTION_SECONDS, what="the covering window active")
                        is not None, "another window covers the program's and has the keyboard")
        comes_forward("covered by another window:", "31")
    finally:
        cover.close()

    # A window manager that keeps to the window's Motif functions (icewm)
    # does not minimise it: then there is nothing to restore.
    x.request_minimise()
    if session.poll_for(lambda: "HIDDEN" in x.state(), REACTION_SECONDS,
                        what="the window manager minimising the window") is not None:
        # Minimised, it is on the taskbar, where the user finds it again.
        session.check(session.poll_for(lambda: "SKIP_TASKBAR" not in x.state(),
                                       what="the minimised window on the taskbar") is not None,
                      "minimised, the window is on the taskbar (state %s)" % sorted(x.state()))
        comes_forward("minimised:", "42")
        session.check(session.poll_for(lambda: "SKIP_TASKBAR" in x.state(),
                                       what="the window off the taskbar again") is not None,
                      "shown again, the window is off the taskbar (state %s)"
                      % sorted(x.state()))
    else:
        print("note %s does not minimise the window" % os.path.basename(args.wm), flush=True)

    # A copy that dies without a word leaves its lock and socket behind:
    # the next start takes them over and shows its own window.
    session.step("killing the running copy")
    session.program.kill()
    session.wait_for("the killed copy ends", lambda: session.program.poll() is not None,
                     expect_exit=True)
    session.wait_for("the killed copy's window goes", lambda: not window.x_windows(CAPTION),
                     expect_exit=True)
    session.start_program([args.program], {"LC_ALL": "C.UTF-8", "LANG": "C.UTF-8"})
    session.check(session.poll_for(lambda: window.x_window(CAPTION), START_DEADLINE,
                                   what="a new window after the copy was killed") is not None,
                  "after the running copy is killed, a new start shows its window")

    fresh = X(session.env["DISPLAY"], int(window.x_window(CAPTION), 16))
    try:
        close_and_check_exit(session, fresh)
    finally:
        fresh.close()


if __name__ == "__main__":
    main()
