#include "common/stopwatch.h"

#include <algorithm>

namespace Platform {

double SecondsBetween(double from, double to) {
  constexpr double kDay = 86400.0;
  const double seconds = to - from;
  return seconds < -kDay / 2 ? seconds + kDay : seconds;
}

bool Deadline::Passed(double atLeast) {
  const double limit = std::max(seconds_, atLeast);
  constexpr double kLooksASecond = 1000;
  if (!since_) since_.emplace();
  const double elapsed = since_->Elapsed();
  // Looks count only while the clock stands still: a wait that looks many times a millisecond
  // (a lock that keeps coming back) must not end before its time.
  if (elapsed != lastElapsed_) {
    lastElapsed_ = elapsed;
    stillLooks_ = 0;
  }
  return elapsed > limit || static_cast<double>(++stillLooks_) > limit * kLooksASecond;
}

}  // namespace Platform
