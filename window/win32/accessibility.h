// SPDX-License-Identifier: GPL-3.0-or-later
// Names and descriptions for screen readers where a control's text does not
// tell what it is (the fields have no text of their own; the picture boxes
// none at all), through the Windows accessibility annotations
// (IAccPropServices): the native controls keep their own roles and states.
#pragma once

#include <windows.h>

#include <string_view>

namespace velkari::win32 {

// Gives `control`, unless empty, the accessible name `name` (else it keeps
// its own text as its name) and the description `description` (UTF-8). COM
// must be initialised on the thread. Where the annotation service is
// missing, the control keeps its default name.
void SetAccessibleName(HWND control, std::string_view name, std::string_view description);

// Drops the annotations of `control`; called when it is destroyed.
void ClearAccessibleName(HWND control);

}  // namespace velkari::win32
