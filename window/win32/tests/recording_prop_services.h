// SPDX-License-Identifier: GPL-3.0-or-later
// A stand-in for the system's annotation service (CLSID_CAccPropServices)
// while a test runs, recording what the window asks it for. Wine has the
// service but takes no annotation (every call answers E_NOTIMPL), and its
// controls answer screen readers without them, so a test reads back here
// what the program asked Windows to tell them.
#pragma once

#include <windows.h>

#include <oleacc.h>

#include <compare>
#include <map>
#include <string>

namespace velkari::win32 {

// One property of one accessible object: a window's client area unless
// `object` says otherwise (OBJID_WINDOW: the window with its frame).
struct AnnotationKey {
  HWND hwnd;
  std::wstring property;  // "name", "description", "role", "live setting" or "other"
  LONG object = OBJID_CLIENT;
  auto operator<=>(const AnnotationKey&) const = default;
};

// The annotations a window makes, texts as given and numbers (roles) in
// decimal.
using Annotations = std::map<AnnotationKey, std::wstring>;

// UI Automation's LiveSetting property, as the documentation gives it.
inline constexpr GUID kLiveSettingProperty = {
    0xc12bcd8e, 0x2a8e, 0x4950, {0x8a, 0xe7, 0x36, 0x25, 0x11, 0x1d, 0x58, 0xeb}};

inline std::wstring PropertyName(const MSAAPROPID& id) {
  if (IsEqualGUID(id, PROPID_ACC_NAME)) return L"name";
  if (IsEqualGUID(id, kLiveSettingProperty)) return L"live setting";
  if (IsEqualGUID(id, PROPID_ACC_DESCRIPTION)) return L"description";
  if (IsEqualGUID(id, PROPID_ACC_ROLE)) return L"role";
  return L"other";
}

inline constexpr CLSID kAccPropServices = {
    0xb5f8350b, 0x0548, 0x48b1, {0xa6, 0xee, 0x88, 0xbd, 0x00, 0xb4, 0xa5, 0xe7}};

// Registered in place of CLSID_CAccPropServices for the test's thread:
// records every annotation of a window; whatever else is asked is refused.
class RecordingPropServices : public IAccPropServices, public IClassFactory {
 public:
  explicit RecordingPropServices(Annotations& annotations) : annotations_(annotations) {}

  HRESULT WINAPI QueryInterface(REFIID iid, void** object) override {
    if (IsEqualIID(iid, __uuidof(IUnknown)) || IsEqualIID(iid, IID_IAccPropServices)) {
      *object = static_cast<IAccPropServices*>(this);
    } else if (IsEqualIID(iid, __uuidof(IClassFactory))) {
      *object = static_cast<IClassFactory*>(this);
    } else {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    return S_OK;
  }
  // Lives on the test's stack for the whole test.
  ULONG WINAPI AddRef() override { return 2; }
  ULONG WINAPI Release() override { return 1; }

  HRESULT WINAPI CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
    if (outer != nullptr) return CLASS_E_NOAGGREGATION;
    ++made_;
    return QueryInterface(iid, object);
  }
  // How many times the service has been made (CoCreateInstance).
  int made() const { return made_; }
  HRESULT WINAPI LockServer(BOOL) override { return S_OK; }

  HRESULT WINAPI SetHwndPropStr(HWND hwnd, DWORD object, DWORD child, MSAAPROPID property,
                                LPCWSTR text) override {
    if (!IsWholeObject(object, child)) return E_INVALIDARG;
    annotations_[{hwnd, PropertyName(property), static_cast<LONG>(object)}] = text;
    return S_OK;
  }
  HRESULT WINAPI SetHwndProp(HWND hwnd, DWORD object, DWORD child, MSAAPROPID property,
                             VARIANT value) override {
    if (!IsWholeObject(object, child)) return E_INVALIDARG;
    const AnnotationKey key{hwnd, PropertyName(property), static_cast<LONG>(object)};
    if (value.vt == VT_I4) {
      annotations_[key] = std::to_wstring(value.lVal);
    } else if (value.vt == VT_BSTR) {
      annotations_[key] = value.bstrVal;
    } else {
      return E_INVALIDARG;
    }
    return S_OK;
  }
  HRESULT WINAPI ClearHwndProps(HWND hwnd, DWORD object, DWORD, const MSAAPROPID* properties,
                                int count) override {
    for (int i = 0; i < count; ++i) {
      annotations_.erase({hwnd, PropertyName(properties[i]), static_cast<LONG>(object)});
    }
    return S_OK;
  }

  HRESULT WINAPI SetPropValue(const BYTE*, DWORD, MSAAPROPID, VARIANT) override {
    return E_NOTIMPL;
  }
  HRESULT WINAPI SetPropServer(const BYTE*, DWORD, const MSAAPROPID*, int, IAccPropServer*,
                               AnnoScope) override {
    return E_NOTIMPL;
  }
  HRESULT WINAPI ClearProps(const BYTE*, DWORD, const MSAAPROPID*, int) override {
    return E_NOTIMPL;
  }
  HRESULT WINAPI SetHwndPropServer(HWND, DWORD, DWORD, const MSAAPROPID*, int, IAccPropServer*,
                                   AnnoScope) override {
    return E_NOTIMPL;
  }
  HRESULT WINAPI ComposeHwndIdentityString(HWND, DWORD, DWORD, BYTE**, DWORD*) override {
    return E_NOTIMPL;
  }
  HRESULT WINAPI DecomposeHwndIdentityString(const BYTE*, DWORD, HWND*, DWORD*, DWORD*) override {
    return E_NOTIMPL;
  }
  HRESULT WINAPI SetHmenuProp(HMENU, DWORD, MSAAPROPID, VARIANT) override { return E_NOTIMPL; }
  HRESULT WINAPI SetHmenuPropStr(HMENU, DWORD, MSAAPROPID, LPCWSTR) override { return E_NOTIMPL; }
  HRESULT WINAPI SetHmenuPropServer(HMENU, DWORD, const MSAAPROPID*, int, IAccPropServer*,
                                    AnnoScope) override {
    return E_NOTIMPL;
  }
  HRESULT WINAPI ClearHmenuProps(HMENU, DWORD, const MSAAPROPID*, int) override {
    return E_NOTIMPL;
  }
  HRESULT WINAPI ComposeHmenuIdentityString(HMENU, DWORD, BYTE**, DWORD*) override {
    return E_NOTIMPL;
  }
  HRESULT WINAPI DecomposeHmenuIdentityString(const BYTE*, DWORD, HMENU*, DWORD*) override {
    return E_NOTIMPL;
  }

 private:
  // The window or its client area as a whole, not one of its parts.
  static bool IsWholeObject(DWORD object, DWORD child) {
    const auto id = static_cast<LONG>(object);
    return (id == OBJID_CLIENT || id == OBJID_WINDOW) && child == CHILDID_SELF;
  }

  Annotations& annotations_;
  int made_ = 0;
};

}  // namespace velkari::win32
