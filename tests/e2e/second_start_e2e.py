#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Starting the program while it runs, as a user does who cannot find the
window: covered by another window, and minimised. Each later start ends with
status 0 without a window of its own, and the running window comes to the
front, maximised, active, with typed keys reaching it. Minimised, the window
is on the taskbar; shown again, it leaves it. A later start from a launcher
with startup notification has the launcher told the start is complete (no
busy cursor left behind). The running copy is found on
the session bus: another program of the user's that calls it with nonsense,
floods it or connects and says nothing does not stop it answering. A frozen
running copy (SIGSTOP) does not leave the user with nothing: a later start
opens a working window of its own within 3 s and says why on stderr, and
once the frozen copy is gone, the next start finds that one. A copy killed
without a word does not keep the next start from showing its window, and
two starts at once (a double click) show one window.

Usage: second_start_e2e.py PATH-TO-velkari --wm COMMAND
"""
import argparse
import os
import signal
import socket
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # nothing written beside the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import COMMAND_DEADLINE, START_DEADLINE, Session  # noqa: E402
from window_e2e import (CAPTION, FIELD_NAMES, Window, check_accessible_tree,  # noqa: E402
                        read_cases, run_case)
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


APPLICATION_ID = "org.velkari.velkari"
OBJECT_PATH = "/org/velkari/velkari"
INTERFACE = "org.freedesktop.Application"
# How soon a later start opens its own window when the running copy is
# frozen: it waits 2 s for an answer.
FROZEN_OPEN_SECONDS = 3


class WindowOf(Window):
    """The window of the copy with process id `pid`, when two copies run."""

    def __init__(self, session, pid):
        super().__init__(session, ".")
        self.pid = pid

    def find_application(self):
        desktop = self.pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == "velkari" and app.get_process_id() == self.pid:
                return app
        return None


def silent_bus_peer(address):
    """A connection to the session bus that never says a word, not even the
    authentication's first byte."""
    for part in address.split(";"):
        kind, _, rest = part.partition(":")
        keys = dict(item.split("=", 1) for item in rest.split(",") if "=" in item)
        if kind != "unix":
            continue
        peer = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        if "path" in keys:
            peer.connect(keys["path"])
        elif "abstract" in keys:
            peer.connect("\0" + keys["abstract"])
        else:
            peer.close()
            continue
        return peer
    return None


def call_with_nonsense(session):
    """Another program of the user's calls the running copy wrongly; each
    call is answered (an error is an answer), none is left hanging."""
    from gi.repository import Gio, GLib
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    huge = GLib.Variant("a{sv}", {"desktop-startup-id": GLib.Variant("s", "x" * 100000)})
    calls = [
        ("Activate with a wrong signature", INTERFACE, "Activate", GLib.Variant("(s)", ("x",))),
        ("ActivateAction of an action that is not there", INTERFACE, "ActivateAction",
         GLib.Variant("(sava{sv})", ("yok", [], {}))),
        ("an unknown method", INTERFACE, "Explode", None),
        ("an unknown interface", "org.velkari.Nothing", "Activate",
         GLib.Variant("(a{sv})", ({},))),
        ("Activate with a startup id 100000 bytes long", INTERFACE, "Activate",
         GLib.Variant.new_tuple(huge)),
        ("Activate with a startup id full of quotes and line ends", INTERFACE, "Activate",
         GLib.Variant("(a{sv})", ({"desktop-startup-id": GLib.Variant("s", '"\\\n\x01"')},))),
        ("Activate with a startup id of another type", INTERFACE, "Activate",
         GLib.Variant("(a{sv})", ({"desktop-startup-id": GLib.Variant("ai", [1, 2])},))),
        ("Open with files", INTERFACE, "Open",
         GLib.Variant("(asa{sv})", (["file:///etc/passwd", "not a uri"], {}))),
    ]
    for what, interface, method, parameters in calls:
        session.step("a peer calls the running copy: " + what)
        try:
            bus.call_sync(APPLICATION_ID, OBJECT_PATH, interface, method, parameters, None,
                          Gio.DBusCallFlags.NO_AUTO_START, 10000, None)
            answer = "a reply"
        except GLib.Error as error:
            answer = None if error.matches(Gio.io_error_quark(), Gio.IOErrorEnum.TIMED_OUT) \
                else "an error (%s)" % Gio.DBusError.get_remote_error(error)
        session.check(answer is not None, "a peer's call, %s: answered with %s"
                      % (what, answer or "nothing within 10 s"))
    # A flood of calls whose answers the peer never reads.
    session.step("a peer floods the running copy with calls")
    for _ in range(500):
        bus.call(APPLICATION_ID, OBJECT_PATH, INTERFACE, "Activate",
                 GLib.Variant("(a{sv})", ({},)), None, Gio.DBusCallFlags.NO_AUTO_START, 10000,
                 None, None, None)
    bus.flush_sync(None)
    return bus


class StartupMessages:
    """The startup-notification messages on the root window, as a launcher
    that shows busy feedback until the start is complete reads them."""

    def __init__(self, display_name):
        from Xlib import X as constants, display
        self.constants = constants
        self.display = display.Display(display_name)
        self.display.screen().root.change_attributes(event_mask=constants.PropertyChangeMask)
        self.begin = self.display.intern_atom("_NET_STARTUP_INFO_BEGIN")
        self.more = self.display.intern_atom("_NET_STARTUP_INFO")
        self.display.sync()
        self.pieces = {}
        self.messages = []

    def read(self):
        while self.display.pending_events():
            event = self.display.next_event()
            if event.type != self.constants.ClientMessage \
                    or event.client_type not in (self.begin, self.more):
                continue
            data = bytes(bytearray(event.data[1]))
            source = event.window.id
            if event.client_type == self.begin:
                self.pieces[source] = b""
            self.pieces[source] = self.pieces.get(source, b"") + data
            if b"\0" in self.pieces[source]:
                whole = self.pieces.pop(source).split(b"\0")[0]
                self.messages.append(whole.decode(errors="replace"))
        return self.messages

    def close(self):
        self.display.close()


def start_again(session, program, when, env_extra=None):
    """A later start; its status, or None when it did not end in time."""
    session.step("starting the program again %s" % when)
    env = dict(session.env)
    env.pop("NO_AT_BRIDGE", None)
    env.update(LC_ALL="C.UTF-8", LANG="C.UTF-8")
    env.update(env_extra or {})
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
    said = [line for line in session.program_output().splitlines() if "velkari:" in line]
    session.check(not said, "the first start says nothing of a running copy (%s)" % said)
    session.require(session.poll_for(lambda: Placement(x, screen).good(),
                                     what="the window maximised") is not None,
                    "the window opens maximised (%s)" % Placement(x, screen))
    window.app = session.wait_for("the program joins the accessibility bus",
                                  window.find_application, START_DEADLINE)
    check_accessible_tree(session, window)

    def comes_forward(when, typed, env_extra=None):
        status, errors = start_again(session, args.program, when, env_extra)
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
        # Started from a launcher with startup notification: the running
        # copy ends the launcher's busy feedback for this start.
        startup_id = "velkari-e2e-%d_TIME0" % os.getpid()
        launcher = StartupMessages(session.env["DISPLAY"])
        try:
            comes_forward("covered by another window:", "31", {"DESKTOP_STARTUP_ID": startup_id})
            removed = 'remove: ID="%s"' % startup_id
            session.check(session.poll_for(lambda: removed in launcher.read(), REACTION_SECONDS,
                                           what="the launcher told the start is complete")
                          is not None, "the launcher is told the start is complete (%s)"
                          % launcher.read())
        finally:
            launcher.close()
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

    # Another program of the user's, on the same bus.
    peer = silent_bus_peer(session.env["DBUS_SESSION_BUS_ADDRESS"])
    session.check(peer is not None, "a peer connects to the session bus and says nothing")
    try:
        bus = call_with_nonsense(session)
        comes_forward("after a peer's nonsense:", "53")
        bus.close_sync(None)
    finally:
        if peer is not None:
            peer.close()

    frozen_copy(session, window, x, args)

    # A copy that dies without a word leaves nothing behind: the next start
    # shows its own window.
    session.step("killing the running copy")
    session.program.kill()
    session.wait_for("the killed copy ends", lambda: session.program.poll() is not None,
                     expect_exit=True)
    session.wait_for("the killed copy's window goes", lambda: not window.x_windows(CAPTION),
                     expect_exit=True)
    # Started again with a double click: two starts at once, one window.
    env = dict(session.env)
    env.pop("NO_AT_BRIDGE", None)
    env.update(LC_ALL="C.UTF-8", LANG="C.UTF-8")
    session.step("starting the program twice at once")
    session.program = None  # neither start is the program until one ends
    starts = [session.start("double-click-%d" % n, [args.program], env=env) for n in (1, 2)]
    session.check(session.poll_for(lambda: window.x_window(CAPTION), START_DEADLINE,
                                   what="a new window after the copy was killed") is not None,
                  "after the running copy is killed, a new start shows its window")
    ended = session.poll_for(lambda: [start for start in starts if start.poll() is not None],
                             START_DEADLINE, what="one of two starts at once ending")
    session.require(ended is not None and len(ended) == 1,
                    "of two starts at once, one ends and one keeps running (%s)"
                    % [start.poll() for start in starts])
    session.check(ended[0].returncode == 0, "the start that ends ends with status 0 (status %s)"
                  % ended[0].returncode)
    session.check(len(window.x_windows(CAPTION)) == 1,
                  "two starts at once show one window (%d)" % len(window.x_windows(CAPTION)))
    session.program = next(start for start in starts if start is not ended[0])
    session.program_log = next(log for name, child, log in session.children
                               if child is session.program)

    fresh = X(session.env["DISPLAY"], int(window.x_window(CAPTION), 16))
    try:
        close_and_check_exit(session, fresh)
    finally:
        fresh.close()


def frozen_copy(session, window, x, args):
    """The running copy stopped (SIGSTOP): a later start opens its own
    window. Then, the frozen copy killed, the next start finds the new one;
    the new one is left as the running copy."""
    first = session.program
    session.step("freezing the running copy")
    os.kill(first.pid, signal.SIGSTOP)
    try:
        started = time.monotonic()
        second = session.start_program([args.program], {"LC_ALL": "C.UTF-8", "LANG": "C.UTF-8"})
        windows = session.poll_for(lambda: len(window.x_windows(CAPTION)) == 2, START_DEADLINE,
                                   what="a window of the later start's own")
        opened = time.monotonic() - started
        session.require(windows is not None, "with the running copy frozen, a later start opens "
                        "a window of its own")
        print("note the later start's window was there %.2f s after it started" % opened,
              flush=True)
        session.check(opened <= FROZEN_OPEN_SECONDS, "with the running copy frozen, the later "
                      "start's window is there within %d s (%.2f s)" % (FROZEN_OPEN_SECONDS, opened))
        session.check(second.poll() is None, "the later start keeps running with its window")
        said = [line for line in session.program_output().splitlines() if "velkari:" in line]
        session.check(len(said) == 1 and "yanıt vermedi" in said[0]
                      and "did not answer" in said[0],
                      "the later start says why on stderr, in one line in Turkish and English "
                      "(%s)" % said)
        # Its window works: the worked example on it.
        own = WindowOf(session, second.pid)
        own.app = session.wait_for("the later start's window on the accessibility bus",
                                   own.find_application, START_DEADLINE)
        check_accessible_tree(session, own)
        cases = [c for c in read_cases() if not c["messages"]]
        run_case(session, own, next((c for c in cases if all(c["counts"])), cases[0]))
    finally:
        first.kill()
    session.wait_for("the frozen copy ends", lambda: first.poll() is not None, expect_exit=True)
    session.wait_for("the frozen copy's window goes",
                     lambda: len(window.x_windows(CAPTION)) == 1)
    # The later start was in line for the name: it is the running copy now.
    status, errors = start_again(session, args.program, "with the frozen copy gone")
    session.check(status == 0, "with the frozen copy gone, a later start finds the copy that "
                  "took over and ends with status 0 (status %s%s)"
                  % (status, ", " + errors if errors else ""))
    session.check(len(window.x_windows(CAPTION)) == 1, "with the frozen copy gone, there is "
                  "still one window (%d)" % len(window.x_windows(CAPTION)))
    taken_over = int(window.x_window(CAPTION), 16)
    fresh = X(session.env["DISPLAY"], taken_over)
    try:
        session.check(session.poll_for(lambda: fresh.active_window() == taken_over,
                                       what="the copy that took over in front") is not None,
                      "the copy that took over comes forward (active %s)" % fresh.active_window())
    finally:
        fresh.close()


if __name__ == "__main__":
    main()
