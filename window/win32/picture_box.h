// SPDX-License-Identifier: GPL-3.0-or-later
// A picture box: a child window that shows an image from the program file's
// resources at its top left, cut off where the box is smaller, and takes the
// focus (click or Tab) like the other tab stops.
#pragma once

#include <windows.h>

namespace velkari::win32 {

inline constexpr wchar_t kPictureBoxClass[] = L"VelkariPictureBox";

// Registers the window class once per process.
void RegisterPictureBoxClass(HINSTANCE instance);

// Gives the picture in the RCDATA resource `resource` (pixels decoded at
// build time, see tools/render_images.sh) to the picture box `box`. A
// resource that is missing or malformed leaves the box empty.
void SetPicture(HWND box, HINSTANCE instance, int resource);

// Draws the picture in `box` at `dpi` pixels to the inch, the dpi the window
// lays its controls out at, instead of the window's own.
void SetPictureDpi(HWND box, UINT dpi);

// The size in pixels of the picture the box holds ({0, 0} when none), at
// the image's own resolution, before scaling to the window's DPI.
SIZE PictureSize(HWND box);

}  // namespace velkari::win32
