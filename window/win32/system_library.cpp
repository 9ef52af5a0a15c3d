// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/win32/system_library.h"

#include <string>

namespace velkari::win32 {
namespace {

// Not declared for Windows 7 as a target; the values are the system's.
constexpr DWORD kSearchSystem32 = 0x00000800;  // LOAD_LIBRARY_SEARCH_SYSTEM32

}  // namespace

void LoadDllsFromSystemFolderOnly() {
  using SetDefaultDllDirectoriesFunction = BOOL(WINAPI*)(DWORD);
  const auto set_default_dll_directories = reinterpret_cast<SetDefaultDllDirectoriesFunction>(
      reinterpret_cast<void*>(
          GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetDefaultDllDirectories")));
  if (set_default_dll_directories != nullptr) set_default_dll_directories(kSearchSystem32);
}

HMODULE LoadSystemLibrary(const wchar_t* name) {
  // The system folder by flag where the loader knows it, else by full path:
  // Windows 7 without its loader update refuses the flag.
  if (HMODULE module = LoadLibraryExW(name, nullptr, kSearchSystem32)) return module;
  wchar_t folder[MAX_PATH] = {};
  const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return nullptr;
  const std::wstring path = std::wstring(folder, length) + L"\\" + name;
  return LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

void SetNoVisualStyle(HWND control) {
  using SetWindowThemeFunction = HRESULT(WINAPI*)(HWND, LPCWSTR, LPCWSTR);
  // Loaded once and kept, as an import would be.
  static const auto set_window_theme = [] {
    HMODULE uxtheme = LoadSystemLibrary(L"uxtheme.dll");
    return reinterpret_cast<SetWindowThemeFunction>(reinterpret_cast<void*>(
        uxtheme != nullptr ? GetProcAddress(uxtheme, "SetWindowTheme") : nullptr));
  }();
  if (set_window_theme != nullptr) set_window_theme(control, L"", L"");
}

}  // namespace velkari::win32
