#pragma once

// The one way every wait counts its time: seconds on the time-of-day clock (Platform::Timer,
// so that tests run the waits on the fake clock), counted across midnight.

#include <cstdint>
#include <optional>

#include "common/platform.h"

namespace Platform {

// Seconds from one reading of the time-of-day clock to a later one. The clock starts again at
// midnight, so a step backwards of more than half a day is a day boundary; a smaller one (a
// mark rounded up that stands a little ahead of the clock) stays a negative count.
double SecondsBetween(double from, double to);

class Stopwatch {
 public:
  Stopwatch() : Stopwatch(Timer()) {}
  explicit Stopwatch(double start) : start_(start) {}
  double Elapsed(double now) const { return SecondsBetween(start_, now); }
  double Elapsed() const { return Elapsed(Timer()); }

 private:
  double start_;
};

// The end of one wait on another program: its seconds on the time-of-day clock from the first
// look, or, while the clock stands still, as many looks as would fill them a millisecond apart,
// so that a wait ends also on a clock that never moves. A wait that never looks reads no clock.
class Deadline {
 public:
  explicit Deadline(double seconds) : seconds_(seconds) {}
  // Counts one look; true once the wait has lasted its seconds, or `atLeast` when that is
  // longer.
  bool Passed(double atLeast = 0);

 private:
  std::optional<Stopwatch> since_;
  double seconds_;
  double lastElapsed_ = -1;
  int64_t stillLooks_ = 0;
};

}  // namespace Platform
