// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/win32/picture_box.h"

#include <cstdint>

#include "window/win32/dpi.h"

namespace velkari::win32 {
namespace {

// Shows a resource image in a child window of its own class, which can also take the focus.
// SetPicture has Load check the resource and turn it into a bitmap, then stores the resulting heap
// object in the window's GWLP_USERDATA. From there the window owns it: it is freed when another
// picture replaces it or at WM_NCDESTROY. The drawing dpi is kept apart, as a window property, so
// it outlives a change of picture. RegisterPictureBoxClass must run before a box is created, and
// both setters only invalidate the box, leaving the drawing to its next paint.
struct Picture {
  HBITMAP bitmap = nullptr;  // 32-bit premultiplied BGRA, top-down
  SIZE size{};
};

constexpr wchar_t kDpiProperty[] = L"VelkariPictureDpi";

UINT DpiOf(HWND box) {
  // A missing property reads as 0, which is why 0 cannot be stored as a dpi and means the window's
  // own.
  const auto dpi = static_cast<UINT>(reinterpret_cast<UINT_PTR>(GetPropW(box, kDpiProperty)));
  return dpi != 0 ? dpi : WindowDpi(box);
}

Picture* PictureOf(HWND box) {
  return reinterpret_cast<Picture*>(GetWindowLongPtrW(box, GWLP_USERDATA));
}

// The pixels of the RCDATA resource `resource`, as tools/render_images.sh
// writes them: width and height (32-bit little-endian), then top-down BGRA
// with straight alpha, which AlphaBlend wants premultiplied. Decoded once at
// build time, so the program needs no image decoder and no COM to show them.
Picture Load(HINSTANCE instance, int resource) {
  Picture picture;
  HRSRC found = FindResourceW(instance, MAKEINTRESOURCEW(resource), RT_RCDATA);
  HGLOBAL loaded = found != nullptr ? LoadResource(instance, found) : nullptr;
  const auto* bytes = static_cast<const BYTE*>(loaded != nullptr ? LockResource(loaded) : nullptr);
  if (bytes == nullptr) return picture;
  const DWORD length = SizeofResource(instance, found);
  const auto word = [bytes](int at) {
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 |
           static_cast<std::uint32_t>(bytes[at + 3]) << 24;
  };
  // The two header words need 8 bytes before they can be read.
  if (length < 8) return picture;
  const std::uint32_t width = word(0);
  const std::uint32_t height = word(4);
  // The size must match exactly: a 2 by 3 picture takes 8 + 24 = 32 bytes. The limit of 4096 a
  // side keeps width * height * 4 at 67108864 or less, so the 32-bit arithmetic of the loop below
  // cannot overflow.
  if (width == 0 || height == 0 || width > 4096 || height > 4096 ||
      length != 8 + std::uint64_t{width} * height * 4) {
    return picture;
  }
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = static_cast<LONG>(width);
  // A negative height makes the bitmap top-down, the row order of the resource, so the pixels can
  // be copied straight through.
  info.bmiHeader.biHeight = -static_cast<LONG>(height);
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* pixels = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
  if (bitmap == nullptr) return picture;
  const BYTE* from = bytes + 8;
  auto* to = static_cast<BYTE*>(pixels);
  for (std::uint32_t i = 0; i < width * height * 4; i += 4) {
    const unsigned alpha = from[i + 3];
    for (int channel = 0; channel < 3; ++channel) {
      // Adding 127 rounds to nearest: 200 at alpha 128 gives (25600 + 127) / 255 = 100. Alpha 255
      // leaves the value as it is.
      to[i + channel] = static_cast<BYTE>((from[i + channel] * alpha + 127) / 255);
    }
    to[i + 3] = static_cast<BYTE>(alpha);
  }
  picture.bitmap = bitmap;
  picture.size = {static_cast<LONG>(width), static_cast<LONG>(height)};
  return picture;
}

void Draw(HWND box, HDC dc) {
  RECT client;
  GetClientRect(box, &client);
  // The class has no background brush, so the whole box is filled here, also behind transparent
  // pixels.
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  if (const Picture* picture = PictureOf(box); picture != nullptr && picture->bitmap != nullptr) {
    // The picture keeps its size in inches: scaled with the layout's dpi,
    // drawn from the top left and cut off by the box.
    const UINT dpi = DpiOf(box);
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(source, picture->bitmap);
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    // A picture 100 pixels wide is drawn 150 wide at 144 dpi.
    AlphaBlend(dc, 0, 0, MulDiv(picture->size.cx, static_cast<int>(dpi), 96),
               MulDiv(picture->size.cy, static_cast<int>(dpi), 96), source, 0, 0, picture->size.cx,
               picture->size.cy, blend);
    SelectObject(source, old);
    DeleteDC(source);
  }
  if (GetFocus() == box) {
    RECT focus = client;
    InflateRect(&focus, -1, -1);
    DrawFocusRect(dc, &focus);
  }
}

LRESULT CALLBACK PictureBoxProc(HWND box, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      Draw(box, BeginPaint(box, &paint));
      EndPaint(box, &paint);
      return 0;
    }
    case WM_PRINTCLIENT:
      Draw(box, reinterpret_cast<HDC>(wparam));
      return 0;
    case WM_LBUTTONDOWN:
      SetFocus(box);
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      // The focus rectangle has to appear or vanish; Draw refills the box, so no erase is asked
      // for.
      InvalidateRect(box, nullptr, FALSE);
      return 0;
    case WM_NCDESTROY:
      RemovePropW(box, kDpiProperty);
      if (Picture* picture = PictureOf(box)) {
        if (picture->bitmap != nullptr) DeleteObject(picture->bitmap);
        delete picture;
        SetWindowLongPtrW(box, GWLP_USERDATA, 0);
      }
      break;
    default:
      break;
  }
  return DefWindowProcW(box, message, wparam, lparam);
}

}  // namespace

void RegisterPictureBoxClass(HINSTANCE instance) {
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof(window_class);
  window_class.lpfnWndProc = PictureBoxProc;
  window_class.hInstance = instance;
  window_class.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
  window_class.lpszClassName = kPictureBoxClass;
  RegisterClassExW(&window_class);
}

void SetPicture(HWND box, HINSTANCE instance, int resource) {
  // A failed load still yields an object, with no bitmap and size 0 by 0, so the old picture goes
  // either way.
  auto* picture = new Picture(Load(instance, resource));
  if (Picture* old = PictureOf(box)) {
    if (old->bitmap != nullptr) DeleteObject(old->bitmap);
    delete old;
  }
  SetWindowLongPtrW(box, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(picture));
  InvalidateRect(box, nullptr, TRUE);
}

void SetPictureDpi(HWND box, UINT dpi) {
  SetPropW(box, kDpiProperty, reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(dpi)));
  InvalidateRect(box, nullptr, TRUE);
}

SIZE PictureSize(HWND box) {
  const Picture* picture = PictureOf(box);
  return picture != nullptr ? picture->size : SIZE{0, 0};
}

}  // namespace velkari::win32
