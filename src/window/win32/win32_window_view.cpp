// What the handlers do to the controls (the WindowView side of the window). Messages that
// set a control from code raise no notification the handlers react to: TBM_SETPOS sends no
// scroll message, BM_SETCHECK no click, LB_RESETCONTENT no change of selection.

#include "zav/host.h"
#include "window/win32/wide_text.h"
#include "window/win32/win32_window.h"
#include "window/wrenview.h"

namespace Wrenview {

namespace {

std::string TextOf(HWND control) {
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
  text.resize(
      static_cast<size_t>(GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
  return CodePageText(text);
}

void SetText(HWND control, const std::string& text) { SetWindowTextW(control, Wide(text).c_str()); }

bool Checked(HWND box) { return SendMessageA(box, BM_GETCHECK, 0, 0) == BST_CHECKED; }

}  // namespace

void Win32Window::ShowWindow() {
  ::ShowWindow(window_, SW_SHOWNORMAL);
  UpdateWindow(window_);
}

void Win32Window::SetCaption(const std::string& caption) { SetText(window_, caption); }

void Win32Window::EndProgram() {
  if (endProgram_) {
    endProgram_();
  } else {
    Platform::EndProgram();
  }
}

int32_t Win32Window::SliderValue() const {
  return static_cast<int32_t>(SendMessageA(sPulse_, TBM_GETPOS, 0, 0));
}

void Win32Window::PlaceSliderValue(int32_t value) {
  SendMessageA(sPulse_, TBM_SETPOS, TRUE, value);  // the trackbar keeps it inside its range
}

// The trackbar pulls its position in to a lowered maximum by itself.
void Win32Window::SetSliderRange(const SliderRange& range) {
  SendMessageA(sPulse_, TBM_SETRANGEMIN, FALSE, 1);
  SendMessageA(sPulse_, TBM_SETRANGEMAX, TRUE, range.maximum);
  SendMessageA(sPulse_, TBM_SETTICFREQ, static_cast<WPARAM>(range.tickSpacing), 0);
  SendMessageA(sPulse_, TBM_SETLINESIZE, 0, range.smallStep);
  SendMessageA(sPulse_, TBM_SETPAGESIZE, 0, range.largeStep);
}

bool Win32Window::ExtremeChecked() const { return Checked(cExtreme_); }

// A change of state made by code raises the box's Click, as the user's click does.
void Win32Window::SetExtremeChecked(bool checked) {
  if (checked == ExtremeChecked()) return;
  SendMessageA(cExtreme_, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
  ExtremeClick(*this);
}

void Win32Window::SetPulseText(const std::string& text) { SetText(tPulse_, text); }

// Pressed: a sunken edge in place of the flat one-pixel border.
void Win32Window::SetRefreshPressed(int index, bool pressed) {
  if (index != 0 && index != 1) return;
  HWND label = lRefresh_[index];
  const LONG_PTR style = GetWindowLongPtrA(label, GWL_STYLE);
  const LONG_PTR extended = GetWindowLongPtrA(label, GWL_EXSTYLE);
  SetWindowLongPtrA(label, GWL_STYLE, pressed ? (style & ~WS_BORDER) : (style | WS_BORDER));
  SetWindowLongPtrA(label, GWL_EXSTYLE,
                    pressed ? (extended | WS_EX_CLIENTEDGE) : (extended & ~WS_EX_CLIENTEDGE));
  SetWindowPos(label, nullptr, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  InvalidateRect(label, nullptr, TRUE);
}

void Win32Window::ClearInterfaces() { SendMessageA(lInterfaces_, LB_RESETCONTENT, 0, 0); }

// The item holds the key's bytes, so that the databank is asked with exactly the key it holds.
void Win32Window::AddInterface(const std::string& key) {
  SendMessageW(lInterfaces_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(key).c_str()));
}

std::string Win32Window::SelectedInterface() const {
  const LRESULT row = SendMessageA(lInterfaces_, LB_GETCURSEL, 0, 0);
  if (row == LB_ERR) return {};
  std::wstring key(static_cast<size_t>(SendMessageW(lInterfaces_, LB_GETTEXTLEN, row, 0)) + 1,
                   L'\0');
  key.resize(static_cast<size_t>(
      SendMessageW(lInterfaces_, LB_GETTEXT, row, reinterpret_cast<LPARAM>(key.data()))));
  return CodePageText(key);
}

// The spy sets these at every tick, mostly to what they already show.
void Win32Window::SetSizeText(const std::string& text) {
  if (TextOf(lSize_) == text) return;
  SetText(lSize_, text);
  FitToText(lSize_, text);
}

void Win32Window::SetModifiedText(const std::string& text) {
  if (TextOf(lModified_) == text) return;
  SetText(lModified_, text);
  FitToText(lModified_, text);
}

bool Win32Window::ContentsChecked() const { return Checked(cContens_); }

void Win32Window::SetContents(const std::string& text) {
  if (text == contents_) return;
  contents_ = text;
  SetText(tContens_, text);
}

// SetTimer with the same identifier replaces the interval.
void Win32Window::SetTimerInterval(int32_t milliseconds) {
  if (milliseconds == timerInterval_) return;
  timerInterval_ = milliseconds;
  SetTimer(window_, kTimerSpy, static_cast<UINT>(milliseconds), nullptr);
}

}  // namespace Wrenview
