// The module's logging switch: off at start, turned on only by its reset.

#include "status/status.h"
#include "log/log.h"

namespace STATUS {

namespace {
bool logging = false;
}  // namespace

bool StatusLogging() { return logging; }

void ResetStatusLog(bool keepOld) {
  Log::ResetLogFile("STATUS.log", keepOld);
  logging = true;
}

}  // namespace STATUS
