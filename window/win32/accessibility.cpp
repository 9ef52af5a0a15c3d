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

IAccPropServices* Services() {
  IAccPropServices* services = nullptr;
  if (FAILED(CoCreateInstance(kAccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                              reinterpret_cast<void**>(&services)))) {
    return nullptr;
  }
  return services;
}

}  // namespace

void SetAccessibleName(HWND control, std::string_view name, std::string_view description) {
  IAccPropServices* services = Services();
  if (services == nullptr) return;
  if (!name.empty()) {
    std::wstring wide_name = Widen(name);
    services->SetHwndPropStr(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                             PROPID_ACC_NAME, wide_name.data());
  }
  if (!description.empty()) {
    std::wstring wide_description = Widen(description);
    services->SetHwndPropStr(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                             PROPID_ACC_DESCRIPTION, wide_description.data());
  }
  services->Release();
}

void ClearAccessibleName(HWND control) {
  IAccPropServices* services = Services();
  if (services == nullptr) return;
  MSAAPROPID props[] = {PROPID_ACC_NAME, PROPID_ACC_DESCRIPTION};
  services->ClearHwndProps(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, props, 2);
  services->Release();
}

}  // namespace velkari::win32
