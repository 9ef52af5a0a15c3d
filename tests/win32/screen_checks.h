// SPDX-License-Identifier: GPL-3.0-or-later
// The end-to-end test's checks of what is on the screen: the table whole in
// the client area at the scale that fits, and every text readable, in the
// default theme and in a dark and a high-contrast one, measured from the
// pixels drawn.
#pragma once

#include <functional>
#include <string>

#include "harness.h"

namespace velkari::win32::e2e {

// The dpi of the display the window is on, as the program sees it.
int DisplayDpi(HWND window);

// The dpi the program lays the table out at in its window's client area as
// it is now: the display's, or the largest at which the table fits.
int LayoutDpi(const Form& form);

// Every control lies inside the client area, placed at the dpi the table
// fits at (the display's, or the largest that fits), and every label, frame
// and button shows its whole text in a font of that dpi. Prints the client
// area and the dpi for the record.
void CheckFit(const Form& form);

// Every text of the window (labels, frame captions, buttons, fields, and the
// message a wrong count brings) has at
// least 4.5:1 contrast against what is drawn behind it, measured from the
// screen, in the current theme and in a dark and a high-contrast set of
// system colours; in the default theme the labels and frame captions are in
// their described colours. The program at `path` is started in each theme
// (Wine gives a running process no new system colours) and its fields
// filled by `fill`, then ended with "ÇIKIŞ". The system colours are set
// back afterwards.
void CheckReadable(const std::wstring& path,
                   const std::function<void(const Program&, const Form&)>& fill);

}  // namespace velkari::win32::e2e
