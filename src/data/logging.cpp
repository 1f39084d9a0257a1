/*
 * Resetting the databank log also turns on the logging flag that Query checks.
 */
#include "zav/data.h"
#include "data/state.h"
#include "zav/log.h"

namespace Data {

bool DatabankLogging() { return State().logging; }

void ResetDatabankLog(bool keepOld) {
  Log::ResetLogFile("Database_IO.log", keepOld);
  State().logging = true;
}

}  // namespace Data
