#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The real program under one X11 window manager, as its user meets it: the
window opens maximised inside the work area, stays maximised when the window
manager unmaximises it (an EWMH request as a pager sends, a double-click on
the title bar) and when it is restored from minimised, has the keyboard on "Hesapla " at start and again after a
message box, tells the window manager that there is nothing to close,
minimise or maximise, and ends with status 0 on a close request.

The X side is read and driven through python-xlib (states, places, client
messages as a pager sends them), the window's side through AT-SPI as a
screen reader reads it, keys and clicks through xdotool.

Usage: window_manager_e2e.py PATH-TO-velkari --wm COMMAND [--screen WxH]
       [--not-allowed ACTION,...]
--not-allowed names the _NET_WM_ALLOWED_ACTIONS (CLOSE, MINIMIZE,
MAXIMIZE_HORZ, ...) that this window manager takes away when the Motif hints
take the function away; each must be missing once the hints are final.
"""
import argparse
import os
import sys

sys.dont_write_bytecode = True  # nothing written beside the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import START_DEADLINE, Abort, Session  # noqa: E402
from window_e2e import CAPTION, FIELD_NAMES, Window, check_accessible_tree  # noqa: E402

# _MOTIF_WM_HINTS once the window is maximised: functions and decorations
# flagged; functions RESIZE|MOVE; decorations BORDER|TITLE|MENU.
FINAL_MOTIF_HINTS = [0x3, 0x6, 0x1A, 0, 0]
MOTIF_CLOSE_MINIMIZE_MAXIMIZE = 0x20 | 0x08 | 0x10
# Pixels a maximised frame may fall short of the work area: fluxbox leaves 3
# at the bottom of a window that is maximised when it is first mapped.
SLACK = 4
# How long a window manager gets to act on a request before the window is
# looked at, and how long the window must then stay as it is.
REACTION_SECONDS = 5
QUIET_SECONDS = 2
# EWMH source indication: a pager or other tool acting for the user.
SOURCE_PAGER = 2


class X:
    """The X server as a pager sees it: properties, places, client messages."""

    def __init__(self, display_name, window=None):
        from Xlib import X as constants, Xatom, display, error, protocol
        self.constants, self.xatom, self.protocol = constants, Xatom, protocol
        self.error = error
        self.display = display.Display(display_name)
        self.root = self.display.screen().root
        # Without a window, the root window alone: what the window manager
        # and panel set there.
        self.window = (self.root if window is None
                       else self.display.create_resource_object("window", window))
        # Our own event mask on the program's window: each report that the
        # window manager makes about it is counted.
        self.window.change_attributes(event_mask=constants.PropertyChangeMask)
        self.display.sync()
        self.state_changes = 0

    def close(self):
        self.display.close()

    def atom(self, name):
        return self.display.intern_atom(name)

    def name(self, atom):
        return self.display.get_atom_name(atom)

    def values(self, window, name):
        reply = window.get_full_property(self.atom(name), self.constants.AnyPropertyType)
        return list(reply.value) if reply is not None else []

    def state(self):
        return {self.name(atom).replace("_NET_WM_STATE_", "")
                for atom in self.values(self.window, "_NET_WM_STATE")}

    def allowed_actions(self):
        return {self.name(atom).replace("_NET_WM_ACTION_", "")
                for atom in self.values(self.window, "_NET_WM_ALLOWED_ACTIONS")}

    def managed(self):
        """Whether the window manager has taken the window on (ICCCM
        WM_STATE, which only a window manager sets)."""
        return bool(self.values(self.window, "WM_STATE"))

    def motif_hints(self):
        return self.values(self.window, "_MOTIF_WM_HINTS")

    def active_window(self):
        active = self.values(self.root, "_NET_ACTIVE_WINDOW")
        return active[0] if active else None

    def mapped(self):
        return self.window.get_attributes().map_state != self.constants.IsUnmapped

    def viewable(self):
        """Mapped with every window around it (its frame) mapped too: a
        minimised window can stay mapped inside a frame that is not."""
        return self.window.get_attributes().map_state == self.constants.IsViewable

    def client_rect(self):
        geometry = self.window.get_geometry()
        place = self.root.translate_coords(self.window, 0, 0)
        return (place.x, place.y, geometry.width, geometry.height)

    def frame_rect(self):
        """The window manager's frame around the window: the window's
        ancestor just below the root (the window itself where the window
        manager does not reparent)."""
        top = self.window
        while True:
            parent = top.query_tree().parent
            if parent == self.root or parent.id == 0:
                break
            top = parent
        geometry = top.get_geometry()
        place = self.root.translate_coords(top, 0, 0)
        border = 2 * geometry.border_width
        return (place.x - geometry.border_width, place.y - geometry.border_width,
                geometry.width + border, geometry.height + border)

    def frame_extents(self):
        extents = self.values(self.window, "_NET_FRAME_EXTENTS")
        return tuple(extents) if len(extents) == 4 else (0, 0, 0, 0)

    def work_area(self, screen):
        areas = self.values(self.root, "_NET_WORKAREA")
        desktop = self.values(self.root, "_NET_CURRENT_DESKTOP")
        index = desktop[0] if desktop else 0
        if len(areas) < 4 * (index + 1):
            return (0, 0) + screen
        return tuple(areas[4 * index:4 * index + 4])

    def count_state_changes(self):
        while self.display.pending_events():
            event = self.display.next_event()
            if (event.type == self.constants.PropertyNotify
                    and event.atom == self.atom("_NET_WM_STATE")):
                self.state_changes += 1
        return self.state_changes

    def send_to_root(self, message_type, data, window=None):
        event = self.protocol.event.ClientMessage(
            window=window or self.window, client_type=self.atom(message_type),
            data=(32, (data + [0] * 5)[:5]))
        self.root.send_event(event, event_mask=(self.constants.SubstructureRedirectMask
                                                | self.constants.SubstructureNotifyMask))
        self.display.sync()

    def request_unmaximise(self):
        self.send_to_root("_NET_WM_STATE", [0, self.atom("_NET_WM_STATE_MAXIMIZED_VERT"),
                                            self.atom("_NET_WM_STATE_MAXIMIZED_HORZ"),
                                            SOURCE_PAGER])

    def request_minimise(self):
        """ICCCM's request to iconify, as a taskbar sends it."""
        self.send_to_root("WM_CHANGE_STATE", [3])  # IconicState

    def request_shade(self):
        """A pager's request to roll the window up to its title bar."""
        self.send_to_root("_NET_WM_STATE", [1, self.atom("_NET_WM_STATE_SHADED"), 0,
                                            SOURCE_PAGER])

    def title_buttons(self):
        """The window manager's windows in the title bar right of its middle
        (xfwm4 makes each title-bar button a window of its own), as
        (x, y, width, height) on the root, left to right."""
        frame = self.window
        while True:
            parent = frame.query_tree().parent
            if parent == self.root or parent.id == 0:
                break
            frame = parent
        if frame == self.window:
            return []
        frame_width = frame.get_geometry().width
        title_height = self.frame_extents()[2]
        buttons = []
        for child in frame.query_tree().children:
            if child.get_attributes().map_state != self.constants.IsViewable:
                continue
            geometry = child.get_geometry()
            if (geometry.x > frame_width // 2 and geometry.y + geometry.height <= title_height
                    and 0 < geometry.width < title_height * 2):
                place = self.root.translate_coords(child, 0, 0)
                buttons.append((place.x, place.y, geometry.width, geometry.height))
        return sorted(buttons)

    def grab(self, left, top, width, height):
        """The pixels of the screen in the rectangle, 32 bits each (blue,
        green, red, pad). Where the root window has no image of its own
        (Xwayland without a root window, where each window is its own
        surface) they are read from the program's window; None while that
        cannot be read (not mapped, or the rectangle not inside it)."""
        try:
            return self.root.get_image(left, top, width, height, self.constants.ZPixmap,
                                       0xFFFFFFFF).data
        except self.error.BadMatch:
            pass
        try:
            origin = self.root.translate_coords(self.window, 0, 0)
            return self.window.get_image(left - origin.x, top - origin.y, width, height,
                                         self.constants.ZPixmap, 0xFFFFFFFF).data
        except self.error.BadMatch:
            return None

    def colours_in(self, rect, step=7):
        """How many different colours a sample of the screen inside `rect`
        (left, top, width, height) shows: 1 for a blank area."""
        left, top, width, height = rect
        data = self.grab(left, top, width, height)
        if data is None:
            return 0
        stride = len(data) // height
        seen = set()
        for row in range(0, height, step):
            for column in range(0, width, step):
                at = row * stride + column * 4
                seen.add(bytes(data[at:at + 3]))
        return len(seen)

    def request_restore(self):
        self.send_to_root("_NET_ACTIVE_WINDOW", [SOURCE_PAGER, self.constants.CurrentTime, 0])

    def request_close(self):
        self.send_to_root("_NET_CLOSE_WINDOW", [self.constants.CurrentTime, SOURCE_PAGER])

    def send_delete_window(self):
        """WM_DELETE_WINDOW, the close request a window manager sends."""
        event = self.protocol.event.ClientMessage(
            window=self.window, client_type=self.atom("WM_PROTOCOLS"),
            data=(32, [self.atom("WM_DELETE_WINDOW"), self.constants.CurrentTime, 0, 0, 0]))
        self.window.send_event(event)
        self.display.sync()


class Placement:
    def __init__(self, x, screen):
        self.state = x.state()
        self.managed = x.managed()
        self.mapped = x.mapped()
        self.viewable = x.viewable()
        self.client = x.client_rect()
        self.extents = x.frame_extents()
        self.frame = x.frame_rect()
        self.area = x.work_area(screen)

    def maximised(self):
        return {"MAXIMIZED_VERT", "MAXIMIZED_HORZ"} <= self.state and not (
            {"HIDDEN", "SHADED"} & self.state)

    def inside_and_filling(self):
        left, top, width, height = self.client
        area_left, area_top, area_width, area_height = self.area
        inside = (left >= area_left and top >= area_top and left + width <= area_left + area_width
                  and top + height <= area_top + area_height)
        # The frame as the window manager states its extents, or as its
        # frame window is where those leave something out (fluxbox's handle).
        e_left, e_right, e_top, e_bottom = self.extents
        frame_width = max(width + e_left + e_right, self.frame[2])
        frame_height = max(height + e_top + e_bottom, self.frame[3])
        return (inside and frame_width >= area_width - SLACK
                and frame_height >= area_height - SLACK)

    def good(self):
        return (self.managed and self.viewable and self.maximised()
                and self.inside_and_filling())

    def __str__(self):
        return ("%sclient %d,%d %dx%d, frame extents %s, frame %d,%d %dx%d, work area %s, state %s"
                % ((("" if self.mapped else "not mapped, ")
                    + ("" if self.viewable or not self.mapped else "not viewable, ")
                    + ("" if self.managed else "not managed, "),) + self.client + (self.extents,)
                   + self.frame + (self.area, ", ".join(sorted(self.state)) or "none")))


def focused_name(window):
    states = window.pyatspi
    for node in window.descendants(window.app):
        if node.getState().contains(states.STATE_FOCUSED):
            return node.name
    return None


def button_pixels(x, window):
    """The screen's pixels where Hesapla is, as the user sees them."""
    extents = window.buttons["Hesapla "].queryComponent().getExtents(
        window.pyatspi.DESKTOP_COORDS)
    return x.grab(extents.x, extents.y, extents.width, extents.height)


def check_keyboard(session, window, x, x_window, when):
    """The focus on Hesapla, the window active, and typed keys reaching it;
    the focus frame drawn on Hesapla before any key is pressed."""
    session.check(session.poll_for(lambda: focused_name(window) == "Hesapla ",
                                   what="%s: the focus on Hesapla" % when) is not None,
                  "%s the focus is on Hesapla (focused: %r)" % (when, focused_name(window)))
    session.check(session.poll_for(lambda: x.active_window() == x_window,
                                   what="%s: the window active" % when) is not None,
                  "%s the window is the active window (active: %s)"
                  % (when, x.active_window()))
    with_focus = session.wait_for("%s: Hesapla's pixels" % when,
                                  lambda: button_pixels(x, window))
    # Tab from Hesapla goes to Doğru Matematik, whose text it selects.
    session.x("xdotool", "key", "Tab")

    def drawn_otherwise():
        now = button_pixels(x, window)
        return now is not None and now != with_focus
    session.check(session.poll_for(drawn_otherwise,
                                   what="%s: Hesapla drawn without the focus" % when) is not None,
                  "%s Hesapla shows the focus: it looks different once Tab takes it away" % when)
    session.x("xdotool", "type", "--delay", "5", "--", "7")
    session.check(session.poll_for(lambda: window.text(FIELD_NAMES[0]) == "7",
                                   what="%s: the typed 7 in Doğru Matematik" % when) is not None,
                  "%s typed keys reach the window: Tab, 7 gives Doğru Matematik '7' (reads %r)"
                  % (when, window.text(FIELD_NAMES[0])))


def check_stays_maximised(session, x, screen, what, act, must_react=False):
    """Does `act`, then checks that the window is maximised in the work area
    and stays so; with `must_react`, also that the window manager did change
    the window's state (else the act missed and proves nothing)."""
    before = x.count_state_changes()
    act()
    reacted = session.poll_for(lambda: x.count_state_changes() > before, REACTION_SECONDS,
                               what="%s: the window manager's answer" % what)
    if must_react:
        session.check(reacted, "%s the window manager changed the window's state" % what)
    placement = session.poll_for(lambda: Placement(x, screen).good() and Placement(x, screen),
                                 what="%s: maximised again" % what)
    session.check(placement is not None and session.poll_for(
        lambda: not Placement(x, screen).good(), QUIET_SECONDS,
        what="%s: staying maximised" % what) is None,
        "%s the window is maximised in the work area and stays so (%s; the window manager %s)"
        % (what, Placement(x, screen),
           "changed its state" if reacted else "left its state as it was"))


def check_whole(session, x, what):
    """The window's contents painted: a blank (black or one-colour) client
    area is what a window left rolled up or unmapped shows."""
    colours = session.poll_for(lambda: x.colours_in(x.client_rect()) > 8 and
                               x.colours_in(x.client_rect()),
                               what="%s: the window painted" % what)
    session.check(colours is not None, "%s the window is painted whole (%d colours sampled)"
                  % (what, x.colours_in(x.client_rect())))


def check_stays_on_workspace(session, x, screen):
    """Sent to another workspace by a pager, the window comes back to the
    one the user is on, maximised and whole."""
    current = x.values(x.root, "_NET_CURRENT_DESKTOP")[0]
    other = 1 if current == 0 else 0
    moves = []

    def move():
        moves.append(x.values(x.window, "_NET_WM_DESKTOP"))
        x.send_to_root("_NET_WM_DESKTOP", [other, SOURCE_PAGER])

    check_stays_maximised(session, x, screen, "sent to another workspace", move,
                          must_react=False)
    back = session.poll_for(lambda: x.values(x.window, "_NET_WM_DESKTOP") == [current],
                            what="the window back on the current workspace")
    session.check(back is not None, "sent to workspace %d the window comes back to workspace %d, "
                  "the one shown (now on %s, shown %s)"
                  % (other, current, x.values(x.window, "_NET_WM_DESKTOP"),
                     x.values(x.root, "_NET_CURRENT_DESKTOP")))
    check_whole(session, x, "sent to another workspace,")


def check_rolled_down(session, x, screen, manager):
    """Rolled up to its title bar, by a pager's request and by the title
    bar's own button, the window comes back mapped, maximised and whole."""
    check_stays_maximised(session, x, screen, "after a pager's request to roll it up",
                          x.request_shade, must_react=True)
    check_whole(session, x, "after a pager's request to roll it up,")
    buttons = x.title_buttons()
    if manager != "xfwm4":
        return
    # xfwm4's default layout keeps its roll-up button right of the title,
    # where the window's hints take away minimise and maximise: the
    # rightmost button is roll-up, unless close is drawn there too.
    allowed = x.allowed_actions()
    session.require(buttons, "xfwm4 draws buttons right of the title")
    button = buttons[-2] if "CLOSE" in allowed and len(buttons) > 1 else buttons[-1]
    left, top, width, height = button
    where = (str(left + width // 2), str(top + height // 2))
    check_stays_maximised(
        session, x, screen, "after a click on xfwm4's roll-up button",
        lambda: session.x("xdotool", "mousemove", *where, "click", "1"), must_react=True)
    check_whole(session, x, "after a click on xfwm4's roll-up button,")


def prepare_window_manager(session, command):
    """What a window manager needs in the run's fresh home to start as in a
    set-up session."""
    if os.path.basename(command) == "fluxbox":
        # Debian's fluxbox style sets a wallpaper through fbsetbg, which
        # without an image viewer puts up an xmessage that takes the focus.
        folder = os.path.join(session.env["HOME"], ".fluxbox")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "overlay"), "w") as overlay:
            overlay.write("background: none\n")


def start_and_find_window(session, program):
    """Starts the program under C.UTF-8 and waits for its window on the X
    server: the accessible window, its X id and a pager's view of it."""
    session.start_program([program], {"LC_ALL": "C.UTF-8", "LANG": "C.UTF-8"})
    window = Window(session, ".")
    x_window = int(session.wait_for("the window appears on the X server",
                                    lambda: window.x_window(CAPTION), START_DEADLINE), 16)
    return window, x_window, X(session.env["DISPLAY"], x_window)


def close_and_check_exit(session, x):
    """Closes the window as a window manager does and checks the program
    ends with status 0."""
    session.step("closing the window")
    x.send_delete_window()
    session.wait_for("the program ends after WM_DELETE_WINDOW",
                     lambda: session.program.poll() is not None, expect_exit=True)
    session.check(session.program.returncode == 0,
                  "the program ends with status 0 (status %s)" % session.program.returncode)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("--wm", required=True, help="the window manager to run, such as jwm")
    parser.add_argument("--screen", default="1280x1024")
    parser.add_argument("--not-allowed", default="",
                        help="allowed actions this window manager takes away with the hints")
    args = parser.parse_args()
    screen = tuple(int(n) for n in args.screen.split("x"))
    not_allowed = {name for name in args.not_allowed.split(",") if name}

    with Session(screen=screen) as session:
        prepare_window_manager(session, args.wm)
        session.start_window_manager(args.wm)
        window, x_window, x = start_and_find_window(session, args.program)
        try:
            run(session, window, x, x_window, screen, not_allowed, os.path.basename(args.wm))
        finally:
            x.close()


def run(session, window, x, x_window, screen, not_allowed, manager):
    placement = session.poll_for(lambda: Placement(x, screen).good() and Placement(x, screen),
                                 what="the window maximised in the work area")
    session.require(placement is not None, "under %s the window opens maximised in the work "
                    "area (%s)" % (manager, placement or Placement(x, screen)))
    session.check("SKIP_TASKBAR" in x.state(), "the window is kept off the taskbar")

    # The hints change while the window is being maximised; the final ones
    # are what counts.
    hints = session.poll_for(lambda: x.motif_hints() == FINAL_MOTIF_HINTS,
                             what="the final Motif hints")
    session.check(hints is not None, "the Motif hints end as %s (read %s)"
                  % (FINAL_MOTIF_HINTS, x.motif_hints()))
    functions = x.motif_hints()[1:2]
    session.check(functions and not functions[0] & MOTIF_CLOSE_MINIMIZE_MAXIMIZE,
                  "the window manager is told there is no close, minimise or maximise function")
    if not_allowed:
        session.check(session.poll_for(lambda: not x.allowed_actions() & not_allowed,
                                       what="the allowed actions") is not None,
                      "%s offers none of %s (allowed: %s)"
                      % (manager, ", ".join(sorted(not_allowed)),
                         ", ".join(sorted(x.allowed_actions()))))

    window.app = session.wait_for("the program joins the accessibility bus",
                                  window.find_application, START_DEADLINE)
    check_accessible_tree(session, window)
    check_keyboard(session, window, x, x_window, "at start")

    # A wrong count and Hesapla: after the message the keyboard is back.
    session.x("xdotool", "key", "ctrl+a", "BackSpace")
    session.x("xdotool", "type", "--delay", "5", "--", "50")
    window.click(window.buttons["Hesapla "])
    boxes = session.wait_for("the message box comes up", window.message_windows)
    alert = session.wait_for("the message box is on the accessibility bus", window.alerts)[0]
    tamam = [n for n in window.descendants(alert)
             if n.getRole() == window.pyatspi.ROLE_PUSH_BUTTON]
    session.require(tamam, "the message box has a button")
    # Pressed as a screen reader presses it: the box's place as Qt reports
    # it lags behind some window managers' placing (icewm).
    tamam[0].queryAction().doAction(0)
    session.wait_for("the message box goes away", lambda: not window.message_windows() & boxes)
    session.wait_for("the wrong count is reset", lambda: window.text(FIELD_NAMES[0]) == "0")
    check_keyboard(session, window, x, x_window, "after the message box")

    check_stays_maximised(session, x, screen, "after an EWMH request to unmaximise it",
                          x.request_unmaximise)
    left, top, width, _ = x.client_rect()
    title_height = x.frame_extents()[2]
    if title_height >= 6:
        title = (str(left + width // 2), str(top - title_height // 2))
        check_stays_maximised(
            session, x, screen, "after a double-click on the title bar",
            lambda: session.x("xdotool", "mousemove", *title,
                              "click", "--repeat", "2", "--delay", "120", "1"))
    else:
        print("note %s draws no title bar to double-click" % manager, flush=True)

    def minimise_and_restore():
        x.request_minimise()
        session.poll_for(lambda: "HIDDEN" in x.state(), REACTION_SECONDS,
                         what="the window manager minimising the window")
        x.request_restore()

    check_stays_maximised(session, x, screen, "minimised and restored", minimise_and_restore)

    desktops = x.values(x.root, "_NET_NUMBER_OF_DESKTOPS")
    if desktops and desktops[0] > 1 and x.values(x.window, "_NET_WM_DESKTOP"):
        check_stays_on_workspace(session, x, screen)
    else:
        print("note %s has one workspace" % manager, flush=True)

    if "SHADE" in x.allowed_actions():
        check_rolled_down(session, x, screen, manager)
    else:
        print("note %s offers no roll-up" % manager, flush=True)

    # A close request as a pager sends it; a window manager that takes the
    # close function away may refuse it, and then the request a window
    # manager itself sends goes to the window.
    session.step("asking the window manager to close the window")
    x.request_close()
    if session.poll_for(lambda: session.program.poll() is not None, REACTION_SECONDS,
                        what="the program ending on _NET_CLOSE_WINDOW") is None:
        print("note %s refused _NET_CLOSE_WINDOW; sending WM_DELETE_WINDOW" % manager,
              flush=True)
        try:
            x.send_delete_window()
        except Exception as error:  # noqa: BLE001 - the window may be going already
            raise Abort("WM_DELETE_WINDOW could not be sent: %s" % error)
    session.wait_for("the program ends after the close request",
                     lambda: session.program.poll() is not None, expect_exit=True)
    session.check(session.program.returncode == 0, "a close request ends the program with "
                  "status 0 (status %s)" % session.program.returncode)


if __name__ == "__main__":
    main()
