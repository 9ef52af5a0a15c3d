#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The real program under a window manager while another X client writes
nonsense where the program looks: the work area and the current desktop on
the root window, the frame extents, the EWMH and the ICCCM state on the
program's window
(huge, negative, empty, of another type or item size, too short, very long),
and a thousand requests to unmaximise it. Built with the asan preset the
program must report nothing; in any build it must stay responsive, use no
processor time once the nonsense stops, stop talking to the window manager
and end maximised in the work area again.

Usage: hostile_x_e2e.py PATH-TO-velkari --wm COMMAND
"""
import argparse
import os
import sys
import time

sys.dont_write_bytecode = True  # nothing written beside the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import START_DEADLINE, Session  # noqa: E402
from window_e2e import FIELD_NAMES  # noqa: E402
from window_manager_e2e import X, Placement, close_and_check_exit, start_and_find_window  # noqa: E402,E501

SCREEN = (1280, 1024)
UNMAXIMISE_REQUESTS = 1000
# The window must stop changing its state for this long once the requests
# stop, within QUIET_DEADLINE seconds.
QUIET_SECONDS = 3
QUIET_DEADLINE = 60
# Processor time the program may use in QUIET_SECONDS of doing nothing: far
# above an idle program's, far below a busy loop's.
IDLE_CPU_SECONDS = 0.6

BIG = 0x7FFFFFFF
NEGATIVE = 0x80000000
ALL_ONES = 0xFFFFFFFF


def hostile_values(x):
    """(window, property, type, format, items) that another client may
    write; the window is "root" or "program"."""
    cardinal, atom, string = x.xatom.CARDINAL, x.xatom.ATOM, x.xatom.STRING
    junk_atoms = [x.atom("_NET_WM_STATE_HIDDEN")] + list(range(1, 5000))
    return [
        ("root", "_NET_WORKAREA", cardinal, 32, [BIG] * 4),
        ("root", "_NET_WORKAREA", cardinal, 32, [NEGATIVE, NEGATIVE, ALL_ONES, ALL_ONES]),
        ("root", "_NET_WORKAREA", cardinal, 32, [ALL_ONES, 0, BIG, 1]),
        ("root", "_NET_WORKAREA", cardinal, 32, [0, 0, 0, 0]),
        ("root", "_NET_WORKAREA", cardinal, 32, [30000, 30000, 100, 100]),
        ("root", "_NET_WORKAREA", cardinal, 32, [0, 0, 1280]),
        ("root", "_NET_WORKAREA", cardinal, 32, [0, 0, 1280, 1024] * 3000),
        ("root", "_NET_WORKAREA", cardinal, 16, [0, 0, 1280, 1024]),
        ("root", "_NET_WORKAREA", string, 8, b"0 0 1280 1024"),
        ("root", "_NET_WORKAREA", cardinal, 32, []),
        ("root", "_NET_CURRENT_DESKTOP", cardinal, 32, [ALL_ONES]),
        ("root", "_NET_CURRENT_DESKTOP", cardinal, 32, [0x40000000]),
        ("root", "_NET_CURRENT_DESKTOP", string, 8, b"\xff\xff"),
        ("program", "_NET_FRAME_EXTENTS", cardinal, 32, [NEGATIVE] * 4),
        ("program", "_NET_FRAME_EXTENTS", cardinal, 32, [ALL_ONES, BIG, ALL_ONES, BIG]),
        ("program", "_NET_FRAME_EXTENTS", cardinal, 32, [4, 4]),
        ("program", "_NET_FRAME_EXTENTS", atom, 32, [1, 2, 3, 4]),
        ("program", "_NET_FRAME_EXTENTS", cardinal, 8, b"\x00" * 16),
        ("program", "_NET_WM_STATE", cardinal, 32, [x.atom("_NET_WM_STATE_MAXIMIZED_VERT")]),
        ("program", "_NET_WM_STATE", atom, 32, junk_atoms),
        ("program", "_NET_WM_STATE", atom, 32, [x.atom("_NET_WM_STATE_SHADED")] * 50),
        ("program", "_NET_WM_STATE", atom, 32, []),
        ("program", "_NET_WM_STATE", atom, 16, [1, 2, 3]),
        ("program", "WM_STATE", x.atom("WM_STATE"), 32, [3, 0]),
        ("program", "WM_STATE", x.atom("WM_STATE"), 32, [ALL_ONES]),
        ("program", "WM_STATE", x.atom("WM_STATE"), 32, []),
        ("program", "WM_STATE", cardinal, 32, [3, 0]),
    ]


def saved(x, window, name):
    """A property as it is, to put back: (type, format, items) or None."""
    reply = window.get_full_property(x.atom(name), x.constants.AnyPropertyType)
    if reply is None:
        return None
    return reply.property_type, reply.format, list(reply.value)


def put_back(x, window, name, value):
    if value is None:
        window.delete_property(x.atom(name))
    else:
        window.change_property(x.atom(name), value[0], value[1], value[2])


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("--wm", required=True, help="the window manager to run, such as openbox")
    args = parser.parse_args()

    with Session(screen=SCREEN) as session:
        session.start_window_manager(args.wm)
        window, _, x = start_and_find_window(session, args.program)
        try:
            run(session, window, x)
        finally:
            x.close()


def run(session, window, x):
    session.require(session.poll_for(lambda: Placement(x, SCREEN).good(),
                                     what="the window maximised at start") is not None,
                    "the window opens maximised in the work area (%s)" % Placement(x, SCREEN))
    targets = {"root": x.root, "program": x.window}
    names = {(where, name) for where, name, *_ in hostile_values(x)}
    originals = {key: saved(x, targets[key[0]], key[1]) for key in names}

    def write(where, name, kind, size, items):
        targets[where].change_property(x.atom(name), kind, size, items)
        x.display.sync()

    # Each value is read when the window manager next reports the window
    # maximised: so each is written, the window unmaximised, and the value
    # written again (the window manager rewrites its own properties).
    session.step("writing hostile values")
    for value in hostile_values(x):
        write(*value)
        x.request_unmaximise()
        time.sleep(0.2)
        write(*value)
        time.sleep(0.2)
        session.require(session.program.poll() is None,
                        "the program runs on after %s %s set to %s"
                        % (value[0], value[1], str(value[4])[:40]))
    session.step("sending %d requests to unmaximise the window" % UNMAXIMISE_REQUESTS)
    for number in range(UNMAXIMISE_REQUESTS):
        if number % 100 == 0:
            write(*hostile_values(x)[number // 100 % 2])
            write(*hostile_values(x)[13 + number // 100 % 2])
        x.request_unmaximise()
    session.check(session.program.poll() is None,
                  "the program runs on after %d requests to unmaximise it" % UNMAXIMISE_REQUESTS)
    for (where, name), value in originals.items():
        put_back(x, targets[where], name, value)
    x.display.sync()

    # The exchange with the window manager ends: the window's state stops
    # changing, and the program then uses no processor time.
    x.count_state_changes()

    def quiet():
        before = x.count_state_changes()
        time.sleep(QUIET_SECONDS)
        return x.count_state_changes() == before

    session.check(session.poll_for(quiet, QUIET_DEADLINE,
                                   what="the state changes stop") is not None,
                  "the window's state stops changing within %d s (%d changes counted)"
                  % (QUIET_DEADLINE, x.state_changes))
    pid = session.program.pid
    start = cpu_seconds(pid)
    time.sleep(QUIET_SECONDS)
    used = cpu_seconds(pid) - start
    session.check(used < IDLE_CPU_SECONDS, "the program idles once the requests stop "
                  "(%.2f s of processor time in %d s)" % (used, QUIET_SECONDS))

    # And it still works: maximised in the real work area, and answering.
    session.check(session.poll_for(lambda: Placement(x, SCREEN).good(),
                                   what="the window maximised again") is not None,
                  "the window ends maximised in the work area (%s)" % Placement(x, SCREEN))
    window.app = session.wait_for("the program joins the accessibility bus",
                                  window.find_application, START_DEADLINE)
    window.fields = {node.name: node for node in window.descendants(window.app)
                     if node.name in FIELD_NAMES}
    session.require(len(window.fields) == len(FIELD_NAMES), "every field is on the bus")
    window.type_into(FIELD_NAMES[0], "12")
    session.check(session.poll_for(lambda: window.text(FIELD_NAMES[0]) == "12",
                                   what="typing into Doğru Matematik") is not None,
                  "the window still takes typed keys (reads %r)" % window.text(FIELD_NAMES[0]))

    close_and_check_exit(session, x)


if __name__ == "__main__":
    main()
