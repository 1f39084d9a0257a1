#pragma once

// A view without a toolkit: the controls as plain values, behaving as the window's toolkit
// does where the handlers rely on it (the slider keeps its value inside its range, the Extreme
// box raises its Click when its state changes).

#include <algorithm>
#include <string>
#include <vector>

#include "window/view.h"
#include "window/wrenview.h"

class FakeView : public Wrenview::WindowView {
 public:
  bool shown = false;
  std::string caption = Wrenview::kLoadingCaption;
  bool ended = false;
  int32_t slider = 1;
  Wrenview::SliderRange range = Wrenview::RangeFor(false);
  bool extreme = false;
  int extremeClicks = 0;
  std::string pulseText;
  bool refreshPressed[2] = {false, false};
  std::vector<std::string> interfaces;
  int selected = -1;
  std::string size = "0";
  std::string modified;
  bool contentsChecked = false;
  std::string contents;
  int32_t timerInterval = 1000;

  void ShowWindow() override { shown = true; }
  void SetCaption(const std::string& text) override { caption = text; }
  void EndProgram() override { ended = true; }
  int32_t SliderValue() const override { return slider; }
  void PlaceSliderValue(int32_t value) override { slider = std::clamp(value, 1, range.maximum); }
  void SetSliderRange(const Wrenview::SliderRange& r) override {
    range = r;
    slider = std::clamp(slider, 1, range.maximum);
  }
  bool ExtremeChecked() const override { return extreme; }
  void SetExtremeChecked(bool checked) override {
    if (checked == extreme) return;
    extreme = checked;
    ++extremeClicks;
    Wrenview::ExtremeClick(*this);
  }
  void SetPulseText(const std::string& text) override { pulseText = text; }
  void SetRefreshPressed(int index, bool pressed) override { refreshPressed[index] = pressed; }
  void ClearInterfaces() override {
    interfaces.clear();
    selected = -1;
  }
  void AddInterface(const std::string& key) override { interfaces.push_back(key); }
  std::string SelectedInterface() const override {
    return selected < 0 ? std::string() : interfaces[selected];
  }
  void SetSizeText(const std::string& text) override { size = text; }
  void SetModifiedText(const std::string& text) override { modified = text; }
  bool ContentsChecked() const override { return contentsChecked; }
  void SetContents(const std::string& text) override { contents = text; }
  void SetTimerInterval(int32_t milliseconds) override { timerInterval = milliseconds; }

  // The user selects the list's item of this key (and so clicks the list).
  void Select(const std::string& key) {
    selected =
        static_cast<int>(std::find(interfaces.begin(), interfaces.end(), key) - interfaces.begin());
    if (selected == static_cast<int>(interfaces.size())) selected = -1;
  }
};
