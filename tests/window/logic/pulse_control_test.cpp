// The pulse control's handlers on a started window, with a view of plain values.

#include <gtest/gtest.h>

#include "logic/fake_view.h"
#include "window_fixture.h"

namespace {

class PulseControlTest : public WindowTest {
 protected:
  void Start(const std::string& pulse) {
    StorePulse(pulse);
    Wrenview::WindowLoad(view);
  }
  FakeView view;
};

TEST_F(PulseControlTest, ChangeWritesThePulseAndItsPriority) {
  Start("1000");
  const struct {
    int32_t value;
    const char* priority;
  } cases[] = {{1, "Real time"},  {300, "300 ms"},    {1000, "1000 ms"},
               {2000, "2000 ms"}, {1500, "Advanced"}, {10000, "Advanced"}};
  for (const auto& c : cases) {
    view.slider = c.value;  // as the user left it
    Wrenview::PulseChange(view);
    EXPECT_EQ(StatusValue("Pulse"), std::to_string(c.value));
    EXPECT_EQ(SettingsValue("Priority"), c.priority) << c.value;
  }
}

TEST_F(PulseControlTest, WithoutSettingsDatabankOnlyThePulseIsWritten) {
  WriteBytes(kRoot, "Temporary path = C:\\Temp\r\n");
  Start("1000");
  view.slider = 300;
  Wrenview::PulseChange(view);
  EXPECT_EQ(StatusValue("Pulse"), "300");
  EXPECT_FALSE(HostExists(kSettings));
}

TEST_F(PulseControlTest, ScrollShowsTheRateOfTheSlidersValue) {
  Start("1000");
  view.slider = 2;
  Wrenview::PulseScroll(view);
  EXPECT_EQ(view.pulseText, "500 Hz (every 2ms)");
}

// Refresh places the stored pulse, with the range that holds it, but leaves the rate text to
// the slider's next Scroll and writes nothing.
TEST_F(PulseControlTest, RefreshPlacesTheStoredPulseWithoutItsText) {
  Start("1000");
  ReplaceStatusValue("Pulse", "5000");
  Wrenview::RefreshClick(view, 0);
  EXPECT_EQ(view.slider, 5000);
  EXPECT_TRUE(view.extreme);
  EXPECT_EQ(view.range, Wrenview::RangeFor(true));
  EXPECT_EQ(view.pulseText, "1 Hz (every 1000ms)");
  EXPECT_EQ(StatusValue("Pulse"), "5000");

  ReplaceStatusValue("Pulse", "700");
  Wrenview::RefreshClick(view, 0);
  EXPECT_EQ(view.slider, 700);
  EXPECT_FALSE(view.extreme);
  EXPECT_EQ(view.range, Wrenview::RangeFor(false));
  EXPECT_EQ(StatusValue("Pulse"), "700");
}

}  // namespace
