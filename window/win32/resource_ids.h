// SPDX-License-Identifier: GPL-3.0-or-later
// Identifiers of the program file's resources, shared by velkari.rc and the
// code. Plain #defines: the resource compiler reads this file too.
#pragma once

// The program file's icon, which Explorer, the Start menu and the installer
// show: every size from 16 to 256 px. It comes first, so it is the file's.
#define VELKARI_IDI_ICON 1
// The window's own: the 32x32 16-colour light bulb.
#define VELKARI_IDI_WINDOW_ICON 2
// The pictures, as pixels (cap.bgra and stopwatch.bgra).
#define VELKARI_IDR_CAP 101
#define VELKARI_IDR_STOPWATCH 102
