// SPDX-License-Identifier: GPL-3.0-or-later
// DLLs from the system folder only. The loader looks for a DLL that is not
// one of Windows' known DLLs in the program's own folder first, and the zip's
// users run velkari.exe from their Downloads folder, where a file of any
// name may lie. So the program imports only known DLLs (and comctl32, which
// its manifest takes from the side-by-side store), and loads every other
// DLL by hand, from the system folder.
#pragma once

#include <windows.h>

namespace velkari::win32 {

// Restricts where the process looks for DLLs it loads from now on to the
// system folder (SetDefaultDllDirectories, Windows 8, and Windows 7 with its
// loader update), so that what the system loads for the program on the way
// (the accessibility and COM libraries) comes from there too. Called first
// thing; on a Windows 7 without the update nothing changes.
void LoadDllsFromSystemFolderOnly();

// The system DLL `name` (as "uxtheme.dll"), loaded from the system folder
// whatever the search order, or nullptr.
HMODULE LoadSystemLibrary(const wchar_t* name);

// Draws `control` without the visual style of the theme
// (SetWindowTheme(control, "", "") of uxtheme.dll, loaded from the system
// folder); where uxtheme.dll is missing, there are no visual styles anyway.
void SetNoVisualStyle(HWND control);

}  // namespace velkari::win32
