// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/win32/picture_box.h"

#include <wincodec.h>

#include <cstdint>
#include <vector>

#include "window/win32/dpi.h"

namespace velkari::win32 {
namespace {

struct Picture {
  HBITMAP bitmap = nullptr;  // 32-bit premultiplied BGRA, top-down
  SIZE size{};
};

constexpr wchar_t kDpiProperty[] = L"VelkariPictureDpi";

UINT DpiOf(HWND box) {
  const auto dpi = static_cast<UINT>(reinterpret_cast<UINT_PTR>(GetPropW(box, kDpiProperty)));
  return dpi != 0 ? dpi : WindowDpi(box);
}

Picture* PictureOf(HWND box) {
  return reinterpret_cast<Picture*>(GetWindowLongPtrW(box, GWLP_USERDATA));
}

template <typename T>
void Release(T*& object) {
  if (object != nullptr) object->Release();
  object = nullptr;
}

Picture Decode(HINSTANCE instance, int resource) {
  Picture picture;
  HRSRC found = FindResourceW(instance, MAKEINTRESOURCEW(resource), RT_RCDATA);
  HGLOBAL loaded = found != nullptr ? LoadResource(instance, found) : nullptr;
  auto* bytes = static_cast<BYTE*>(loaded != nullptr ? LockResource(loaded) : nullptr);
  if (bytes == nullptr) return picture;
  const DWORD length = SizeofResource(instance, found);

  IWICImagingFactory* factory = nullptr;
  IWICStream* stream = nullptr;
  IWICBitmapDecoder* decoder = nullptr;
  IWICBitmapFrameDecode* frame = nullptr;
  IWICFormatConverter* converter = nullptr;
  UINT width = 0;
  UINT height = 0;
  bool decoded =
      SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                 IID_IWICImagingFactory, reinterpret_cast<void**>(&factory))) &&
      SUCCEEDED(factory->CreateStream(&stream)) &&
      SUCCEEDED(stream->InitializeFromMemory(bytes, length)) &&
      SUCCEEDED(factory->CreateDecoderFromStream(stream, nullptr, WICDecodeMetadataCacheOnDemand,
                                                 &decoder)) &&
      SUCCEEDED(decoder->GetFrame(0, &frame)) &&
      SUCCEEDED(factory->CreateFormatConverter(&converter)) &&
      SUCCEEDED(converter->Initialize(frame, GUID_WICPixelFormat32bppPBGRA, WICBitmapDitherTypeNone,
                                      nullptr, 0.0, WICBitmapPaletteTypeCustom)) &&
      SUCCEEDED(converter->GetSize(&width, &height)) && width > 0 && height > 0;
  if (decoded) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = static_cast<LONG>(width);
    info.bmiHeader.biHeight = -static_cast<LONG>(height);
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* pixels = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
    const UINT stride = width * 4;
    if (bitmap != nullptr && SUCCEEDED(converter->CopyPixels(nullptr, stride, stride * height,
                                                             static_cast<BYTE*>(pixels)))) {
      picture.bitmap = bitmap;
      picture.size = {static_cast<LONG>(width), static_cast<LONG>(height)};
    } else if (bitmap != nullptr) {
      DeleteObject(bitmap);
    }
  }
  Release(converter);
  Release(frame);
  Release(decoder);
  Release(stream);
  Release(factory);
  return picture;
}

void Draw(HWND box, HDC dc) {
  RECT client;
  GetClientRect(box, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  if (const Picture* picture = PictureOf(box); picture != nullptr && picture->bitmap != nullptr) {
    // The picture keeps its size in inches: scaled with the layout's dpi,
    // drawn from the top left and cut off by the box.
    const UINT dpi = DpiOf(box);
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(source, picture->bitmap);
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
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
  auto* picture = new Picture(Decode(instance, resource));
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
