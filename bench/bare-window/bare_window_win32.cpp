// A bare Win32 window of Wrenview's size: the yardstick for wrenview.exe's processor share and
// memory under load (bench/window-load --windows).

#include <windows.h>

#include "window/layout.h"

// Registers a window class, opens one fixed-size window from it and pumps messages until the
// window is destroyed.
int main() {
  // Comes before any window exists: otherwise the system may scale the window, and its pixels
  // would no longer be the layout's.
  SetProcessDPIAware();
  WNDCLASSEXA windowClass = {};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = [](HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) PostQuitMessage(0);
    return DefWindowProcA(window, message, wParam, lParam);
  };
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = "Bare window";
  RegisterClassExA(&windowClass);
  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
  RECT size = {0, 0, Wrenview::Layout::Pixels(Wrenview::Layout::kWindow.width),
               Wrenview::Layout::Pixels(Wrenview::Layout::kWindow.height)};
  // Grows the client rectangle by the frame; left and top turn negative, so the outer size is
  // right minus left.
  AdjustWindowRectEx(&size, style, FALSE, 0);
  HWND window = CreateWindowExA(0, "Bare window", "Bare window", style, CW_USEDEFAULT,
                                CW_USEDEFAULT, size.right - size.left, size.bottom - size.top,
                                nullptr, nullptr, windowClass.hInstance, nullptr);
  ShowWindow(window, SW_SHOWNORMAL);
  MSG message;
  // GetMessageA gives 0 on WM_QUIT and -1 on an error; both end the loop.
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return 0;
}
