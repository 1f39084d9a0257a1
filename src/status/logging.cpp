// The module's logging switch: off at start, turned on only by its reset.

#include "zav/log.h"
#include "status/state.h"
#include "zav/status.h"

namespace STATUS {

bool StatusLogging() { return State().logging; }

void ResetStatusLog(bool keepOld) {
  Log::ResetLogFile("STATUS.log", keepOld);
  State().logging = true;
}

}  // namespace STATUS
