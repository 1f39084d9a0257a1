#include "common/stopwatch.h"

namespace Platform {

double SecondsBetween(double from, double to) {
  constexpr double kDay = 86400.0;
  const double seconds = to - from;
  return seconds < -kDay / 2 ? seconds + kDay : seconds;
}

}  // namespace Platform
