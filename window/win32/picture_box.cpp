// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/win32/picture_box.h"

#include <algorithm>
#include <cstdint>

#include "window/win32/dpi.h"
#include "window/win32/resample.h"

namespace velkari::win32 {
namespace {

// Implements a window class that shows an image resource scaled to a dpi. SetPicture decodes the
// resource into a heap-allocated Picture whose pointer sits in the box's GWLP_USERDATA; the box
// owns it until the next SetPicture or WM_NCDESTROY deletes it. SetPictureDpi keeps the dpi in a
// window property. Both setters only invalidate the box, leaving the scaling to the next Draw.
// RegisterPictureBoxClass has to run before a box of this class is created.
struct Picture {
  Pixels source;  // premultiplied, at the image's own resolution
  Pixels scaled;  // the last size drawn, made again only when it changes
};

constexpr wchar_t kDpiProperty[] = L"VelkariPictureDpi";

// A missing property reads as 0, so the window's own dpi counts until SetPictureDpi has been
// called.
UINT DpiOf(HWND box) {
  const auto dpi = static_cast<UINT>(reinterpret_cast<UINT_PTR>(GetPropW(box, kDpiProperty)));
  return dpi != 0 ? dpi : WindowDpi(box);
}

Picture* PictureOf(HWND box) {
  return reinterpret_cast<Picture*>(GetWindowLongPtrW(box, GWLP_USERDATA));
}

// The pixels of the RCDATA resource `resource`, as tools/render_images.sh
// writes them: width and height (32-bit little-endian), then top-down BGRA
// with straight alpha, kept premultiplied for scaling. Decoded once at
// build time, so the program needs no image decoder and no COM to show them.
Pixels Load(HINSTANCE instance, int resource) {
  Pixels picture;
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
  if (length < 8) return picture;
  const std::uint32_t width = word(0);
  const std::uint32_t height = word(4);
  // The length must match the header exactly before any pixel is read; the 64-bit product cannot
  // wrap. A 2 by 3 image needs 8 + 2 * 3 * 4 = 32 bytes.
  if (width == 0 || height == 0 || width > 4096 || height > 4096 ||
      length != 8 + std::uint64_t{width} * height * 4) {
    return picture;
  }
  picture.width = static_cast<int>(width);
  picture.height = static_cast<int>(height);
  picture.argb.resize(std::size_t{width} * height);
  const BYTE* from = bytes + 8;
  for (std::size_t i = 0; i < picture.argb.size(); ++i, from += 4) {
    const unsigned alpha = from[3];
    std::uint32_t pixel = static_cast<std::uint32_t>(alpha) << 24;
    for (int channel = 0; channel < 3; ++channel) {
      // Adding 127 rounds to the nearest value: a channel of 3 at alpha 128 gives (384 + 127) /
      // 255 = 2, where plain division would give 1. Blue lands in the lowest byte and alpha in the
      // highest.
      pixel |= static_cast<std::uint32_t>((from[channel] * alpha + 127) / 255) << (8 * channel);
    }
    picture.argb[i] = pixel;
  }
  return picture;
}

void Draw(HWND box, HDC dc) {
  RECT client;
  GetClientRect(box, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  if (Picture* picture = PictureOf(box); picture != nullptr && picture->source.width > 0) {
    // The picture keeps its size in inches: scaled smoothly to the layout's
    // dpi, drawn from the top left over the box's face colour and cut off
    // by the box.
    const int dpi = static_cast<int>(DpiOf(box));
    // 96 dpi is one to one, so a source 100 pixels wide becomes 150 at 144 dpi. The lower bound of
    // 1 keeps a tiny picture from rounding to nothing.
    const int width = std::max(1, MulDiv(picture->source.width, dpi, 96));
    const int height = std::max(1, MulDiv(picture->source.height, dpi, 96));
    // Repaints at an unchanged size reuse the scaled pixels. SetPicture stores a new Picture with
    // an empty scaled, so old pixels are not carried over.
    if (picture->scaled.width != width || picture->scaled.height != height) {
      picture->scaled = width == picture->source.width && height == picture->source.height
                            ? picture->source
                            : Resample(picture->source, width, height);
    }
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    // COLORREF has red in its low byte while the pixels have blue there, so the face colour is
    // reordered. Blending at each paint picks up a changed system colour without resampling.
    const Pixels shown = OverBackground(
        picture->scaled, static_cast<std::uint32_t>(GetRValue(face)) << 16 |
                             static_cast<std::uint32_t>(GetGValue(face)) << 8 | GetBValue(face));
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    // A negative height tells GDI that the rows run top-down, as they are stored.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    SetDIBitsToDevice(dc, 0, 0, static_cast<DWORD>(width), static_cast<DWORD>(height), 0, 0, 0,
                      static_cast<UINT>(height), shown.argb.data(), &info, DIB_RGB_COLORS);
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
    // The focus rectangle must appear or go. No erase is needed, since Draw fills the whole client
    // area.
    case WM_KILLFOCUS:
      InvalidateRect(box, nullptr, FALSE);
      return 0;
    case WM_NCDESTROY:
      // This is the last message a window gets, so the property and the Picture are released here.
      // Clearing the pointer makes PictureOf return null afterwards.
      RemovePropW(box, kDpiProperty);
      if (Picture* picture = PictureOf(box)) {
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
  // Loaded before the old picture is deleted. A resource that fails to load still replaces the old
  // picture.
  auto* picture = new Picture{Load(instance, resource), {}};
  delete PictureOf(box);
  SetWindowLongPtrW(box, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(picture));
  InvalidateRect(box, nullptr, TRUE);
}

void SetPictureDpi(HWND box, UINT dpi) {
  SetPropW(box, kDpiProperty, reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(dpi)));
  InvalidateRect(box, nullptr, TRUE);
}

// The size in source pixels, whatever dpi is set; 0 by 0 before SetPicture.
SIZE PictureSize(HWND box) {
  const Picture* picture = PictureOf(box);
  return picture != nullptr ? SIZE{picture->source.width, picture->source.height} : SIZE{0, 0};
}

}  // namespace velkari::win32
