// The window's messages, passed on to the handlers: the slider's scroll notifications and its
// button going up on it, the check boxes, the list, the Refresh labels' button, the timer, and
// the end of the window or of the Windows session.

#include "window/win32/win32_window.h"
#include "window/wrenview.h"

namespace Wrenview {

namespace {

Win32Window* WindowOf(HWND window) {
  return reinterpret_cast<Win32Window*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

bool ReleasedInside(HWND control, LPARAM lParam) {
  RECT client;
  GetClientRect(control, &client);
  // The position's two halves are signed: left of or above the control they are negative.
  const POINT at = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  return PtInRect(&client, at) != FALSE;
}

}  // namespace

LRESULT CALLBACK Win32Window::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Win32Window* self = WindowOf(window);
  if (self == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  return self->OnMessage(message, wParam, lParam);
}

LRESULT Win32Window::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_HSCROLL:
      if (reinterpret_cast<HWND>(lParam) == sPulse_) OnSliderScroll(LOWORD(wParam));
      return 0;
    case WM_COMMAND:
      OnCommand(reinterpret_cast<HWND>(lParam), HIWORD(wParam));
      return 0;
    case WM_TIMER:
      if (wParam == kTimerSpy) SpyTimer(*this);
      return 0;
    case WM_CLOSE:
      WindowUnload(*this);
      return 0;
    // The session ends and takes the program with it: the program is no longer running.
    case WM_ENDSESSION:
      if (wParam != FALSE) WindowUnload(*this);
      return 0;
    default:
      return DefWindowProcW(window_, message, wParam, lParam);
  }
}

// Scroll shows the rate at every move the user makes; Change writes the value once the user
// has set it: at once for keys, the wheel and clicks on the channel, at the end of a drag.
// The end of each action (TB_ENDTRACK) changes nothing.
void Win32Window::OnSliderScroll(WORD code) {
  if (code == TB_ENDTRACK) return;
  PulseScroll(*this);
  if (code == TB_THUMBTRACK) return;
  if (code == TB_THUMBPOSITION && releasingOnSlider_) return;  // the Click that follows writes
  PulseChange(*this);
}

void Win32Window::OnCommand(HWND control, WORD code) {
  if (control == cExtreme_ && code == BN_CLICKED) {
    ExtremeClick(*this);
  } else if (control == lInterfaces_ && code == LBN_SELCHANGE) {
    InterfacesClick(*this);
  }
}

// A click on the slider (its button going up on it, moved or not) runs its Click after the
// trackbar has handled the release, so the value is the final one.
LRESULT CALLBACK Win32Window::SliderProc(HWND slider, UINT message, WPARAM wParam, LPARAM lParam,
                                         UINT_PTR, DWORD_PTR self) {
  auto* window = reinterpret_cast<Win32Window*>(self);
  if (message != WM_LBUTTONUP) return DefSubclassProc(slider, message, wParam, lParam);
  const bool inside = ReleasedInside(slider, lParam);
  window->releasingOnSlider_ = inside;
  const LRESULT result = DefSubclassProc(slider, message, wParam, lParam);
  window->releasingOnSlider_ = false;
  if (inside) PulseClick(*window);
  return result;
}

// The Refresh labels: pressed while the button is held on them, a Click when it goes up
// on them.
LRESULT CALLBACK Win32Window::RefreshProc(HWND label, UINT message, WPARAM wParam, LPARAM lParam,
                                          UINT_PTR index, DWORD_PTR self) {
  auto* window = reinterpret_cast<Win32Window*>(self);
  const int element = static_cast<int>(index);
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      SetCapture(label);
      RefreshMouseDown(*window, element);
      return 0;
    case WM_LBUTTONUP:
      if (GetCapture() == label) ReleaseCapture();
      RefreshMouseUp(*window, element);
      if (ReleasedInside(label, lParam)) RefreshClick(*window, element);
      return 0;
    default:
      return DefSubclassProc(label, message, wParam, lParam);
  }
}

}  // namespace Wrenview
