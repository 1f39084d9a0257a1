#pragma once

// The window on plain Win32 controls: a fixed-size top-level window holding the two frames,
// each control named as the handlers know it (control_names.h), its notifications passed on
// to the handlers of wrenview.h. Every text goes through the ANSI functions, so the system's
// single-byte texts reach the screen as they are.

#include <windows.h>
// windows.h keeps an old Yield() macro that would stand for the platform layer's Yield.
#undef Yield
#include <commctrl.h>

#include <functional>
#include <string>

#include "window/view.h"

namespace Wrenview {

class Win32Window : public WindowView {
 public:
  // The timer's identifier, for WM_TIMER.
  static constexpr UINT_PTR kTimerSpy = 1;

  // `endProgram` ends the program at once; tests put a recorder in its place.
  explicit Win32Window(std::function<void()> endProgram = {});
  ~Win32Window() override;
  Win32Window(const Win32Window&) = delete;
  Win32Window& operator=(const Win32Window&) = delete;

  HWND Handle() const { return window_; }
  int32_t TimerInterval() const { return timerInterval_; }

  // WindowView
  void ShowWindow() override;
  void SetCaption(const std::string& caption) override;
  void EndProgram() override;
  int32_t SliderValue() const override;
  void PlaceSliderValue(int32_t value) override;
  void SetSliderRange(const SliderRange& range) override;
  bool ExtremeChecked() const override;
  void SetExtremeChecked(bool checked) override;
  void SetPulseText(const std::string& text) override;
  void SetRefreshPressed(int index, bool pressed) override;
  void ClearInterfaces() override;
  void AddInterface(const std::string& key) override;
  std::string SelectedInterface() const override;
  void SetSizeText(const std::string& text) override;
  void SetModifiedText(const std::string& text) override;
  bool ContentsChecked() const override;
  void SetContents(const std::string& text) override;
  void SetTimerInterval(int32_t milliseconds) override;

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK SliderProc(HWND slider, UINT message, WPARAM wParam, LPARAM lParam,
                                     UINT_PTR id, DWORD_PTR self);
  static LRESULT CALLBACK RefreshProc(HWND label, UINT message, WPARAM wParam, LPARAM lParam,
                                      UINT_PTR index, DWORD_PTR self);
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void OnSliderScroll(WORD code);
  void OnCommand(HWND control, WORD code);

  void BuildPulseFrame();
  void BuildSpyFrame();
  HWND Make(const char* className, const char* name, const char* text, DWORD style, int frameLeft,
            int frameTop, int left, int top, int width, int height, DWORD extendedStyle = 0);
  void FitToText(HWND label, const std::string& text);
  void InstallHooks();

  std::function<void()> endProgram_;
  int dpi_ = 96;
  HFONT font_ = nullptr;
  HICON icons_[2] = {nullptr, nullptr};

  HWND window_ = nullptr;
  HWND sPulse_ = nullptr;
  HWND lRefresh_[2] = {nullptr, nullptr};
  HWND tPulse_ = nullptr;
  HWND cExtreme_ = nullptr;
  HWND lInterfaces_ = nullptr;
  HWND lSize_ = nullptr;
  HWND lModified_ = nullptr;
  HWND cContens_ = nullptr;
  HWND tContens_ = nullptr;

  int32_t timerInterval_ = 1000;
  // While the slider's button goes up on the slider: its Click writes, so the end of the drag
  // that the release also reports does not write a second time.
  bool releasingOnSlider_ = false;
  std::string contents_;  // what tContens shows
};

}  // namespace Wrenview
