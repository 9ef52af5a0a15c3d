// SPDX-License-Identifier: GPL-3.0-or-later
// What screen readers are told where a control's own text and kind do not
// tell it (the fields have no text of their own; the picture boxes none at
// all; the window's caption reads badly aloud), through the Windows
// accessibility annotations (IAccPropServices): the native controls keep
// everything else, such as an edit field's value, which is its text.
#pragma once

#include <windows.h>

#include <oleacc.h>

#include <string_view>

namespace velkari::win32 {

// The system's annotation service, made once for a window's life and
// released with it. COM must be initialised on the thread for as long as
// it lives. Where the system has no such service, every call does nothing
// and the controls keep their defaults.
class AnnotationService {
 public:
  AnnotationService();
  ~AnnotationService();
  AnnotationService(const AnnotationService&) = delete;
  AnnotationService& operator=(const AnnotationService&) = delete;

  // Gives `control` the accessible name `name` and the description
  // `description` (UTF-8); an empty one is left as the control has it.
  void SetName(HWND control, std::string_view name, std::string_view description) const;

  // Gives `control` the accessible role `role` (a ROLE_SYSTEM_ value), for a
  // window class of the program's own, which would otherwise be a bare
  // client.
  void SetRole(HWND control, LONG role) const;

  // Names the top-level window `window` for screen readers, both the window
  // and its client area, while its caption keeps its own text.
  void SetWindowName(HWND window, std::string_view name) const;

  // Makes the description of `control` `text` and tells screen readers it
  // changed (EVENT_OBJECT_DESCRIPTIONCHANGE), so that one speaks it while
  // the focus stays where it is. The event is raised on every call, even
  // when `text` is the same as before, so that it is spoken again; an empty
  // `text` drops the description, without an event.
  void AnnounceThroughDescription(HWND control, std::string_view text) const;

  // Makes `control` a polite live region (UI Automation's LiveSetting,
  // Windows 10 1709 and later; older systems keep the annotation unread).
  void MakeLiveRegion(HWND control) const;

  // Makes the accessible name of the live region `region` `text` and, when
  // `text` is not empty, tells screen readers that listen for live regions
  // (EVENT_OBJECT_LIVEREGIONCHANGED) to speak it.
  void AnnounceThroughLiveRegion(HWND region, std::string_view text) const;

  // Drops every annotation of `control`; called when it is destroyed.
  void Clear(HWND control) const;

 private:
  void SetText(HWND hwnd, DWORD object, const MSAAPROPID& property, std::string_view text) const;

  IAccPropServices* services_ = nullptr;
};

}  // namespace velkari::win32
