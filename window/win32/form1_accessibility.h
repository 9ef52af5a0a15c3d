// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader is told about Form1 beyond what its native controls
// tell: the window's name read aloud, each field's row and column, what a
// count accepts, what "ÇIKIŞ" does, the pictures as pictures, the frames by
// their captions and the warning by its text, and after a press of
// "Hesapla " the results by name, spoken without moving the focus.
#pragma once

#include <windows.h>

#include <array>
#include <string_view>

#include "calc/field_set.h"
#include "window/control_table.h"
#include "window/result_announcement.h"
#include "window/win32/accessibility.h"

namespace velkari::win32 {

// Names the window `window` and its controls `controls` (one for each row
// of the control table, at the row's position) from the control table, and
// makes `live_region` the polite live region the results are said in.
void NameForScreenReaders(const AnnotationService& service, HWND window,
                          const std::array<HWND, ui::kControls.size()>& controls,
                          HWND live_region);

// The texts of the fifteen fields as `fields` holds them now.
ui::FieldTexts ReadFieldTexts(const FieldSet& fields);

// Tells a screen reader what a run of the calculation did, from the
// fields' texts `before` it and as `fields` holds them now: the counts it
// reset and every result by name become the description of `button`, which
// keeps the focus and repeats them when asked where it is, and the name of
// `live_region`, for screen readers that listen for live regions rather
// than for a description.
void AnnounceResults(const AnnotationService& service, HWND button, HWND live_region,
                     const ui::FieldTexts& before, const FieldSet& fields);

// Drops the results said last from `button` and `live_region`, once a count
// has changed and they no longer hold; nothing is spoken.
void ForgetResults(const AnnotationService& service, HWND button, HWND live_region);

// The warning frame's description: its label's text without the blanks it
// is indented by.
std::string_view WarningText();

}  // namespace velkari::win32
