// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/win32/form1_accessibility.h"

#include <oleacc.h>

#include <string>

namespace velkari::win32 {

std::string_view WarningText() {
  std::string_view text = ui::kControls[ui::RowOf("Label4")].text;
  text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
  return text;
}

void NameForScreenReaders(const AnnotationService& service, HWND window,
                          const std::array<HWND, ui::kControls.size()>& controls,
                          HWND live_region) {
  service.SetWindowName(window, ui::kWindowAccessibleName);
  for (std::size_t row = 0; row < ui::kControls.size(); ++row) {
    const ui::ControlRow& control = ui::kControls[row];
    // The other controls are named by their own text, as native controls
    // are: labels and buttons; an edit field's value is its text, so review
    // reads a result as its name and value.
    service.SetName(controls[row], control.accessible_name, control.accessible_description);
    switch (control.kind) {
      case ui::ControlKind::PictureBox:
        service.SetRole(controls[row], ROLE_SYSTEM_GRAPHIC);
        break;
      case ui::ControlKind::Frame:
        // A group box is a grouping whose name not every proxy takes from
        // its caption; the warning tells what it warns of when the frame is
        // reached, before its label is.
        service.SetName(controls[row], control.text,
                        control.name == "Frame2" ? WarningText() : std::string_view{});
        break;
      default:
        break;
    }
  }
  service.MakeLiveRegion(live_region);
}

ui::FieldTexts ReadFieldTexts(const FieldSet& fields) {
  ui::FieldTexts texts;
  for (int field = 1; field <= kFieldCount; ++field) {
    texts[static_cast<std::size_t>(field - 1)] = fields.Text(field);
  }
  return texts;
}

void AnnounceResults(const AnnotationService& service, HWND button, HWND live_region,
                     const ui::FieldTexts& before, const FieldSet& fields) {
  const std::string said = ui::ResultAnnouncement(before, ReadFieldTexts(fields));
  service.AnnounceThroughDescription(button, said);
  service.AnnounceThroughLiveRegion(live_region, said);
}

void ForgetResults(const AnnotationService& service, HWND button, HWND live_region) {
  service.AnnounceThroughDescription(button, {});
  service.AnnounceThroughLiveRegion(live_region, {});
}

}  // namespace velkari::win32
