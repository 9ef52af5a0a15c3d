#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Another local user gets there first. The program's user has no
XDG_RUNTIME_DIR (after `su -`, `ssh -X`, startx without logind), and another
user has already made /tmp/runtime-<user>, put sockets that answer any
request and junk files, directories and dangling links under every name a
running-copy lock or socket could have, in /tmp and in the folder the program
is started from, and tried to take the application's name on the user's
session bus. The program still opens its window, writes nothing in those
folders, and its own second start finds it and ends with status 0.

Both users are made for the run with useradd and removed after it, so this
runs as root (as CI does); otherwise it is skipped.

Usage: other_user_e2e.py PATH-TO-velkari --wm COMMAND
"""
import argparse
import os
import pwd
import shutil
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # nothing written beside the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import COMMAND_DEADLINE, START_DEADLINE, Session, _read_line_from  # noqa: E402
from window_e2e import CAPTION  # noqa: E402
from window_manager_e2e import X, close_and_check_exit  # noqa: E402

SKIPPED = 77
APPLICATION_ID = "org.velkari.velkari"

# What the other user runs: makes the junk and listens on the sockets,
# answering every connection as a running copy would have, until ended.
INTRUDER = r"""
import os, socket, sys
names, folders = sys.argv[1].split(","), sys.argv[2].split(",")
os.mkdir(sys.argv[3], 0o700)
listeners = []
for folder in folders:
    for name in names:
        base = os.path.join(folder, name)
        with open(base + ".lock", "w") as junk:
            junk.write("not a lock\n")
        os.mkdir(base + ".lock.rmlock")
        os.symlink("/nonexistent/velkari", base + ".socket.lock")
        open(base, "w").close()
        listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        listener.bind(base + ".socket")
        os.chmod(base + ".socket", 0o777)
        listener.listen(16)
        listeners.append(listener)
print("ready", flush=True)
import select
while True:
    ready, _, _ = select.select(listeners, [], [])
    for listener in ready:
        peer, _ = listener.accept()
        peer.sendall(b"coming\n")
        peer.close()
"""


def make_user(session, name, users):
    session.step("making the user %s" % name)
    done = subprocess.run(["useradd", "--system", "--user-group", "--no-create-home",
                           "--home-dir", "/nonexistent", "--shell", "/usr/sbin/nologin", name],
                          capture_output=True, text=True, timeout=COMMAND_DEADLINE)
    session.require(done.returncode == 0, "the user %s is made (%s)" % (name, done.stderr.strip()))
    users.append(name)
    return pwd.getpwnam(name)


def remove_users(users):
    for name in users:
        subprocess.run(["userdel", name], capture_output=True, timeout=COMMAND_DEADLINE)


def as_user(user):
    return {"user": user.pw_uid, "group": user.pw_gid, "extra_groups": []}


def start_bus_as(session, user, env, folder):
    """The user's session bus, its socket in `folder`."""
    session.step("starting the session bus of %s" % user.pw_name)
    read_end, write_end = os.pipe()
    session.start("owner-bus", ["dbus-daemon", "--session", "--nofork", "--nopidfile",
                                "--address=unix:dir=" + folder,
                                "--print-address=%d" % write_end],
                  env=env, pass_fds=[write_end], **as_user(user))
    os.close(write_end)
    try:
        return _read_line_from(read_end, START_DEADLINE, "the owner's session bus tells its address")
    finally:
        os.close(read_end)


def bus_call_as(user, env, address, *arguments):
    """dbus-send on the bus at `address` as `user`: (status, output)."""
    done = subprocess.run(["dbus-send", "--bus=" + address, "--print-reply", "--reply-timeout=5000",
                           *arguments], env=env, capture_output=True, text=True,
                          timeout=COMMAND_DEADLINE, **as_user(user))
    return done.returncode, (done.stdout + done.stderr).strip()


def owned_by(user, folder):
    return sorted(entry for entry in os.listdir(folder)
                  if os.lstat(os.path.join(folder, entry)).st_uid == user.pw_uid)


def readable_suppressions(options, folder):
    """OPTIONS (a sanitizer's a:b:c settings) with each suppressions file
    copied into FOLDER, where the program's user can read it."""
    settings = []
    for setting in options.split(":"):
        key, _, value = setting.partition("=")
        if key == "suppressions" and value:
            copy = os.path.join(folder, os.path.basename(value))
            shutil.copy(value, copy)
            os.chmod(copy, 0o644)
            setting = "suppressions=" + copy
        settings.append(setting)
    return ":".join(settings)


def remove(path):
    if os.path.isdir(path) and not os.path.islink(path):
        shutil.rmtree(path, ignore_errors=True)
    elif os.path.lexists(path):
        os.unlink(path)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("--wm", required=True)
    args = parser.parse_args()
    if os.geteuid() != 0:
        print("skip: making two local users for this test needs root (CI runs as root); "
              "a user namespace maps only one uid without newuidmap", flush=True)
        sys.exit(SKIPPED)

    users, folders = [], []
    with Session() as session:
        try:
            run(session, args, users, folders)
        finally:
            session.end_children()
            for path in folders:
                remove(path)
            remove_users(users)


def run(session, args, users, folders):
    session.start_window_manager(args.wm)
    owner = make_user(session, "vk-own-%d" % os.getpid(), users)
    intruder = make_user(session, "vk-oth-%d" % os.getpid(), users)

    home = tempfile.mkdtemp(prefix="velkari-e2e-home-")
    folders.append(home)
    os.chown(home, owner.pw_uid, owner.pw_gid)
    # The bus's socket where the other user can reach it: the bus itself
    # must turn the other user away.
    bus_folder = tempfile.mkdtemp(prefix="velkari-e2e-bus-")
    folders.append(bus_folder)
    os.chown(bus_folder, owner.pw_uid, owner.pw_gid)
    os.chmod(bus_folder, 0o755)
    # The folder the program is started from is one both users write to,
    # as /tmp is.
    start_folder = tempfile.mkdtemp(prefix="velkari-e2e-shared-")
    folders.append(start_folder)
    os.chmod(start_folder, 0o1777)
    runtime = "/tmp/runtime-%s" % owner.pw_name
    display = session.env["DISPLAY"].lstrip(":")
    # Every name the lock and socket had: the display as it was written.
    names = ["%s-_%s" % (APPLICATION_ID, display), "%s-_%s_0" % (APPLICATION_ID, display),
             "%s-unix_%s" % (APPLICATION_ID, display)]
    for name in names:
        folders.extend(os.path.join("/tmp", name + end)
                       for end in ("", ".lock", ".lock.rmlock", ".socket", ".socket.lock"))
    folders.append(runtime)
    session.require(not os.path.lexists(runtime), "%s does not exist before the run" % runtime)

    intruder_env = {"PATH": "/usr/bin:/bin", "HOME": "/nonexistent", "LC_ALL": "C.UTF-8"}
    session.step("the other user prepares the shared folders")
    watch = session.start("intruder", [sys.executable, "-c", INTRUDER, ",".join(names),
                                       ",".join(["/tmp", start_folder]), runtime],
                          env=intruder_env, stdout=subprocess.PIPE, **as_user(intruder))
    session.require(_read_line_from(watch.stdout.fileno(), START_DEADLINE,
                                    "the other user's junk and sockets ready") == "ready",
                    "the other user has made %s, sockets and junk under every old name"
                    % runtime)

    owner_env = {"PATH": "/usr/bin:/bin", "HOME": home, "DISPLAY": session.env["DISPLAY"],
                 "LC_ALL": "C.UTF-8", "LANG": "C.UTF-8"}
    for key in ("ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"):
        if key in os.environ:
            owner_env[key] = os.environ[key]
    owner_env["DBUS_SESSION_BUS_ADDRESS"] = start_bus_as(session, owner, owner_env, bus_folder)
    address = owner_env["DBUS_SESSION_BUS_ADDRESS"]

    # The other user cannot even reach the owner's bus, let alone take the
    # application's name on it.
    status, said = bus_call_as(intruder, intruder_env, address, "--dest=org.freedesktop.DBus",
                               "/org/freedesktop/DBus", "org.freedesktop.DBus.RequestName",
                               "string:" + APPLICATION_ID, "uint32:4")
    session.check(status != 0, "the other user cannot take %s on the owner's bus (%s)"
                  % (APPLICATION_ID, said))

    # The build tree may be where only root gets in (/root in CI): the
    # program's user runs a copy of the program from a folder of its own.
    program_folder = tempfile.mkdtemp(prefix="velkari-e2e-program-")
    folders.append(program_folder)
    os.chmod(program_folder, 0o755)
    program = os.path.join(program_folder, "velkari")
    shutil.copy2(args.program, program)
    os.chmod(program, 0o755)
    # So are the sanitizers' suppression files the sanitized build names.
    for key in ("LSAN_OPTIONS", "UBSAN_OPTIONS"):
        if key in owner_env:
            owner_env[key] = readable_suppressions(owner_env[key], program_folder)

    session.step("starting the program as its user")
    before = set(os.listdir(start_folder))
    session.program = session.start("program", [program], env=owner_env, cwd=start_folder,
                                    **as_user(owner))
    session.program_log = session.children[-1][2]
    x_window = session.wait_for("the window appears on the X server",
                                lambda: [line.split()[0] for line in session.x(
                                    "xwininfo", "-root", "-tree").splitlines()
                                    if '"' + CAPTION in line], START_DEADLINE)
    session.check(len(x_window) == 1, "the program opens its window (%d)" % len(x_window))
    said = [line for line in session.program_output().splitlines() if "velkari:" in line]
    session.check(not said, "the program says nothing of a running copy (%s)" % said)
    status, said = session.wait_for("the program owns its name on its bus", lambda: (
        lambda answer: answer if answer[0] == 0 else None)(bus_call_as(
            owner, owner_env, address, "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
            "org.freedesktop.DBus.GetNameOwner", "string:" + APPLICATION_ID)))
    session.check(status == 0, "the program owns %s on its own session bus" % APPLICATION_ID)

    session.step("starting the program again as its user")
    try:
        again = subprocess.run([program], env=owner_env, cwd=start_folder,
                               stdin=subprocess.DEVNULL, capture_output=True, text=True,
                               timeout=COMMAND_DEADLINE, **as_user(owner))
        status, errors = again.returncode, again.stderr.strip()
    except subprocess.TimeoutExpired:
        status, errors = None, "still running after %d s" % COMMAND_DEADLINE
    session.check(status == 0, "its second start finds it and ends with status 0 (status %s%s)"
                  % (status, ", " + errors if errors else ""))
    windows = [line for line in session.x("xwininfo", "-root", "-tree").splitlines()
               if '"' + CAPTION in line]
    session.check(len(windows) == 1, "there is still one window (%d)" % len(windows))

    session.check(set(os.listdir(start_folder)) == before,
                  "nothing is written in the folder it was started from (%s)"
                  % sorted(set(os.listdir(start_folder)) - before))
    written = [entry for entry in owned_by(owner, "/tmp")
               if entry not in (os.path.basename(home), os.path.basename(bus_folder),
                                os.path.basename(program_folder))]
    session.check(written == [], "nothing of the program's user in /tmp but the test's (%s)"
                  % written)
    session.check(os.lstat(runtime).st_uid == intruder.pw_uid and os.listdir(runtime) == [],
                  "%s is left as the other user made it" % runtime)

    x = X(session.env["DISPLAY"], int(x_window[0], 16))
    try:
        close_and_check_exit(session, x)
    finally:
        x.close()


if __name__ == "__main__":
    main()
