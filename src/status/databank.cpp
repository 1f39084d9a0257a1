// Finding the STATUS databank through the root databank, and the guard against an oversized
// one: the repair program Mendra is started and the program waits until it has shortened
// the file.

#include "common/platform.h"
#include "zav/text.h"
#include "zav/data.h"
#include "zav/layout.h"
#include "zav/root.h"
#include "status/state.h"
#include "zav/status.h"
#include "status/wait.h"

namespace STATUS {

namespace {

const std::string kRepairProgram = "Mendra";
// Longer than Layout::kLongestSoundStatus, the databank is repaired; the repair is done once it
// is shorter than this.
constexpr int64_t kRepairedBelow = 51200;

const std::string kMessageTitle = "ZAV STATUS subsystem";
const std::string kMessageText =
    "The STATUS databank size has been determined to be too big (over 30k), which would "
    "otherwise cause this application to stop responding. \r\n\r\nThis application will now "
    "wait until the error is repaired and then resume loading.\r\n\r\nPress OK to begin.";

Platform::FileInfo DatabankFile() {
  return Platform::Stat(Data::ResolveDatabankPath(State().databankPath));
}

// A missing file is not a repaired one: the repair program rebuilds the file through its
// swap file, and for a moment there is no file at all. A look counts only when the file stood
// still while Mendra's running value was read, so that a read in the middle of a rebuild (no
// file, or a file still being written) cannot pass for the end of the repair.
bool RepairDone() {
  const Platform::FileInfo before = DatabankFile();
  if (!before.exists || before.length >= kRepairedBelow) return false;
  // Mendra flips its running value in place, which keeps the file's length; within one second
  // the file stamp would not show it, so the cached value is dropped before each look.
  Data::InvalidateCaches(Layout::RunningKey(kRepairProgram));
  const bool running = IsRunning(kRepairProgram);
  const Platform::FileInfo after = DatabankFile();
  const bool stoodStill =
      after.exists && after.length == before.length && after.modified == before.modified;
  return !running && stoodStill;
}

// Checks once a second, without processing window events, until the repair is done or the
// bound has passed. Gives the processor away between checks.
bool WaitForRepair() {
  const Stopwatch stopwatch;
  float mark = 0;
  for (;;) {
    const float now = Platform::Timer();
    if (!SecondPassed(now, mark)) {
      Platform::Yield(kPaceMilliseconds);
      continue;
    }
    mark = WholeSeconds(now);
    LogStatus("Waiting...");
    if (RepairDone()) return true;
    if (stopwatch.Elapsed(now) >= kRepairWaitSeconds) return false;
  }
}

void Repair() {
  Platform::ShowMessage(kMessageTitle, kMessageText);
  LogStatus("Problem. Starting Mendra program.");
  EnsureRunning(kRepairProgram, kMinimizedNoFocus);
  if (WaitForRepair()) {
    LogStatus("Mendra program finnished.");
  } else {
    ReportProblem("The STATUS databank was not repaired within " +
                  Text::Number(static_cast<int64_t>(kRepairWaitSeconds)) +
                  " seconds; going on with it as it is.");
  }
}

}  // namespace

const std::string& StatusDatabankPath() { return State().databankPath; }

void LocateStatusDatabank() {
  std::string& path = State().databankPath;
  const std::string given = Data::Query(ZAV::kRootDatabank, ZAV::kStatusKey);
  path = Layout::StatusDatabankName(given, Data::DatabankTempFolder());
  // Written back so that every other program finds the same databank.
  if (given.empty()) Data::SetValue(ZAV::kRootDatabank, ZAV::kStatusKey, path);
  LogStatus("Located STATUS databank in [" + path + "]");
}

void OpenStatusDatabank() {
  LocateStatusDatabank();
  if (IsInstalled(kRepairProgram)) {
    const int64_t length = DatabankFile().length;
    LogStatus("Databank size [" + Text::Number(length) + "]");
    if (length > Layout::kLongestSoundStatus) Repair();
  }
  LogStatus("");
}

}  // namespace STATUS
