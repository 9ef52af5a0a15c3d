// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

namespace velkari::qt {

// Keeps the top-level `window` maximised inside the work area under any X11
// window manager, going by what the window manager reports rather than by
// time: once the window is first mapped it lets the window manager maximise
// it (Motif functions with MAXIMIZE, and an EWMH request to add the two
// maximised states), and once the window manager reports the window
// maximised and has sized it to the work area, it takes MAXIMIZE out of the
// Motif functions again so that no restore button is drawn. Whenever the
// window manager later reports it not maximised while it is shown (a
// double-click on the title, a pager's request, a restore from minimised),
// it asks again the same way; rolled up to its title bar (shown or not:
// xfwm4 and openbox unmap a rolled-up window), it asks to be rolled down;
// sent to another workspace, it asks to be on the current one again.
//
// Call it once, before the window is first shown. Elsewhere than on the xcb
// platform it does nothing: there the toolkit's own maximised state is all
// there is.
void KeepMaximised(QWidget& window);

}  // namespace velkari::qt
