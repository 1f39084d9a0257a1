/*
 * Sets and tests the marks that once-a-second checks wait on.
 */
#include "status/wait.h"

#include <cmath>

namespace STATUS {

bool SecondPassed(float now, float mark) { return std::fabs(now - mark) >= 1.0f; }

float WholeSeconds(float now) { return std::round(now); }

}  // namespace STATUS
