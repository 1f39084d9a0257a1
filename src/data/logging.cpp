#include "data/data.h"
#include "data/state.h"
#include "log/log.h"

namespace Data {

bool DatabankLogging() { return State().logging; }

void ResetDatabankLog(bool keepOld) {
  Log::ResetLogFile("Database_IO.log", keepOld);
  State().logging = true;
}

}  // namespace Data
