# SPDX-License-Identifier: GPL-3.0-or-later
"""Ends one end-to-end run that is stuck, and cleans up after every run.

Started by harness.Session in a session of its own, with the read end of a
pipe. The run writes lines to it:
    group PGID          the process group of the run's children
    log NAME PATH       a child's log file
    done                the run has ended its children itself
When the pipe closes (the run ended, however it ended) the watchdog kills
what is left of the group and removes the work directory. When the deadline
passes first, it prints the step the run was at and the program's last
output, then kills the group and the run itself, so that ctest sees a
failure with a reason instead of a timeout.

Usage: watchdog.py READ-FD RUN-PID DEADLINE-SECONDS WORK-DIR
"""
import os
import select
import shutil
import signal
import sys
import time


def kill_group(group):
    if group is None:
        return
    try:
        os.killpg(group, signal.SIGKILL)
    except (ProcessLookupError, PermissionError):
        pass


def tail(path, size=6000):
    try:
        with open(path, "rb") as log:
            log.seek(0, os.SEEK_END)
            log.seek(max(0, log.tell() - size))
            return log.read().decode(errors="replace")
    except OSError:
        return ""


def main():
    read_fd, run_pid, seconds, work = int(sys.argv[1]), int(sys.argv[2]), float(sys.argv[3]), sys.argv[4]
    deadline = time.monotonic() + seconds
    group, logs, pending = None, {}, b""
    timed_out = False
    while True:
        left = deadline - time.monotonic()
        if left <= 0:
            timed_out = True
            break
        if not select.select([read_fd], [], [], left)[0]:
            continue
        chunk = os.read(read_fd, 4096)
        if not chunk:
            break
        pending += chunk
        *lines, pending = pending.split(b"\n")
        for line in lines:
            words = line.decode(errors="replace").split(" ", 2)
            if words[0] == "group":
                group = int(words[1])
            elif words[0] == "log" and len(words) == 3:
                logs[words[1]] = words[2]
    if timed_out:
        step = tail(os.path.join(work, "step"), 400).strip() or "before the first step"
        report = ["FAIL watchdog: the run did not finish within %d s; stuck at: %s"
                  % (seconds, step)]
        for name in ("program", "window-manager"):
            if name in logs and tail(logs[name]).strip():
                report.append("---- end of %s output ----\n%s" % (name, tail(logs[name])))
        # The run's stdout may be gone with it; stderr is ctest's too.
        print("\n".join(report), file=sys.stderr, flush=True)
        kill_group(group)
        try:
            os.kill(run_pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
    else:
        kill_group(group)
    shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
