#pragma once

// The registry's waits. Each checks its condition once a second, gives the processor away
// between checks, and gives up after a bound, so that a program never hangs at start-up
// because another program did not do its part.

#include "common/platform.h"
#include "common/stopwatch.h"

namespace STATUS {

// How long the repair wait watches the STATUS databank and Mendra before going on.
constexpr double kRepairWaitSeconds = 60;
// How long EnsureRunning waits for a started application to report itself.
constexpr double kStartWaitSeconds = 30;
// How long RegisterApplication keeps trying to read its own registration back.
constexpr double kRegistrationSeconds = 5;
// The pause between two looks at the clock.
constexpr int kPaceMilliseconds = 20;
// The pause between two registration attempts.
constexpr int kRetryPauseMilliseconds = 250;

// Each bound is counted on the layer's stopwatch, across midnight.
using Platform::Stopwatch;

// True when the time of day differs from the mark by one second or more either way (the
// time of day falls back at midnight).
bool SecondPassed(float now, float mark);

// The time of day rounded to whole seconds: the mark of the once-a-second checks.
float WholeSeconds(float now);

}  // namespace STATUS
