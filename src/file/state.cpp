/*
 * Creates the module's one shared state on first use, then keeps it.
 */
#include "file/state.h"

#include "zav/log.h"

namespace File {

FileState& State() {
  static FileState state;
  return state;
}

void LogUse(const std::string& text) { Log::WriteUsageLog("VOK_use.log", text); }

}  // namespace File
