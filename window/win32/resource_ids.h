// SPDX-License-Identifier: GPL-3.0-or-later
// Identifiers of the program file's resources, shared by velkari.rc and the
// code. Plain #defines: the resource compiler reads this file too.
#pragma once

#define VELKARI_IDI_ICON 1
#define VELKARI_IDR_CAP_GIF 101
#define VELKARI_IDR_STOPWATCH_JPG 102
