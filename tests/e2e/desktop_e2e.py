#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The real program on a real desktop, as a student meets it there.

--desktop xfce: an Xfce session (xfsettingsd serving XSETTINGS from xfconf,
xfwm4, xfce4-panel with its default panel) in a dark GTK theme, where Qt
picks its gtk3 platform theme by itself. The window opens maximised in the
work area the panel leaves, off the taskbar, with the keyboard on "Hesapla "
and its focus frame drawn; it is dark throughout (form, fields and buttons
of one kind); the worked example comes out right; rolled up by xfwm4's
button it comes back whole; the theme changed to a light one through
xfconf while it runs, it stays one theme (it follows where Qt's platform
theme passes the change on; Qt 6.4's gtk3 theme does not); a second start
brings the window forward.

--desktop gnome-x11: mutter as GNOME's X11 window manager, Qt's gtk3
platform theme in GNOME's default light theme: maximised, off the taskbar,
keyboard and focus frame on "Hesapla ", light throughout, the worked
example, a second start bringing the window forward.

--desktop gnome-wayland: the same on GNOME's Wayland compositor, headless
mutter with Xwayland, in a mount and network namespace of the test's own
(unshare, with a fresh /tmp) so that its X display and sockets are its own;
it needs no system bus. The program runs on X11 through Xwayland.

--desktop qt6ct: the qt6ct platform theme under xfwm4, starting with a dark
colour scheme; its configuration changed to a light one while the window is
open, the window follows (qt6ct passes the change on as a new palette), and
is light throughout.

Usage: desktop_e2e.py PATH-TO-velkari --desktop xfce|gnome-x11|gnome-wayland|qt6ct [--shots DIR]
--shots saves a PNG of the screen at each stage, to look at.
"""
import argparse
import os
import shutil
import struct
import subprocess
import sys
import zlib

sys.dont_write_bytecode = True  # nothing written beside the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import COMMAND_DEADLINE, START_DEADLINE, Abort, Session  # noqa: E402
from second_start_e2e import start_again  # noqa: E402
from window_e2e import CAPTION, FIELD_NAMES, Window, check_accessible_tree, read_cases, run_case  # noqa: E402,E501
from window_manager_e2e import X, Placement, check_keyboard, check_rolled_down  # noqa: E402

SCREEN = (1280, 1024)
PANEL_DEFAULTS = "/etc/xdg/xfce4/panel/default.xml"
QT6CT_COLOURS = "/usr/share/qt6ct/colors"


def program_windows(window):
    """The program's own top-level X windows with the caption: mutter 48
    gives a window a frame window of its own (mutter-x11-frames) that bears
    its title too, but not its class."""
    return [line.split()[0]
            for line in window.session.x("xwininfo", "-root", "-tree").splitlines()
            if '"' + CAPTION in line and '("velkari" "velkari")' in line]


def luminance(rgb):
    def linear(c):
        c /= 255
        return c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (linear(c) for c in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def is_light(rgb):
    """Black text stands out on it at least as well as white."""
    lum = luminance(rgb)
    return (lum + 0.05) / 0.05 >= 1.05 / (lum + 0.05)


class Screen:
    """Pixels as the user sees them."""

    def __init__(self, x):
        self.x = x

    def pixel(self, left, top):
        data = self.x.grab(left, top, 1, 1)
        return (data[2], data[1], data[0]) if data is not None else None

    def save_png(self, path):
        try:
            geometry = self.x.root.get_geometry()
            width, height = geometry.width, geometry.height
            data = self.x.root.get_image(0, 0, width, height, self.x.constants.ZPixmap,
                                         0xFFFFFFFF).data
        except self.x.error.BadMatch:  # Xwayland: the program's window alone
            geometry = self.x.window.get_geometry()
            width, height = geometry.width, geometry.height
            data = self.x.window.get_image(0, 0, width, height, self.x.constants.ZPixmap,
                                           0xFFFFFFFF).data
        stride = len(data) // height
        rows = bytearray()
        for row in range(height):
            line = data[row * stride:row * stride + width * 4]
            rows.append(0)
            for at in range(0, width * 4, 4):
                rows += bytes((line[at + 2], line[at + 1], line[at]))

        def chunk(kind, body):
            return (struct.pack(">I", len(body)) + kind + body
                    + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))
        with open(path, "wb") as out:
            out.write(b"\x89PNG\r\n\x1a\n"
                      + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                      + chunk(b"IDAT", zlib.compress(bytes(rows), 6)) + chunk(b"IEND", b""))


def extents(window, node):
    box = node.queryComponent().getExtents(window.pyatspi.DESKTOP_COORDS)
    return box.x, box.y, box.width, box.height


def theme_samples(window, x, screen):
    """The form's background, an empty count field's and a button's face,
    where nothing else is drawn on them."""
    left, top, width, height = x.client_rect()
    field = extents(window, window.fields[FIELD_NAMES[3]])
    button = extents(window, window.buttons["ÇIKIŞ"])
    return {
        "form": screen.pixel(left + 2, top + height - 3),
        "field": screen.pixel(field[0] + field[2] - 5, field[1] + field[3] // 2),
        "button": screen.pixel(button[0] + 6, button[1] + button[3] // 2),
    }


def ink_of(x, box):
    """The colour of the text drawn in `box`: of the pixels that are not
    its background (the most frequent), the one farthest from it."""
    left, top, width, height = box
    data = x.grab(left, top, width, height)
    if data is None:
        return (0, 0, 0)  # not readable now: not taken for blue
    pixels = [(data[at + 2], data[at + 1], data[at]) for at in range(0, len(data), 4)]
    background = max(set(pixels), key=pixels.count)
    return max(pixels, key=lambda p: sum(abs(a - b) for a, b in zip(p, background)))


def captions_not_blue(window, x):
    """The labels whose text is not drawn in the designed blue."""
    labels = [node for node in window.descendants(window.app)
              if node.getRole() == window.pyatspi.ROLE_LABEL and node.name.strip()]
    wrong = []
    for label in labels:
        red, green, blue = ink_of(x, extents(window, label))
        if not (blue >= 160 and red <= 80 and green <= 80):
            wrong.append("%s #%02x%02x%02x" % (label.name, red, green, blue))
    return wrong


def one_theme(samples, light):
    return all(rgb is not None and is_light(rgb) == light for rgb in samples.values())


def describe(samples):
    return ", ".join("%s #%02x%02x%02x" % ((name,) + rgb) if rgb else "%s unreadable" % name
                     for name, rgb in samples.items())


def check_one_theme(session, window, x, screen, light, when):
    kind = "light" if light else "dark"
    samples = session.poll_for(lambda: one_theme(theme_samples(window, x, screen), light)
                               and theme_samples(window, x, screen),
                               what="%s: the window %s throughout" % (when, kind))
    session.check(samples is not None, "%s the window is %s throughout (%s)"
                  % (when, kind, describe(theme_samples(window, x, screen))))


def run_tool(session, command, what):
    try:
        done = subprocess.run(command, env=session.env, stdin=subprocess.DEVNULL,
                              capture_output=True, text=True, timeout=COMMAND_DEADLINE)
    except subprocess.TimeoutExpired:
        raise Abort("%s: %s did not end within %d s" % (what, command[0], COMMAND_DEADLINE))
    if done.returncode != 0:
        raise Abort("%s: %s failed: %s" % (what, command[0], done.stderr.strip()))


def set_gtk_theme(session, name):
    run_tool(session, ["xfconf-query", "-c", "xsettings", "-p", "/Net/ThemeName", "-n",
                       "-t", "string", "-s", name], "setting the GTK theme to %s" % name)


def start_xfce(session):
    """xfsettingsd, xfwm4 and xfce4-panel as an Xfce session starts them,
    the panel with its default layout (as chosen on its first start)."""
    channels = os.path.join(session.env["XDG_CONFIG_HOME"], "xfce4", "xfconf",
                            "xfce-perchannel-xml")
    os.makedirs(channels)
    shutil.copy(PANEL_DEFAULTS, os.path.join(channels, "xfce4-panel.xml"))
    session.step("setting the dark theme through xfconf")
    set_gtk_theme(session, "Adwaita-dark")
    session.step("starting xfsettingsd")
    settings = session.start("xfsettingsd", ["xfsettingsd", "--disable-wm-check", "--replace"])
    session.wait_for("xfsettingsd owns the XSETTINGS selection",
                     lambda: settings.poll() is None and owner_of(session), START_DEADLINE)
    session.start_window_manager("xfwm4")
    session.step("starting xfce4-panel")
    session.start("xfce4-panel", ["xfce4-panel", "--disable-wm-check"])
    # A session has its panel up before the user starts a program; on a
    # loaded machine a window maximised before the panel took its room is
    # not always fitted to the smaller work area by xfwm4.
    x = X(session.env["DISPLAY"])
    try:
        session.wait_for("xfce4-panel takes its room from the work area",
                         lambda: work_area_below_panel(x), START_DEADLINE)
    finally:
        x.close()


def owner_of(session):
    """Whether the XSETTINGS selection of screen 0 has an owner."""
    from Xlib import display
    connection = display.Display(session.env["DISPLAY"])
    try:
        return connection.get_selection_owner(connection.intern_atom("_XSETTINGS_S0")) != 0
    finally:
        connection.close()


def work_area_below_panel(x):
    area = x.work_area(SCREEN)
    return area[3] < SCREEN[1] and area


def write_qt6ct(session, scheme):
    folder = os.path.join(session.env["XDG_CONFIG_HOME"], "qt6ct")
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, "qt6ct.conf")
    # Written beside and renamed, as qt6ct's own dialog saves it.
    with open(path + ".new", "w") as out:
        out.write("[Appearance]\ncolor_scheme_path=%s\ncustom_palette=true\nstyle=Fusion\n"
                  % os.path.join(QT6CT_COLOURS, scheme))
    os.replace(path + ".new", path)


class WaylandSession(Session):
    """A session whose display is headless mutter on Wayland, with Xwayland
    for X11 clients, in place of Xvfb. Run in a mount and network namespace
    of its own (see main): its /tmp, and so its X display number and X
    sockets, are its own."""

    WAYLAND_DISPLAY = "velkari-wayland"

    def start_x_server(self):
        # mutter tells the session bus about its displays.
        self.start_session_bus()
        self.step("starting mutter, headless on Wayland")
        self.env["XDG_SESSION_TYPE"] = "wayland"
        compositor = self.start("window-manager", [
            "mutter", "--wayland", "--headless", "--virtual-monitor", "%dx%d" % self.screen,
            "--sm-disable", "--wayland-display", self.WAYLAND_DISPLAY])
        log = self.children[-1][2]

        def display():
            if compositor.poll() is not None:
                raise Abort("mutter ended with status %d" % compositor.returncode)
            with open(log, errors="replace") as text:
                for line in text:
                    if "Using public X11 display " in line:
                        return line.split("Using public X11 display ")[1].split(",")[0]
            return None
        self.env["DISPLAY"] = self.wait_for("mutter names its Xwayland display", display,
                                            START_DEADLINE)
        self.env["WAYLAND_DISPLAY"] = self.WAYLAND_DISPLAY

        def authority():
            found = [name for name in os.listdir(self.runtime)
                     if name.startswith(".mutter-Xwaylandauth.")]
            return found and os.path.join(self.runtime, found[0])
        self.env["XAUTHORITY"] = self.wait_for("mutter writes Xwayland's authority", authority,
                                               START_DEADLINE)
        # Xwayland starts when the first X client connects.
        self.wait_for("Xwayland answers, with mutter as its window manager",
                      lambda: "window id" in self.x("xprop", "-root",
                                                    "_NET_SUPPORTING_WM_CHECK"),
                      START_DEADLINE)

    def start_session_bus(self):
        if "DBUS_SESSION_BUS_ADDRESS" not in self.env:
            super().start_session_bus()


def in_own_namespace():
    """Runs this script again in a mount and network namespace of its own,
    with a fresh /tmp, unless it is there already."""
    if os.environ.get("VELKARI_OWN_NAMESPACE") == "1":
        # Nothing mounted here may reach the machine's own mounts: "/" made
        # private, or /tmp where "/" is no mount point (in a chroot).
        for point in ("/", "/tmp"):
            if subprocess.run(["mount", "--make-rprivate", point], stderr=subprocess.DEVNULL
                              ).returncode == 0:
                break
        else:
            raise SystemExit("FAIL neither / nor /tmp can be made private in the namespace")
        subprocess.run(["mount", "-t", "tmpfs", "-o", "mode=1777", "tmpfs", "/tmp"], check=True)
        os.mkdir("/tmp/.X11-unix", 0o1777)
        os.chmod("/tmp/.X11-unix", 0o1777)
        return
    # The propagation is made private inside, where it can be: unshare's own
    # attempt fails in a chroot, whose "/" is no mount point.
    command = ["unshare", "--mount", "--net", "--propagation", "unchanged"]
    if os.geteuid() != 0:
        command.append("--map-root-user")
    env = dict(os.environ, VELKARI_OWN_NAMESPACE="1")
    os.execvpe(command[0], command + [sys.executable] + sys.argv, env)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("--desktop", required=True,
                        choices=["xfce", "qt6ct", "gnome-x11", "gnome-wayland"])
    parser.add_argument("--shots", help="a folder for screenshots")
    args = parser.parse_args()

    if args.desktop == "gnome-wayland":
        in_own_namespace()
    with (WaylandSession if args.desktop == "gnome-wayland" else Session)(screen=SCREEN) \
            as session:
        env = {"LC_ALL": "C.UTF-8", "LANG": "C.UTF-8"}
        if args.desktop == "xfce":
            start_xfce(session)
            env["XDG_CURRENT_DESKTOP"] = "XFCE"
        elif args.desktop == "gnome-wayland":
            env["XDG_CURRENT_DESKTOP"] = "GNOME"
        elif args.desktop == "gnome-x11":
            # GNOME's window manager on X11, as gnome-shell's X11 session
            # runs it (mutter draws no buttons for this window).
            session.start_window_manager(["mutter", "--x11", "--replace", "--sm-disable"])
            env["XDG_CURRENT_DESKTOP"] = "GNOME"
        else:
            write_qt6ct(session, "darker.conf")
            session.start_window_manager("xfwm4")
            env["QT_QPA_PLATFORMTHEME"] = "qt6ct"
        session.start_program([args.program], env)
        window = Window(session, ".")
        x_window = int(session.wait_for("the window appears on the X server",
                                        lambda: program_windows(window)[0]
                                        if program_windows(window) else None,
                                        START_DEADLINE), 16)
        x = X(session.env["DISPLAY"], x_window)
        try:
            run(session, args, window, x, x_window)
        finally:
            x.close()


def run(session, args, window, x, x_window):
    screen = Screen(x)

    def shot(name):
        if args.shots:
            os.makedirs(args.shots, exist_ok=True)
            screen.save_png(os.path.join(args.shots, "%s-%s.png" % (args.desktop, name)))

    if args.desktop == "xfce":
        area = session.poll_for(lambda: work_area_below_panel(x),
                                what="the panel's room taken from the work area")
        session.check(area, "xfce4-panel takes its room from the work area (%s)"
                      % (x.work_area(SCREEN),))
    placement = session.poll_for(lambda: Placement(x, SCREEN).good() and Placement(x, SCREEN),
                                 what="the window maximised in the work area")
    session.require(placement, "the window opens maximised in the work area (%s)"
                    % (placement or Placement(x, SCREEN)))
    session.check("SKIP_TASKBAR" in x.state(), "the window is kept off the taskbar")
    window.app = session.wait_for("the program joins the accessibility bus",
                                  window.find_application, START_DEADLINE)
    check_accessible_tree(session, window)
    if args.desktop.startswith("gnome"):
        check_one_theme(session, window, x, screen, light=True, when="in GNOME's default theme")
    else:
        check_one_theme(session, window, x, screen, light=False, when="in a dark theme")
    shot("start")
    check_keyboard(session, window, x, x_window, "at start")

    if args.desktop == "qt6ct":
        session.step("changing qt6ct's colours to a light scheme")
        write_qt6ct(session, "airy.conf")
        check_one_theme(session, window, x, screen, light=True,
                        when="after qt6ct's colours changed to a light scheme,")
        # qt6ct sets its palette on every widget: the window's own colours
        # come back over it, as on a start in this scheme.
        session.check(session.poll_for(lambda: not captions_not_blue(window, x),
                                       what="the captions in the designed blue") is not None,
                      "after the change every caption is drawn in the designed blue "
                      "(not: %s)" % ", ".join(captions_not_blue(window, x)))
        shot("light")
        return close(session, window)

    case = next(case for case in read_cases() if case["name"] == "worked example")
    run_case(session, window, case)
    shot("worked-example")
    if args.desktop == "xfce":
        check_rolled_down(session, x, SCREEN, "xfwm4")
        shot("rolled-down")
        check_theme_change(session, window, x, screen)
        shot("after-theme-change")

    status, errors = start_again(session, args.program, "on the desktop")
    session.check(status == 0, "a second start ends with status 0 (status %s%s)"
                  % (status, ", " + errors if errors else ""))
    session.check(len(program_windows(window)) == 1,
                  "after a second start there is one window (%s)" % program_windows(window))
    session.check(session.poll_for(lambda: Placement(x, SCREEN).good()
                                   and x.active_window() == x_window,
                                   what="the window in front after a second start") is not None,
                  "a second start brings the window forward, maximised and active (%s; active %s)"
                  % (Placement(x, SCREEN), x.active_window()))
    close(session, window)


def check_theme_change(session, window, x, screen):
    """Adwaita-dark changed to Adwaita through xfconf while the window is
    open: whether or not Qt's platform theme passes it on, the window stays
    one theme."""
    session.step("changing the GTK theme to Adwaita through xfconf")
    set_gtk_theme(session, "Adwaita")
    followed = session.poll_for(lambda: one_theme(theme_samples(window, x, screen), True),
                                what="the window light after the change")
    samples = theme_samples(window, x, screen)
    session.check(one_theme(samples, True) or one_theme(samples, False),
                  "after a change to a light theme the window is one theme (%s)"
                  % describe(samples))
    print("note after the change the window %s (%s)"
          % ("followed it" if followed else "kept the dark theme, as Qt's platform theme "
             "passed on no new palette", describe(samples)), flush=True)


def close(session, window):
    session.step("pressing ÇIKIŞ")
    window.click(window.buttons["ÇIKIŞ"])
    session.wait_for("the program ends after ÇIKIŞ",
                     lambda: session.program.poll() is not None, expect_exit=True)
    session.check(session.program.returncode == 0, "ÇIKIŞ ends the program with status 0 "
                  "(status %s)" % session.program.returncode)


if __name__ == "__main__":
    main()
