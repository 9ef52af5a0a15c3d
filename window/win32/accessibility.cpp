// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/win32/accessibility.h"

#include <oleacc.h>

#include <string>

#include "window/win32/utf.h"

namespace velkari::win32 {
namespace {

// CLSID_CAccPropServices, which mingw-w64 declares but defines in no library.
constexpr CLSID kAccPropServices = {
    0xb5f8350b, 0x0548, 0x48b1, {0xa6, 0xee, 0x88, 0xbd, 0x00, 0xb4, 0xa5, 0xe7}};

constexpr DWORD kClient = static_cast<DWORD>(OBJID_CLIENT);
constexpr DWORD kWindow = static_cast<DWORD>(OBJID_WINDOW);

// The annotation service, released when it goes out of scope; it holds
// nothing when the system has none.
class Services {
 public:
  Services() {
    if (FAILED(CoCreateInstance(kAccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                                IID_IAccPropServices, reinterpret_cast<void**>(&services_)))) {
      services_ = nullptr;
    }
  }
  ~Services() {
    if (services_ != nullptr) services_->Release();
  }
  Services(const Services&) = delete;
  Services& operator=(const Services&) = delete;

  explicit operator bool() const { return services_ != nullptr; }
  IAccPropServices* operator->() const { return services_; }

  void SetText(HWND hwnd, DWORD object, const MSAAPROPID& property, std::string_view text) const {
    std::wstring wide = Widen(text);
    services_->SetHwndPropStr(hwnd, object, CHILDID_SELF, property, wide.data());
  }

 private:
  IAccPropServices* services_ = nullptr;
};

}  // namespace

void SetAccessibleName(HWND control, std::string_view name, std::string_view description) {
  const Services services;
  if (!services) return;
  if (!name.empty()) services.SetText(control, kClient, PROPID_ACC_NAME, name);
  if (!description.empty()) services.SetText(control, kClient, PROPID_ACC_DESCRIPTION, description);
}

void SetAccessibleRole(HWND control, LONG role) {
  const Services services;
  if (!services) return;
  VARIANT value{};
  value.vt = VT_I4;
  value.lVal = role;
  services->SetHwndProp(control, kClient, CHILDID_SELF, PROPID_ACC_ROLE, value);
}

void SetWindowAccessibleName(HWND window, std::string_view name) {
  const Services services;
  if (!services) return;
  // A screen reader names a top-level window by either object, depending
  // on where it starts from: the window's frame or its client area.
  services.SetText(window, kWindow, PROPID_ACC_NAME, name);
  services.SetText(window, kClient, PROPID_ACC_NAME, name);
}

void AnnounceThroughDescription(HWND control, std::string_view text) {
  {
    const Services services;
    if (!services) return;
    services.SetText(control, kClient, PROPID_ACC_DESCRIPTION, text);
  }
  NotifyWinEvent(EVENT_OBJECT_DESCRIPTIONCHANGE, control, OBJID_CLIENT, CHILDID_SELF);
}

void ClearAccessibleName(HWND control) {
  const Services services;
  if (!services) return;
  MSAAPROPID client[] = {PROPID_ACC_NAME, PROPID_ACC_DESCRIPTION, PROPID_ACC_ROLE};
  services->ClearHwndProps(control, kClient, CHILDID_SELF, client, 3);
  MSAAPROPID window[] = {PROPID_ACC_NAME};
  services->ClearHwndProps(control, kWindow, CHILDID_SELF, window, 1);
}

}  // namespace velkari::win32
