#include "status/wait.h"

#include <cmath>

namespace STATUS {

double Stopwatch::Elapsed(float now) const {
  constexpr double kDay = 86400;
  const double elapsed = static_cast<double>(now) - static_cast<double>(start_);
  return elapsed < 0 ? elapsed + kDay : elapsed;
}

bool SecondPassed(float now, float mark) { return std::fabs(now - mark) >= 1.0f; }

float WholeSeconds(float now) { return std::round(now); }

}  // namespace STATUS
