// The left frame: the pulse on the slider, its rate text, the Extreme range, and the writes
// of the pulse and its priority when the user moves the slider.

#include "zav/text.h"
#include "zav/data.h"
#include "zav/status.h"
#include "window/wrenview.h"

namespace Wrenview {

namespace {

bool AboveNormalRange(int32_t value) { return value > RangeFor(false).maximum; }

}  // namespace

// The range is chosen from the pulse before it is placed, so that a pulse above the normal
// range is shown as it is instead of being cut to the normal maximum.
int32_t PlaceStoredPulse(WindowView& view) {
  const int32_t pulse = STATUS::GetPulse();
  view.SetExtremeChecked(AboveNormalRange(pulse));
  view.PlaceSliderValue(pulse);
  view.SetExtremeChecked(AboveNormalRange(view.SliderValue()));
  return pulse;
}

void PulseChange(WindowView& view) {
  const int32_t value = view.SliderValue();
  Data::SetValue(STATUS::StatusDatabankPath(), "Pulse", Text::Number(value));
  const std::string settings = Data::Query(kRootDatabank, ZAV::kSettingsKey);
  Data::SetValue(settings, "Priority", PriorityName(value));
}

// A click rewrites both values even when it leaves the slider where it was.
void PulseClick(WindowView& view) { PulseChange(view); }

void PulseScroll(WindowView& view) {
  if (const auto text = PulseText(view.SliderValue())) view.SetPulseText(*text);
}

void ExtremeClick(WindowView& view) { view.SetSliderRange(RangeFor(view.ExtremeChecked())); }

void RefreshClick(WindowView& view, int index) {
  if (index == 0) {
    PlaceStoredPulse(view);  // the rate text waits for the slider's next Scroll
  } else if (index == 1) {
    RefreshInterfaceList(view);
  }
}

void RefreshMouseDown(WindowView& view, int index) { view.SetRefreshPressed(index, true); }
void RefreshMouseUp(WindowView& view, int index) { view.SetRefreshPressed(index, false); }

}  // namespace Wrenview
