// The module's logging switch: off at start, turned on only by its reset.

#include "file/file.h"
#include "log/log.h"

namespace File {

namespace {
bool logging = false;
}  // namespace

bool InterfaceLogging() { return logging; }

void ResetInterfaceLog(bool keepOld) {
  Log::ResetLogFile("VOK_use.log", keepOld);
  logging = true;
}

}  // namespace File
