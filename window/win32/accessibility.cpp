// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/win32/accessibility.h"

#include <string>

#include "window/win32/utf.h"

namespace velkari::win32 {
namespace {

// CLSID_CAccPropServices, which mingw-w64 declares but defines in no library.
constexpr CLSID kAccPropServices = {
    0xb5f8350b, 0x0548, 0x48b1, {0xa6, 0xee, 0x88, 0xbd, 0x00, 0xb4, 0xa5, 0xe7}};

// UI Automation's LiveSetting property and its value Polite, which
// mingw-w64 does not declare: a live region that is read once the screen
// reader has finished what it is saying.
constexpr GUID kLiveSettingProperty = {
    0xc12bcd8e, 0x2a8e, 0x4950, {0x8a, 0xe7, 0x36, 0x25, 0x11, 0x1d, 0x58, 0xeb}};
constexpr LONG kPolite = 1;
// EVENT_OBJECT_LIVEREGIONCHANGED, declared only for Windows 8 as a target:
// older systems pass it on to whoever listens, and nobody does.
constexpr DWORD kLiveRegionChanged = 0x8019;

constexpr DWORD kClient = static_cast<DWORD>(OBJID_CLIENT);
constexpr DWORD kWindow = static_cast<DWORD>(OBJID_WINDOW);

}  // namespace

AnnotationService::AnnotationService() {
  if (FAILED(CoCreateInstance(kAccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                              IID_IAccPropServices, reinterpret_cast<void**>(&services_)))) {
    services_ = nullptr;
  }
}

AnnotationService::~AnnotationService() {
  if (services_ != nullptr) services_->Release();
}

void AnnotationService::SetText(HWND hwnd, DWORD object, const MSAAPROPID& property,
                                std::string_view text) const {
  std::wstring wide = Widen(text);
  services_->SetHwndPropStr(hwnd, object, CHILDID_SELF, property, wide.data());
}

void AnnotationService::SetName(HWND control, std::string_view name,
                                std::string_view description) const {
  if (services_ == nullptr) return;
  if (!name.empty()) SetText(control, kClient, PROPID_ACC_NAME, name);
  if (!description.empty()) SetText(control, kClient, PROPID_ACC_DESCRIPTION, description);
}

void AnnotationService::SetRole(HWND control, LONG role) const {
  if (services_ == nullptr) return;
  VARIANT value{};
  value.vt = VT_I4;
  value.lVal = role;
  services_->SetHwndProp(control, kClient, CHILDID_SELF, PROPID_ACC_ROLE, value);
}

void AnnotationService::SetWindowName(HWND window, std::string_view name) const {
  if (services_ == nullptr) return;
  // A screen reader names a top-level window by either object, depending
  // on where it starts from: the window's frame or its client area.
  SetText(window, kWindow, PROPID_ACC_NAME, name);
  SetText(window, kClient, PROPID_ACC_NAME, name);
}

void AnnotationService::AnnounceThroughDescription(HWND control, std::string_view text) const {
  if (services_ == nullptr) return;
  if (text.empty()) {
    MSAAPROPID description[] = {PROPID_ACC_DESCRIPTION};
    services_->ClearHwndProps(control, kClient, CHILDID_SELF, description, 1);
    return;
  }
  SetText(control, kClient, PROPID_ACC_DESCRIPTION, text);
  NotifyWinEvent(EVENT_OBJECT_DESCRIPTIONCHANGE, control, OBJID_CLIENT, CHILDID_SELF);
}

void AnnotationService::MakeLiveRegion(HWND control) const {
  if (services_ == nullptr) return;
  VARIANT polite{};
  polite.vt = VT_I4;
  polite.lVal = kPolite;
  services_->SetHwndProp(control, kClient, CHILDID_SELF, kLiveSettingProperty, polite);
}

void AnnotationService::AnnounceThroughLiveRegion(HWND region, std::string_view text) const {
  if (services_ == nullptr) return;
  if (text.empty()) {
    MSAAPROPID name[] = {PROPID_ACC_NAME};
    services_->ClearHwndProps(region, kClient, CHILDID_SELF, name, 1);
    return;
  }
  SetText(region, kClient, PROPID_ACC_NAME, text);
  NotifyWinEvent(kLiveRegionChanged, region, OBJID_CLIENT, CHILDID_SELF);
}

void AnnotationService::Clear(HWND control) const {
  if (services_ == nullptr) return;
  MSAAPROPID client[] = {PROPID_ACC_NAME, PROPID_ACC_DESCRIPTION, PROPID_ACC_ROLE,
                         kLiveSettingProperty};
  services_->ClearHwndProps(control, kClient, CHILDID_SELF, client, 4);
  MSAAPROPID window[] = {PROPID_ACC_NAME};
  services_->ClearHwndProps(control, kWindow, CHILDID_SELF, window, 1);
}

}  // namespace velkari::win32
