#include "window/win32/icon.h"

namespace Wrenview {

namespace {

// A 32-bit top-down bitmap the caller draws on; its bits stay owned by the bitmap.
HBITMAP MakeBitmap(HDC dc, int size) {
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = size;
  info.bmiHeader.biHeight = -size;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  return CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
}

// The same picture as the Qt window's: a dark rounded square with a green heartbeat.
void Draw(HDC dc, int size) {
  const int corner = size / 3;
  HBRUSH back = CreateSolidBrush(RGB(32, 48, 64));
  HGDIOBJ oldBrush = SelectObject(dc, back);
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
  RoundRect(dc, 0, 0, size + 1, size + 1, corner, corner);
  HPEN line = CreatePen(PS_SOLID, size >= 32 ? size / 12 : 1, RGB(96, 224, 128));
  SelectObject(dc, line);
  const int u = size;
  const POINT beat[] = {{u / 16, 9 * u / 16},      {5 * u / 16, 9 * u / 16},
                        {7 * u / 16, 3 * u / 16},  {9 * u / 16, 13 * u / 16},
                        {11 * u / 16, 9 * u / 16}, {15 * u / 16, 9 * u / 16}};
  Polyline(dc, beat, 6);
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(line);
  DeleteObject(back);
}

}  // namespace

HICON MakeWindowIcon(int size) {
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP colour = MakeBitmap(screen, size);
  HGDIOBJ old = SelectObject(dc, colour);
  Draw(dc, size);
  // The mask is set (transparent) outside the rounded square and clear inside it.
  HBITMAP mask = CreateBitmap(size, size, 1, 1, nullptr);
  SelectObject(dc, mask);
  const RECT all = {0, 0, size, size};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  SelectObject(dc, GetStockObject(BLACK_BRUSH));
  SelectObject(dc, GetStockObject(NULL_PEN));
  RoundRect(dc, 0, 0, size + 1, size + 1, size / 3, size / 3);
  SelectObject(dc, old);
  ICONINFO info = {TRUE, 0, 0, mask, colour};
  HICON icon = CreateIconIndirect(&info);
  DeleteObject(mask);
  DeleteObject(colour);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  return icon;
}

}  // namespace Wrenview
