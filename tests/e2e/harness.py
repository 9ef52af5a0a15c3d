# SPDX-License-Identifier: GPL-3.0-or-later
"""A private desktop session for one end-to-end run of the real program.

Each run owns everything it starts: an X server, a D-Bus session bus, the
accessibility bus and its registry, optionally a window manager, and the
program, all under a temporary XDG_RUNTIME_DIR, so runs in parallel share
nothing with each other or with the machine. Every wait has a deadline and
names its step; a watchdog process (watchdog.py) ends the run with the step it
was stuck at, and ends every child on every exit path, even when Python itself
is killed. No child writes to our stdout or stderr: each has a log file, and
the program's is printed when the run fails, so a sanitizer report is seen.

    with Session() as session:          # X server and buses, checked
        session.start_window_manager("openbox")
        program = session.start_program([path])
        ...
        session.check(condition, "what was checked")

Leaving the block exits the process: 0 only when every check passed.
"""
import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
AT_SPI_BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"

# Deadlines in seconds, for a loaded 2-core machine.
START_DEADLINE = 60
STEP_DEADLINE = 30
COMMAND_DEADLINE = 30
# The whole run; ctest's own timeout for an e2e test is longer.
RUN_DEADLINE = int(os.environ.get("VELKARI_E2E_DEADLINE", "240"))

SANITIZER_MARKS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:",
                   "ERROR: UndefinedBehaviorSanitizer",
                   # The leak check itself could not run: no verdict on leaks.
                   "LeakSanitizer has encountered a fatal error")


class Abort(Exception):
    """The run cannot go on: something it needs did not happen. `recorded`
    when the failure is already counted and printed."""

    def __init__(self, reason, recorded=False):
        super().__init__(reason)
        self.recorded = recorded


class TimedOut(Abort):
    """A wait ran out of time (the program is still running)."""


def _read_line_from(fd, seconds, step):
    """One line written to `fd` by a child, within `seconds`."""
    deadline = time.monotonic() + seconds
    data = b""
    while not data.endswith(b"\n"):
        left = deadline - time.monotonic()
        if left <= 0 or not select.select([fd], [], [], left)[0]:
            raise Abort("%s: nothing within %d s" % (step, seconds))
        chunk = os.read(fd, 4096)
        if not chunk:
            raise Abort("%s: the process ended without an answer" % step)
        data += chunk
    return data.decode().strip()


class _ProbeWindow:
    """A small window mapped to see whether the window manager takes windows
    on (ICCCM WM_STATE, which only a window manager sets). One that is lost
    is replaced by a fresh one every half second."""

    RETRY_SECONDS = 0.5

    def __init__(self, display_name):
        from Xlib import X, display
        self.any_type = X.AnyPropertyType
        self.display = display.Display(display_name)
        self.wm_state = self.display.intern_atom("WM_STATE")
        self.window = None
        self._map_new()

    def _map_new(self):
        if self.window is not None:
            self.window.destroy()
        screen = self.display.screen()
        self.window = screen.root.create_window(0, 0, 64, 64, 0, screen.root_depth)
        self.window.set_wm_name("harness probe")
        self.window.map()
        self.display.sync()
        self.mapped_at = time.monotonic()

    def taken_on(self):
        if self.window.get_full_property(self.wm_state, self.any_type) is not None:
            return True
        if time.monotonic() - self.mapped_at > self.RETRY_SECONDS:
            self._map_new()
        return False

    def close(self):
        try:
            self.window.destroy()
            self.display.sync()
        finally:
            self.display.close()


class Session:
    def __init__(self, screen=(1280, 1024)):
        self.screen = screen
        self.failures = []
        self.checks = 0
        self.children = []  # (name, Popen, log path)
        self.program = None
        self.program_log = None
        self.work = tempfile.mkdtemp(prefix="velkari-e2e-")
        self.step_file = os.path.join(self.work, "step")
        self.runtime = os.path.join(self.work, "runtime")
        os.mkdir(self.runtime, 0o700)
        self.env = self._private_environment()
        self._group = None
        self._watchdog_pipe = None

    # Set-up and tear-down ------------------------------------------------

    def _private_environment(self):
        env = {k: v for k, v in os.environ.items()
               if not k.startswith(("DBUS_", "AT_SPI", "DISPLAY", "WAYLAND", "XDG_", "QT_"))}
        home = os.path.join(self.work, "home")
        os.mkdir(home)
        env.update(HOME=home, XDG_RUNTIME_DIR=self.runtime,
                   XDG_CONFIG_HOME=os.path.join(home, ".config"),
                   XDG_CACHE_HOME=os.path.join(home, ".cache"),
                   NO_AT_BRIDGE="1")
        return env

    def __enter__(self):
        self._start_watchdog()
        try:
            self.start_x_server()
            self.start_session_bus()
            self.start_accessibility_bus()
        except BaseException as error:
            self.__exit__(type(error), error, error.__traceback__)
        return self

    def __exit__(self, kind, error, trace):
        aborted = None
        if kind is not None and issubclass(kind, Abort):
            aborted = None if error.recorded else str(error)
        elif kind is not None and not issubclass(kind, SystemExit):
            import traceback
            aborted = "the test itself failed: %s" % "".join(
                traceback.format_exception_only(kind, error)).strip()
            traceback.print_exception(kind, error, trace)
        if aborted is not None:
            print("FAIL " + aborted, flush=True)
            self.failures.append(aborted)
        self._look_for_sanitizer_reports()
        if self.failures:
            self.print_logs()
        self.end_children()
        self._stop_watchdog()
        if not self.failures and self.checks == 0:
            print("FAIL nothing was checked", flush=True)
            self.failures.append("nothing was checked")
        if self.failures:
            print("FAILED: %d failure(s), %d check(s) made" % (len(self.failures), self.checks),
                  flush=True)
        os._exit(1 if self.failures else 0)

    def _start_watchdog(self):
        read_end, write_end = os.pipe()
        # The watchdog runs in a session of its own, so that ending our
        # children's process group never ends it.
        subprocess.Popen(
            [sys.executable, os.path.join(HERE, "watchdog.py"), str(read_end), str(os.getpid()),
             str(RUN_DEADLINE), self.work],
            pass_fds=[read_end], stdin=subprocess.DEVNULL, start_new_session=True)
        os.close(read_end)
        self._watchdog_pipe = os.fdopen(write_end, "w", buffering=1)

    def _stop_watchdog(self):
        # The watchdog removes the work directory once the pipe closes.
        self._watchdog_pipe.write("done\n")
        self._watchdog_pipe.close()

    def _tell_watchdog(self, line):
        self._watchdog_pipe.write(line + "\n")

    def step(self, what):
        """Names what the run is doing now, for the watchdog's report."""
        with open(self.step_file, "w") as out:
            out.write(what)

    def start(self, name, command, env=None, **options):
        """Starts a child in the run's process group, its output in a log."""
        log = os.path.join(self.work, name + ".log")
        with open(log, "wb") as out:
            child = subprocess.Popen(command, env=env or self.env, stdin=subprocess.DEVNULL,
                                     stdout=options.pop("stdout", out), stderr=out,
                                     process_group=self._group or 0, **options)
        if self._group is None:
            self._group = child.pid
            self._tell_watchdog("group %d" % child.pid)
        self._tell_watchdog("log %s %s" % (name, log))
        self.children.append((name, child, log))
        return child

    def end_children(self):
        for name, child, _ in reversed(self.children):
            if child.poll() is None:
                child.terminate()
        deadline = time.monotonic() + 5
        for name, child, _ in self.children:
            try:
                child.wait(max(0.1, deadline - time.monotonic()))
            except subprocess.TimeoutExpired:
                child.kill()
                child.wait()
        # What the children started themselves (the buses' daemons).
        if self._group is not None:
            try:
                os.killpg(self._group, signal.SIGKILL)
            except ProcessLookupError:
                pass

    # The session's services ----------------------------------------------

    def start_x_server(self):
        self.step("starting the X server")
        read_end, write_end = os.pipe()
        self.start("xvfb", ["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                            "%dx%dx24" % self.screen, "-nolisten", "tcp", "-noreset"],
                   pass_fds=[write_end])
        os.close(write_end)
        try:
            number = _read_line_from(read_end, START_DEADLINE, "the X server tells its display")
        finally:
            os.close(read_end)
        self.env["DISPLAY"] = ":" + number

    def start_session_bus(self):
        self.step("starting the session bus")
        read_end, write_end = os.pipe()
        self.start("session-bus", ["dbus-daemon", "--session", "--nofork", "--nopidfile",
                                   "--print-address=%d" % write_end], pass_fds=[write_end])
        os.close(write_end)
        try:
            address = _read_line_from(read_end, START_DEADLINE, "the session bus tells its address")
        finally:
            os.close(read_end)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address

    def start_accessibility_bus(self):
        """The accessibility bus and its registry, answering before any
        accessibility library connects (libatspi aborts the process when
        its first connection fails). One retry."""
        for attempt in (1, 2):
            self.step("starting the accessibility bus (attempt %d)" % attempt)
            launcher = self.start("a11y-launcher-%d" % attempt,
                                  [AT_SPI_BUS_LAUNCHER, "--launch-immediately", "--a11y=1"])
            try:
                address = self.wait_for("the accessibility bus tells its address",
                                        self._accessibility_address, START_DEADLINE)
                self.wait_for("the accessibility registry answers",
                              lambda: self._registry_answers(address), START_DEADLINE)
                # What a screen reader does when it starts: programs that
                # look at this switch their accessibility on.
                self.require(self._dbus_send(
                    "--session", "--dest=org.a11y.Bus", "/org/a11y/bus",
                    "org.freedesktop.DBus.Properties.Set", "string:org.a11y.Status",
                    "string:ScreenReaderEnabled", "variant:boolean:true") is not None,
                    "the session says a screen reader is running")
                # Only for this process's accessibility library, not for the
                # program: Qt 6.4 takes an address from the environment
                # before its bridge listens, and then never registers.
                os.environ.update(self.env)
                os.environ["AT_SPI_BUS_ADDRESS"] = address
                return
            except Abort as error:
                print("note %s" % error, flush=True)
                launcher.kill()
        raise Abort("the accessibility bus did not come up twice")

    def _dbus_send(self, *arguments):
        try:
            done = subprocess.run(["dbus-send", "--print-reply", "--reply-timeout=5000",
                                   *arguments], env=self.env, capture_output=True, text=True,
                                  timeout=COMMAND_DEADLINE)
        except subprocess.TimeoutExpired:
            return None
        return done.stdout if done.returncode == 0 else None

    def _accessibility_address(self):
        reply = self._dbus_send("--session", "--dest=org.a11y.Bus", "/org/a11y/bus",
                                "org.a11y.Bus.GetAddress")
        if reply and '"' in reply:
            return reply.split('"')[1]
        return None

    def _registry_answers(self, address):
        return self._dbus_send("--bus=" + address, "--dest=org.a11y.atspi.Registry",
                               "/org/a11y/atspi/registry", "org.freedesktop.DBus.Peer.Ping"
                               ) is not None

    def start_window_manager(self, command):
        """A window manager, running once it takes on a new window.

        Its announcement on the root window is not enough: openbox says it
        is there before it has finished starting, and a window mapped in
        the next few tens of milliseconds is never taken on (mapped neither
        by openbox nor by anyone). A user's window manager has long since
        started when the program does; so has this one, once it has taken
        on a window of the harness's own."""
        # A command with arguments comes as a list.
        arguments = command if isinstance(command, list) else [command]
        command = " ".join(arguments)
        self.step("starting the window manager %s" % command)
        manager = self.start("window-manager", arguments)
        self.wait_for("the window manager %s announces itself" % command,
                      lambda: manager.poll() is None
                      and "window id" in self.x("xprop", "-root", "_NET_SUPPORTING_WM_CHECK"),
                      START_DEADLINE)
        probe = _ProbeWindow(self.env["DISPLAY"])
        try:
            self.wait_for("the window manager %s takes on a new window" % command,
                          lambda: manager.poll() is None and probe.taken_on(),
                          START_DEADLINE)
        finally:
            probe.close()
        return manager

    def start_program(self, command, env=None):
        self.step("starting the program")
        program_env = dict(self.env)
        program_env.pop("NO_AT_BRIDGE", None)
        program_env.update(env or {})
        self.program = self.start("program", command, env=program_env)
        self.program_log = self.children[-1][2]
        return self.program

    # What tests use --------------------------------------------------------

    def check(self, condition, what):
        self.checks += 1
        print(("ok   " if condition else "FAIL ") + what, flush=True)
        if not condition:
            self.failures.append(what)
        return condition

    def require(self, condition, what):
        """A check that the rest of the run depends on."""
        if not self.check(condition, what):
            raise Abort(what, recorded=True)
        return condition

    def wait_for(self, what, predicate, seconds=STEP_DEADLINE, expect_exit=False):
        """The first true value of `predicate` within `seconds`; Abort
        naming `what` when there is none, or when the program has died
        (unless `expect_exit`). A predicate that raises counts as false: a
        screen-reader call fails while a window is changing."""
        self.step(what)
        deadline = time.monotonic() + seconds
        last_error = None
        while True:
            try:
                value = predicate()
            except Abort:
                raise
            except Exception as error:  # noqa: BLE001 - reported when time runs out
                value, last_error = None, error
            if value:
                return value
            if (not expect_exit and self.program is not None
                    and self.program.poll() is not None):
                raise Abort("%s: the program ended with status %s"
                            % (what, self.program.returncode))
            if time.monotonic() >= deadline:
                raise TimedOut("%s: not within %d s%s" % (
                    what, seconds, "" if last_error is None else " (last error: %s)" % last_error))
            time.sleep(0.05)

    def poll_for(self, predicate, seconds=STEP_DEADLINE, what="waiting for the window"):
        """Like wait_for, but None instead of Abort when time runs out; the
        program's death still ends the run."""
        try:
            return self.wait_for(what, predicate, seconds)
        except TimedOut:
            return None

    def x(self, *command):
        """Output of an X client command (xprop, xwininfo, xdotool)."""
        try:
            done = subprocess.run(command, env=self.env, capture_output=True, text=True,
                                  timeout=COMMAND_DEADLINE)
        except subprocess.TimeoutExpired:
            raise Abort("%s did not answer within %d s" % (command[0], COMMAND_DEADLINE))
        return done.stdout if done.returncode == 0 else ""

    def program_output(self):
        if self.program_log is None or not os.path.exists(self.program_log):
            return ""
        with open(self.program_log, errors="replace") as log:
            return log.read()

    def _look_for_sanitizer_reports(self):
        output = self.program_output()
        if any(mark in output for mark in SANITIZER_MARKS):
            self.check(False, "the program runs without a sanitizer report")

    def print_logs(self):
        for name, child, _ in self.children:
            if name == "window-manager" and child.poll() is not None:
                print("---- the window manager ended with status %d ----" % child.returncode,
                      flush=True)
        for name, _, log in self.children:
            if name not in ("program", "window-manager", "orca", "speech-dispatcher") \
                    or not os.path.exists(log):
                continue
            with open(log, errors="replace") as text:
                content = text.read()[-20000:]
            if content.strip():
                print("---- %s output ----\n%s---- end of %s output ----" % (name, content, name),
                      flush=True)
