#include "common/stopwatch.h"

#include <gtest/gtest.h>

#include "hosts/testing.h"
#include "support/fixture.h"

namespace {

struct Interval {
  double from, to, seconds;
};

// The time of day starts again at midnight; a mark rounded up may stand a little ahead.
constexpr Interval kIntervals[] = {
    {100.0, 107.5, 7.5},     // within a day
    {86399.5, 6.5, 7.0},     // across midnight
    {11.0, 10.7, -0.3},      // a mark a little ahead of the clock
    {0.0, 86399.0, 86399.0}, // a whole day less a second
};

TEST(StopwatchTest, CountsSecondsAcrossMidnight) {
  for (const auto& interval : kIntervals) {
    EXPECT_NEAR(Platform::SecondsBetween(interval.from, interval.to), interval.seconds, 1e-9)
        << interval.from << " to " << interval.to;
    EXPECT_NEAR(Platform::Stopwatch(interval.from).Elapsed(interval.to), interval.seconds, 1e-9);
  }
}

class StopwatchClockTest : public ZavTest {};

TEST_F(StopwatchClockTest, ReadsTheTimeOfDayClock) {
  Platform::Testing::UseFakeClock({2003, 7, 5, 23, 59, 58});
  const Platform::Stopwatch stopwatch;
  Platform::Testing::AdvanceFakeClock(5);
  EXPECT_NEAR(stopwatch.Elapsed(), 5.0, 0.01);
  Platform::Testing::UseRealClock();
}

}  // namespace
