// SPDX-License-Identifier: GPL-3.0-or-later
#include <windows.h>

#include <commctrl.h>
#include <imm.h>

#include "window/win32/form1.h"
#include "window/win32/single_instance.h"
#include "window/win32/system_library.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  // Before anything loads a DLL.
  velkari::win32::LoadDllsFromSystemFolderOnly();
  // A second start raises the running window and ends.
  if (!velkari::win32::BecomeTheRunningCopy()) return 0;
  // The fields are for numbers: no input method is needed, so none is set
  // up (its window and input contexts cost start-up time).
  ImmDisableIME(0);
  // The common controls of version 6 (the manifest asks for them), for
  // Windows' own look.
  const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);

  velkari::win32::Form1 form(instance);
  form.Show();
  // The window is gone by now; the form ends COM on this thread as it goes.
  return form.Run();
}
