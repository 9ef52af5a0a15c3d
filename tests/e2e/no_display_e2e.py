#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The real program started where it can open no display, as from a text
console, an ssh session without X forwarding or a broken session: each time
it ends with status 1 (no signal, no core dump) and says why on stderr in one
line, in Turkish and English, naming what DISPLAY and WAYLAND_DISPLAY held.
Where an X server does answer but Qt's platform fails (a platform the user
named that is not there), the line says that instead.

Usage: no_display_e2e.py PATH-TO-velkari
"""
import argparse
import os
import resource
import subprocess
import sys

sys.dont_write_bytecode = True  # nothing written beside the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import COMMAND_DEADLINE, Abort, Session  # noqa: E402

NOT_FOUND = "velkari: Ekran bulunamadı / no display found: "
NOT_OPENED = "velkari: Ekran açılamadı / the display could not be opened: "


def free_display_number():
    """A display number no X server uses here (no socket, no lock)."""
    for number in range(4000, 5000):
        if not (os.path.exists("/tmp/.X11-unix/X%d" % number)
                or os.path.exists("/tmp/.X%d-lock" % number)):
            return number
    raise Abort("no free display number between 4000 and 4999")


def no_core_dump():
    resource.setrlimit(resource.RLIMIT_CORE, (0, 0))


def run_without_display(session, program, env_changes, case):
    env = {k: v for k, v in session.env.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE", "QT_QPA_PLATFORM")}
    env.update(env_changes)
    session.step("starting the program: %s" % case)
    try:
        done = subprocess.run([program], env=env, stdin=subprocess.DEVNULL,
                              capture_output=True, timeout=COMMAND_DEADLINE,
                              preexec_fn=no_core_dump)
    except subprocess.TimeoutExpired:
        raise Abort("%s: the program did not end within %d s" % (case, COMMAND_DEADLINE))
    return done.returncode, done.stderr.decode(errors="replace"), done.stdout


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    args = parser.parse_args()
    program = os.path.abspath(args.program)

    with Session() as session:
        unreachable = ":%d" % free_display_number()
        # (case, environment, the line expected on stderr)
        cases = [
            ("no DISPLAY, no WAYLAND_DISPLAY", {},
             NOT_FOUND + "DISPLAY is unset, WAYLAND_DISPLAY is unset"),
            ("DISPLAY naming no X server", {"DISPLAY": unreachable},
             NOT_FOUND + 'DISPLAY is "%s" but no X server answers there, '
             "WAYLAND_DISPLAY is unset" % unreachable),
            ("a Wayland session whose compositor is gone, no X server",
             {"WAYLAND_DISPLAY": "wayland-velkari-gone", "XDG_SESSION_TYPE": "wayland"},
             NOT_FOUND + 'DISPLAY is unset, WAYLAND_DISPLAY is "wayland-velkari-gone"'),
            ("a Wayland session whose compositor is gone, Xwayland gone too",
             {"DISPLAY": unreachable, "WAYLAND_DISPLAY": "wayland-velkari-gone",
              "XDG_SESSION_TYPE": "wayland"},
             NOT_FOUND + 'DISPLAY is "%s" but no X server answers there, '
             'WAYLAND_DISPLAY is "wayland-velkari-gone"' % unreachable),
            ("an X server there, a platform named that Qt lacks",
             {"DISPLAY": session.env["DISPLAY"], "QT_QPA_PLATFORM": "velkari-none"},
             NOT_OPENED + 'DISPLAY is "%s" and answers, QT_QPA_PLATFORM is "velkari-none"; '
             % session.env["DISPLAY"]),
        ]
        for case, changes, expected in cases:
            status, errors, output = run_without_display(session, program, changes, case)
            lines = errors.splitlines()
            session.check(status == 1, "%s: the program ends with status 1 (status %s%s)"
                          % (case, status, ", a signal" if status < 0 else ""))
            # Qt's own reason ends the line where the X server answers.
            whole = not expected.endswith("; ")
            session.check(len(lines) == 1 and (lines[0] == expected if whole
                                               else lines[0].startswith(expected)),
                          "%s: stderr is the one line %r%s (reads %r)"
                          % (case, expected, "" if whole else "...", errors))
            session.check(not output, "%s: nothing on stdout (reads %r)" % (case, output))


if __name__ == "__main__":
    main()
