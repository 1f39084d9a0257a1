// The module's logging switch: off at start, turned on only by its reset.

#include "io/io.h"
#include "log/log.h"

namespace IO {

namespace {
bool logging = false;
}  // namespace

bool ConsoleLogging() { return logging; }

void ResetConsoleLog(bool keepOld) {
  Log::ResetLogFile("Console_use.log", keepOld);
  logging = true;
}

}  // namespace IO
