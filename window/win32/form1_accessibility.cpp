// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/win32/form1_accessibility.h"

#include <oleacc.h>

#include "window/win32/accessibility.h"

namespace velkari::win32 {

void NameForScreenReaders(HWND window, const std::array<HWND, ui::kControls.size()>& controls) {
  SetWindowAccessibleName(window, ui::kWindowAccessibleName);
  for (std::size_t row = 0; row < ui::kControls.size(); ++row) {
    const ui::ControlRow& control = ui::kControls[row];
    // The other controls are named by their own text, as native controls
    // are: labels, buttons and group boxes; an edit field's value is its
    // text, so review reads a result as its name and value.
    SetAccessibleName(controls[row], control.accessible_name, control.accessible_description);
    if (control.kind == ui::ControlKind::PictureBox) {
      SetAccessibleRole(controls[row], ROLE_SYSTEM_GRAPHIC);
    }
  }
}

ui::FieldTexts ReadFieldTexts(const FieldSet& fields) {
  ui::FieldTexts texts;
  for (int field = 1; field <= kFieldCount; ++field) {
    texts[static_cast<std::size_t>(field - 1)] = fields.Text(field);
  }
  return texts;
}

void AnnounceResults(HWND button, const ui::FieldTexts& before, const FieldSet& fields) {
  AnnounceThroughDescription(button, ui::ResultAnnouncement(before, ReadFieldTexts(fields)));
}

}  // namespace velkari::win32
