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
  return static_cast<double>(++looks_) > limit * kLooksASecond || since_->Elapsed() > limit;
}

}  // namespace Platform
