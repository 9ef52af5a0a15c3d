// SPDX-License-Identifier: GPL-3.0-or-later
// What screen readers are told where a control's own text and kind do not
// tell it (the fields have no text of their own; the picture boxes none at
// all; the window's caption reads badly aloud), through the Windows
// accessibility annotations (IAccPropServices): the native controls keep
// everything else, such as an edit field's value, which is its text.
// COM must be initialised on the calling thread. Where the annotation
// service is missing, the controls keep their defaults.
#pragma once

#include <windows.h>

#include <string_view>

namespace velkari::win32 {

// Gives `control` the accessible name `name` and the description
// `description` (UTF-8); an empty one is left as the control has it.
void SetAccessibleName(HWND control, std::string_view name, std::string_view description);

// Gives `control` the accessible role `role` (a ROLE_SYSTEM_ value), for a
// window class of the program's own, which would otherwise be a bare client.
void SetAccessibleRole(HWND control, LONG role);

// Names the top-level window `window` for screen readers, both the window
// and its client area, while its caption keeps its own text.
void SetWindowAccessibleName(HWND window, std::string_view name);

// Makes the description of `control` `text` and tells screen readers it
// changed (EVENT_OBJECT_DESCRIPTIONCHANGE), so that one speaks it while the
// focus stays where it is. The event is raised on every call, even when
// `text` is the same as before, so that it is spoken again.
void AnnounceThroughDescription(HWND control, std::string_view text);

// Drops every annotation of `control`; called when it is destroyed.
void ClearAccessibleName(HWND control);

}  // namespace velkari::win32
