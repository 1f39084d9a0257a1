// The module's logging switch: off at start, turned on only by its reset.

#include "zav/file.h"
#include "file/state.h"
#include "zav/log.h"

namespace File {

bool InterfaceLogging() { return State().logging; }

void ResetInterfaceLog(bool keepOld) {
  Log::ResetLogFile("VOK_use.log", keepOld);
  State().logging = true;
}

}  // namespace File
