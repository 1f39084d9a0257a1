#pragma once

// What the window's handlers need from the controls on screen. The handlers keep no state of
// their own: everything they know lives in the controls, read and set through this interface.
// A view reproduces the toolkit behaviour the handlers rely on (see each method).

#include <cstdint>
#include <string>

namespace Wrenview {

// The slider's range and steps; the lower end is always 1.
struct SliderRange {
  int32_t maximum = 2000;
  int32_t tickSpacing = 100;
  int32_t smallStep = 2;
  int32_t largeStep = 20;

  bool operator==(const SliderRange&) const = default;
};

class WindowView {
 public:
  virtual ~WindowView() = default;

  // ---- Window ------------------------------------------------------------------------------
  virtual void ShowWindow() = 0;
  virtual void SetCaption(const std::string& caption) = 0;
  // Ends the whole program at once; nothing after it runs.
  virtual void EndProgram() = 0;

  // ---- Pulse control ----------------------------------------------------------------------
  virtual int32_t SliderValue() const = 0;
  // Placing from code keeps the value inside the range, and raises neither Scroll nor Change.
  virtual void PlaceSliderValue(int32_t value) = 0;
  // A value beyond a lowered maximum is pulled in by the slider, again without any event.
  virtual void SetSliderRange(const SliderRange& range) = 0;
  virtual bool ExtremeChecked() const = 0;
  // When the state changes, the box raises its Click (ExtremeClick), as a user's click does.
  virtual void SetExtremeChecked(bool checked) = 0;
  virtual void SetPulseText(const std::string& text) = 0;
  // The pressed (three-dimensional) or flat look of a Refresh label, 0 or 1.
  virtual void SetRefreshPressed(int index, bool pressed) = 0;

  // ---- Interface spy ----------------------------------------------------------------------
  virtual void ClearInterfaces() = 0;
  virtual void AddInterface(const std::string& key) = 0;
  // The selected item's text; empty with no selection.
  virtual std::string SelectedInterface() const = 0;
  virtual void SetSizeText(const std::string& text) = 0;
  virtual void SetModifiedText(const std::string& text) = 0;
  virtual bool ContentsChecked() const = 0;
  virtual void SetContents(const std::string& text) = 0;
  virtual void SetTimerInterval(int32_t milliseconds) = 0;
};

}  // namespace Wrenview
