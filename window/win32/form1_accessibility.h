// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader is told about Form1 beyond what its native controls
// tell: the window's name read aloud, each field's row and column, what a
// count accepts, what "ÇIKIŞ" does, the pictures as pictures, and after a
// press of "Hesapla " the results by name, spoken without moving the focus.
#pragma once

#include <windows.h>

#include <array>

#include "calc/field_set.h"
#include "window/control_table.h"
#include "window/result_announcement.h"

namespace velkari::win32 {

// Names the window `window` and its controls `controls` (one for each row
// of the control table, at the row's position) from the control table.
void NameForScreenReaders(HWND window, const std::array<HWND, ui::kControls.size()>& controls);

// The texts of the fifteen fields as `fields` holds them now.
ui::FieldTexts ReadFieldTexts(const FieldSet& fields);

// Tells a screen reader what a run of the calculation did, from the
// fields' texts `before` it and as `fields` holds them now: the counts it
// reset and every result by name become the description of `button`, which
// keeps the focus and repeats them when asked where it is.
void AnnounceResults(HWND button, const ui::FieldTexts& before, const FieldSet& fields);

}  // namespace velkari::win32
