// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

namespace velkari::qt {

// Brings the top-level `window` to the front with the keyboard on it,
// restoring it first if it is minimised: what a later start of the program
// asks for. On X11 the activation request goes to the window manager as one
// made for the user (EWMH source indication 2), which window managers with
// focus-stealing prevention grant as they grant a pager's: the request does
// come from the user's own start of the program.
void BringToFront(QWidget& window);

}  // namespace velkari::qt
