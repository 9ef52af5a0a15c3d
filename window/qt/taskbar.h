// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

namespace velkari::qt {

// Asks the window system to keep the top-level `window` off the taskbar,
// where it offers a way: on X11 the EWMH skip-taskbar state, set before the
// window is first mapped. Wayland's shell protocols have no such request, and
// elsewhere nothing is done. Call it after the window's flags are final.
void KeepOffTaskbar(QWidget& window);

}  // namespace velkari::qt
