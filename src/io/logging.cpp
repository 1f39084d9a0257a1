// The module's state, its logging switch (off at start, turned on only by its reset) and its
// usage log.

#include "zav/io.h"
#include "io/state.h"
#include "zav/log.h"

namespace IO {

IOState& State() {
  static IOState state;
  return state;
}

void LogConsole(const std::string& text) { Log::WriteUsageLog("Console_use.log", text); }

bool ConsoleLogging() { return State().logging; }

void ResetConsoleLog(bool keepOld) {
  Log::ResetLogFile("Console_use.log", keepOld);
  State().logging = true;
}

}  // namespace IO
