// SPDX-License-Identifier: GPL-3.0-or-later
// One running copy per user session: a second start brings the running
// window to the front, restored if it was minimised and with the keyboard
// on it, and ends without a window of its own.
#pragma once

#include <windows.h>

namespace velkari::win32 {

// Whether this process is the session's running copy (it holds the
// session's named mutex from here to its end). When another copy already
// runs, asks its window to come to the front and allows it to take the
// foreground, then returns false.
bool BecomeTheRunningCopy();

// The message a second start posts to the running copy's window.
UINT ComeToFrontMessage();

// What the running copy's window does with that message: restores `window`
// if it is minimised and brings it to the front, maximised.
void ComeToFront(HWND window);

}  // namespace velkari::win32
