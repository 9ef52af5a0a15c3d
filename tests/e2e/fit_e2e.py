#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The real program maximised under a window manager with a panel, on a
screen of the size and Xft.dpi given: every one of its 39 controls lies
inside the client area, laid out at the display's scale where that fits and
else at the largest that fits (the warning's frame then reaches the client
area's bottom, or the stopwatch picture its right edge, within a few
pixels). Prints the client area and the scale used. With a panel, grows the panel while the window is open and checks the
same again: the window fits the smaller work area, at a smaller scale.

Usage: fit_e2e.py PATH-TO-velkari --wm COMMAND [--screen WxH] [--dpi N] [--panel N]
"""
import argparse
import os
import sys

sys.dont_write_bytecode = True  # nothing written beside the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import START_DEADLINE, Session  # noqa: E402
from window_e2e import CAPTION  # noqa: E402
from window_manager_e2e import X, Placement, close_and_check_exit, start_and_find_window  # noqa: E402,E501

CONTROL_COUNT = 39
# The captions among them: Label1(0..13), Label2(0..1), and the texts of the
# two frames, Label3 and Label4.
LABEL_COUNT = 18
# The stopwatch picture (Picture1) is 249 px wide at 100 %; the table is
# 794×577 px there.
PICTURE_WIDTH = 249
TABLE = (794, 577)
# Pixels the table may fall short of the client area when it is scaled
# down: one dpi step of the layout is under 1/96 of the table.
LARGEST_SLACK = 12
# How much taller the panel grows while the window is open.
GROWTH = 150


def set_resources(display_name, dpi):
    """Xft.dpi as a desktop's settings daemon or xrdb sets it, before the
    program starts."""
    from Xlib import Xatom, display
    connection = display.Display(display_name)
    connection.screen().root.change_property(connection.intern_atom("RESOURCE_MANAGER"),
                                             Xatom.STRING, 8, ("Xft.dpi:\t%d\n" % dpi).encode())
    connection.sync()
    connection.close()


class Panel:
    """A panel along the screen's bottom edge, as a desktop's taskbar is: a
    dock window that reserves its height (_NET_WM_STRUT_PARTIAL), so the
    window manager takes it out of the work area."""

    def __init__(self, display_name, screen, height):
        from Xlib import Xatom, Xutil, display
        self.display = display.Display(display_name)
        root = self.display.screen().root
        width, screen_height = screen
        self.window = root.create_window(0, screen_height - height, width, height, 0,
                                         self.display.screen().root_depth,
                                         background_pixel=self.display.screen().black_pixel)
        atom = self.display.intern_atom
        self.window.change_property(atom("_NET_WM_WINDOW_TYPE"), Xatom.ATOM, 32,
                                    [atom("_NET_WM_WINDOW_TYPE_DOCK")])
        self.window.change_property(atom("_NET_WM_STRUT_PARTIAL"), Xatom.CARDINAL, 32,
                                    [0, 0, 0, height, 0, 0, 0, 0, 0, 0, 0, width - 1])
        self.window.change_property(atom("_NET_WM_STRUT"), Xatom.CARDINAL, 32,
                                    [0, 0, 0, height])
        # Where it asks to be: a window manager places other windows itself.
        self.window.set_wm_normal_hints(flags=Xutil.USPosition | Xutil.USSize, x=0,
                                        y=screen_height - height, width=width, height=height)
        self.window.map()
        self.display.sync()
        self.screen, self.xatom, self.xutil = screen, Xatom, Xutil

    def set_height(self, height):
        width, screen_height = self.screen
        atom = self.display.intern_atom
        self.window.set_wm_normal_hints(flags=self.xutil.USPosition | self.xutil.USSize, x=0,
                                        y=screen_height - height, width=width, height=height)
        self.window.configure(y=screen_height - height, height=height)
        self.window.change_property(atom("_NET_WM_STRUT_PARTIAL"), self.xatom.CARDINAL, 32,
                                    [0, 0, 0, height, 0, 0, 0, 0, 0, 0, 0, width - 1])
        self.window.change_property(atom("_NET_WM_STRUT"), self.xatom.CARDINAL, 32,
                                    [0, 0, 0, height])
        self.display.sync()

    def top(self):
        """The panel's top edge on the screen, wherever the window manager
        put it."""
        root = self.display.screen().root
        return root.translate_coords(self.window, 0, 0).y

    def close(self):
        self.display.close()


def window_node(window):
    """The window itself: Qt reports a top-level widget as a "filler"."""
    for node in window.descendants(window.app):
        if node.getRoleName() in ("frame", "filler") and node.name.startswith(CAPTION):
            return node
    return None


def controls_of(window):
    """The table's controls: every node below the window but the one that
    speaks the results (a notification, drawn nowhere)."""
    top = window_node(window)
    if top is None:
        return []
    return [n for n in window.descendants(top) if n != top and n.getRoleName() != "notification"]


def extents(window, node):
    box = node.queryComponent().getExtents(window.pyatspi.DESKTOP_COORDS)
    return (box.x, box.y, box.width, box.height)


def cut_captions(x, window, controls, logical, client, ratio):
    """The labels whose text is cut: ink, as drawn on the screen, in the row
    just inside the label's bottom edge, where a caption that shows whole
    has only its background. Every label wraps its text, so a caption too
    wide for its label goes on below its bottom edge. (A line wholly below
    the edge leaves no ink there: the window tests draw each caption
    unclipped for that.)"""
    left, top, width, height = client
    image = x.root.get_image(left, top, width, height, x.constants.ZPixmap, 0xFFFFFFFF)
    data = image.data
    stride = len(data) // height

    def pixel(px, py):
        at = py * stride + px * 4
        return data[at + 2], data[at + 1], data[at]

    cut, looked_at = [], 0
    for node in controls:
        if node.getRoleName() != "label" or not node.name or node.description:
            continue  # the pictures are described
        looked_at += 1
        box = extents(window, node)
        # The label in the X image's pixels, a pixel inside each edge.
        x0 = int((box[0] - logical[0]) * ratio) + 1
        y0 = int((box[1] - logical[1]) * ratio) + 1
        x1 = min(width - 1, int((box[0] + box[2] - logical[0]) * ratio) - 2)
        y1 = min(height - 1, int((box[1] + box[3] - logical[1]) * ratio) - 2)
        if x1 <= x0 or y1 <= y0:
            cut.append("%s (no room)" % node.name)
            continue
        counts = {}
        for py in range(y0, y1 + 1):
            for px in range(x0, x1 + 1):
                colour = pixel(px, py)
                counts[colour] = counts.get(colour, 0) + 1
        background = max(counts, key=counts.get)
        edge = [pixel(px, y1) for px in range(x0, x1 + 1)]
        if any(sum(abs(a - b) for a, b in zip(colour, background)) > 96 for colour in edge):
            cut.append(node.name.strip()[:24])
    return cut, looked_at


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("--wm", required=True)
    parser.add_argument("--screen", default="1366x768")
    parser.add_argument("--dpi", type=int, default=96)
    parser.add_argument("--panel", type=int, default=0, help="a panel this many pixels high")
    args = parser.parse_args()
    screen = tuple(int(n) for n in args.screen.split("x"))

    with Session(screen=screen) as session:
        session.start_window_manager(args.wm)
        set_resources(session.env["DISPLAY"], args.dpi)
        panel = Panel(session.env["DISPLAY"], screen, args.panel) if args.panel else None
        if panel is not None:
            session.wait_for("the window manager takes the panel out of the work area, and "
                             "leaves the panel along the bottom edge",
                             lambda: _work_area_height(session) == screen[1] - args.panel
                             and panel.top() == screen[1] - args.panel)
        window, _, x = start_and_find_window(session, args.program)
        try:
            run(session, window, x, screen, args, panel)
        finally:
            x.close()
            if panel is not None:
                panel.close()


def _work_area_height(session):
    """The first desktop's work area height, as the window manager names it."""
    words = session.x("xprop", "-root", "_NET_WORKAREA").split("=")[-1].replace(",", " ").split()
    return int(words[3]) if len(words) >= 4 and words[3].isdigit() else None


def check_fit(session, window, x, controls, screen, args, ratio, panel_height, when):
    """Checks the window's layout as it settles; returns the scale used."""
    # Qt reports places to screen readers in device-independent pixels: the
    # window's own accessible size times the pixel ratio Xft.dpi asks for
    # is its size on the X server, and the controls are measured against
    # the window's accessible rectangle.
    top = window_node(window)

    def measured():
        places = [(node.name or node.getRoleName(), extents(window, node)) for node in controls]
        return x.client_rect(), extents(window, top), places

    # The window manager's last resize and the window's re-fit settle.
    def settled():
        first = measured()
        return session.poll_for(lambda: measured() == first and first, 2,
                                what="the layout settling") and first
    client, logical, places = session.wait_for("the layout settles %s" % when, settled)
    width, height = client[2], client[3]
    session.check(abs(logical[2] * ratio - width) <= 2 and abs(logical[3] * ratio - height) <= 2,
                  "%s Qt scales the window by Xft.dpi/96 = %.2f (accessible size %dx%d, X "
                  "client area %dx%d)" % (when, ratio, logical[2], logical[3], width, height))
    left, top_y = logical[0], logical[1]
    outside = ["%s %s" % (name, box) for name, box in places
               if not (box[0] >= left and box[1] >= top_y and box[0] + box[2] <= left + logical[2]
                       and box[1] + box[3] <= top_y + logical[3])]
    session.check(not outside, "%s every control lies inside the client area (outside: %s)"
                  % (when, "; ".join(outside) or "none"))

    cut, looked_at = cut_captions(x, window, controls, logical, client, ratio)
    session.check(looked_at == LABEL_COUNT and not cut, "%s every caption of %d labels shows "
                  "whole (cut at the edge: %s)" % (when, looked_at, "; ".join(cut) or "none"))

    picture = [box for name, box in places if name == "Kronometre"]
    session.require(bool(picture), "the stopwatch picture is on the bus")
    scale = picture[0][2] * ratio / PICTURE_WIDTH
    right = max(box[0] + box[2] for _, box in places) - left
    bottom = max(box[1] + box[3] for _, box in places) - top_y
    if scale > ratio - 0.02:
        session.check(scale < ratio + 0.02, "%s the table is at the display's scale, %.0f %% "
                      "(measured %.1f %%)" % (when, ratio * 100, scale * 100))
    else:
        session.check(logical[2] - right <= LARGEST_SLACK or logical[3] - bottom <= LARGEST_SLACK,
                      "%s scaled down to %.1f %%, the table reaches the client area's edge "
                      "(right %d of %d, bottom %d of %d device-independent pixels)"
                      % (when, scale * 100, right, logical[2], bottom, logical[3]))
    print("measured: screen %dx%d, Xft.dpi %d, %d px panel, %s: client area %dx%d, "
          "scale %.1f %%, %d of %d controls inside" % (
              screen + (args.dpi, panel_height, os.path.basename(args.wm), width, height,
                        scale * 100, len(places) - len(outside), len(places))), flush=True)
    return scale


def run(session, window, x, screen, args, panel):
    session.require(session.poll_for(lambda: Placement(x, screen).good(),
                                     what="the window maximised in the work area") is not None,
                    "the window opens maximised in the work area (%s)" % Placement(x, screen))
    window.app = session.wait_for("the program joins the accessibility bus",
                                  window.find_application, START_DEADLINE)
    controls = session.wait_for("the controls are on the accessibility bus",
                                lambda: len(controls_of(window)) >= CONTROL_COUNT
                                and controls_of(window))
    session.check(len(controls) == CONTROL_COUNT, "the window has %d controls (%d found)"
                  % (CONTROL_COUNT, len(controls)))

    ratio = args.dpi / 96
    scale = check_fit(session, window, x, controls, screen, args, ratio, args.panel, "at start")
    if panel is not None:
        # A taller panel: the window manager shrinks the work area and the
        # maximised window, and the table fits again.
        taller = args.panel + GROWTH
        panel.set_height(taller)
        session.wait_for("the window manager takes the taller panel out of the work area",
                         lambda: _work_area_height(session) == screen[1] - taller
                         and panel.top() == screen[1] - taller)
        smaller = check_fit(session, window, x, controls, screen, args, ratio, taller,
                            "after the panel grows by %d px" % GROWTH)
        session.check(smaller < scale or smaller > ratio - 0.02,
                      "after the panel grows the table is scaled down, from %.1f %% to %.1f %%, "
                      "or still fits at the display's %.0f %%"
                      % (scale * 100, smaller * 100, ratio * 100))

    close_and_check_exit(session, x)


if __name__ == "__main__":
    main()
