#pragma once

// The real Win32 window on a fresh drive, started as the program starts it, with its end
// recorded instead of ending the test, and driven by the window messages a user's mouse and
// keys make.

#include <windows.h>
#undef Yield
#include <commctrl.h>

#include <memory>
#include <string>

#include "window/win32/control_names.h"
#include "window/win32/win32_window.h"
#include "window/wrenview.h"
#include "window_fixture.h"

class Win32WindowTest : public WindowTest {
 protected:
  void Start() {
    window = std::make_unique<Wrenview::Win32Window>([this] { ++ended; });
    Wrenview::WindowLoad(*window);
  }

  HWND Find(const char* name) const { return Wrenview::FindControl(window->Handle(), name); }

  std::string Text(const char* name) const {
    char text[4096] = {};
    GetWindowTextA(Find(name), text, sizeof text);
    return text;
  }

  // Where a control stands in the window's client area.
  RECT Place(HWND control) const {
    RECT rect;
    GetWindowRect(control, &rect);
    MapWindowPoints(HWND_DESKTOP, window->Handle(), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
  }

  static void Press(HWND control, POINT at) {
    SendMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
  }
  static void MoveTo(HWND control, POINT at) {
    SendMessageA(control, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(at.x, at.y));
  }
  static void Release(HWND control, POINT at) {
    SendMessageA(control, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
  }
  static void Click(HWND control, POINT at) {
    Press(control, at);
    Release(control, at);
  }
  static void Click(HWND control) {
    RECT client;
    GetClientRect(control, &client);
    Click(control, {client.right / 2, client.bottom / 2});
  }
  static void Key(HWND control, UINT key) {
    SendMessageA(control, WM_KEYDOWN, key, 1);
    SendMessageA(control, WM_KEYUP, key, 0xC0000001);
  }

  int32_t Slider() const {
    return static_cast<int32_t>(SendMessageA(Find("sPulse"), TBM_GETPOS, 0, 0));
  }
  bool Checked(const char* name) const {
    return SendMessageA(Find(name), BM_GETCHECK, 0, 0) == BST_CHECKED;
  }
  POINT ThumbCentre() const {
    RECT thumb;
    SendMessageA(Find("sPulse"), TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    return {(thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2};
  }

  std::unique_ptr<Wrenview::Win32Window> window;
  int ended = 0;
};
