/*
 * Keeps one state object that both the path lookup and the log switch read, so a change to either
 * shows at the next call.
 */
#include "status/state.h"

#include <cstdio>

#include "zav/text.h"
#include "zav/log.h"
#include "zav/status.h"

namespace STATUS {

StatusState& State() {
  // Built on the first call, so static initialisers elsewhere can already use it.
  static StatusState state;
  return state;
}

const std::string& Guard() {
  if (State().databankPath.empty()) OpenStatusDatabank();
  return State().databankPath;
}

void LogStatus(const std::string& text) {
  if (State().logging) Log::WriteUsageLog("STATUS.log", text);
}

void ReportProblem(const std::string& text) {
  LogStatus(text);
  std::fprintf(stderr, "ZAV STATUS subsystem: %s\n", text.c_str());
}

bool SaysYes(const std::string& value) { return Text::SameText(value, "YES"); }

}  // namespace STATUS
