// The fixed tables of the pulse control.

#include <gtest/gtest.h>

#include "window/wrenview.h"

namespace {

using Wrenview::PulseText;

// Rates and seconds are cut, not rounded: 1000 / 7 is 142.86 and shows 142, and 1999 ms shows as
// 1s. Above 1000 ms the rate drops below 1 Hz and changes to mHz, so 1001 gives 999 mHz. At
// 2500000 ms only 0.4 mHz is left, shown as 0.
TEST(PulseTextTest, ShowsTheRateInTheUnitThatFitsItsDigits) {
  const struct {
    int32_t value;
    const char* text;
  } cases[] = {
      {1, "1 kHz (every 1ms)"},     {2, "500 Hz (every 2ms)"},     {300, "3 Hz (every 300ms)"},
      {999, "1 Hz (every 999ms)"},  {1000, "1 Hz (every 1000ms)"}, {1001, "999 mHz (every 1s)"},
      {1999, "500 mHz (every 1s)"}, {2000, "500 mHz (every 2s)"},  {10000, "100 mHz (every 10s)"},
      {3, "333 Hz (every 3ms)"},    {7, "142 Hz (every 7ms)"},     {2500000, "0 mHz (every 2500s)"},
  };
  for (const auto& c : cases) {
    // Stops the test before an empty optional is dereferenced below.
    ASSERT_TRUE(PulseText(c.value).has_value()) << c.value;
    EXPECT_EQ(*PulseText(c.value), c.text) << c.value;
  }
}

TEST(PulseTextTest, HasNoTextForAZeroPulse) { EXPECT_FALSE(PulseText(0).has_value()); }

// Only exact matches get a name: 1500 lies between two marks and is Advanced.
TEST(PriorityNameTest, NamesTheFourMarkedValuesAndCallsTheRestAdvanced) {
  const struct {
    int32_t value;
    const char* name;
  } cases[] = {{1, "Real time"}, {300, "300 ms"},    {1000, "1000 ms"},  {2000, "2000 ms"},
               {2, "Advanced"},  {1500, "Advanced"}, {10000, "Advanced"}};
  for (const auto& c : cases) EXPECT_EQ(Wrenview::PriorityName(c.value), c.name) << c.value;
}

// The upper end grows from 2000 to 10000, so a pulse of 5000 fits only the extreme range.
TEST(RangeForTest, ExtremeWidensTheRangeAndItsSteps) {
  EXPECT_EQ(Wrenview::RangeFor(false), (Wrenview::SliderRange{2000, 100, 2, 20}));
  EXPECT_EQ(Wrenview::RangeFor(true), (Wrenview::SliderRange{10000, 200, 10, 100}));
}

}  // namespace
