// Test faults of the platform layer: injected file faults, the stop at the Nth file
// operation and the actions run just before an open or a move. The layer checks them in its
// portable layer only, once for both hosts.

#include <cstdlib>
#include <vector>

#include "common/platform_faults.h"
#include "common/platform_testing.h"
#include "zav/text.h"

namespace Platform {

namespace {

// Holds the one set of faults that tests fill through Testing and that the layer's checks read and
// use up. Path faults, the operation count and the pending actions work independently: a stop
// ignores paths, and a pending action runs at most once.
struct FaultState {
  struct Fault {
    Testing::FileFault kind;
    std::string pathEnd;
    int64_t bytes;
    int times = -1;  // attempts left to fail; -1: every attempt until cleared
  };
  std::vector<Fault> faults;
  struct Pending {
    std::string pathEnd;
    std::function<void()> action;
  };
  Pending beforeOpen, beforeMove;
  int64_t operations = 0;  // file operations counted
  int64_t stopAt = 0;      // the one at which they stop (0: none)
  Testing::StopKind stopKind = Testing::StopKind::FailAll;
  bool stopped = false;
};

FaultState& State() {
  static FaultState state;
  return state;
}

// The end is compared as plain text, not by whole names: "a.dat" also matches "DATA.DAT", and an
// empty end matches every path.
bool EndsWithNoCase(const std::string& path, const std::string& pathEnd) {
  return path.size() >= pathEnd.size() &&
         Text::EqualNoCase(std::string_view(path).substr(path.size() - pathEnd.size()), pathEnd);
}

// The earliest injected match wins. The pointer goes into the vector, so it holds only until a
// fault is added or erased.
const FaultState::Fault* FindFault(Testing::FileFault fault, const std::string& path) {
  for (const auto& injected : State().faults) {
    if (injected.kind == fault && EndsWithNoCase(path, injected.pathEnd)) return &injected;
  }
  return nullptr;
}

void RunPending(FaultState::Pending& pending, const std::string& path) {
  if (!pending.action || !EndsWithNoCase(path, pending.pathEnd)) return;
  // Taken out before it runs, so an action that opens or moves a matching file does not start
  // itself again, and one it sets for next time is kept.
  const auto action = std::move(pending.action);
  pending.action = nullptr;
  action();
}

}  // namespace

bool InjectedFault(Testing::FileFault fault, const std::string& path) {
  auto& faults = State().faults;
  const auto* found = FindFault(fault, path);
  if (!found) return false;
  const auto at = faults.begin() + (found - faults.data());
  // With times 2, two calls fail and the second erases the fault; -1 is never counted down.
  if (at->times > 0 && --at->times == 0) faults.erase(at);
  return true;
}

// Asking for the budget does not use up an attempt.
int64_t FaultBudget(Testing::FileFault fault, const std::string& path) {
  const auto* found = FindFault(fault, path);
  return found ? found->bytes : -1;
}

void RunBeforeOpen(const std::string& path) { RunPending(State().beforeOpen, path); }

void RunBeforeMove(const std::string& path) { RunPending(State().beforeMove, path); }

bool FileOperationAllowed() {
  auto& state = State();
  // Counting goes on after a stop. With stopAt 3 and FailAll, operations 1 and 2 pass, and the
  // third and all later ones are refused.
  ++state.operations;
  if (state.stopped) return false;
  if (state.stopAt <= 0 || state.operations < state.stopAt) return true;
  if (state.stopKind == Testing::StopKind::Exit) std::_Exit(Testing::kStoppedExitCode);
  state.stopped = true;
  return false;
}

namespace Testing {

void InjectFileFault(FileFault fault, const std::string& pathEnd, int64_t bytes) {
  State().faults.push_back({fault, pathEnd, bytes});
}

void InjectPassingFault(FileFault fault, const std::string& pathEnd, int times) {
  // A count of 0 or less adds nothing; -1 would otherwise fail without end.
  if (times > 0) State().faults.push_back({fault, pathEnd, 0, times});
}

// The operation count and the pending actions stay as they are.
void ClearFileFaults() {
  auto& state = State();
  state.faults.clear();
  state.stopAt = 0;
  state.stopped = false;
}

// Counting restarts at 0, so n is relative to this call; n of 0 or less only counts.
void StopAtFileOperation(int64_t n, StopKind kind) {
  auto& state = State();
  state.operations = 0;
  state.stopAt = n > 0 ? n : 0;
  state.stopKind = kind;
  state.stopped = false;
}

void StopAtFileOperationFromEnvironment() {
  const std::string value = GetEnv("ZAV_STOP_AT_FILE_OPERATION");
  if (value.empty()) return;
  const bool fail = value.find(",fail") != std::string::npos;
  // atoll stops at the comma: "5,fail" refuses from the fifth operation on, while "5" ends the
  // process there.
  StopAtFileOperation(std::atoll(value.c_str()), fail ? StopKind::FailAll : StopKind::Exit);
}

int64_t FileOperationCount() { return State().operations; }

bool FileOperationsStopped() { return State().stopped; }

void BeforeNextOpen(const std::string& pathEnd, std::function<void()> action) {
  // One action is kept: a second call replaces one that has not run.
  State().beforeOpen = {pathEnd, std::move(action)};
}

void BeforeNextMove(const std::string& pathEnd, std::function<void()> action) {
  State().beforeMove = {pathEnd, std::move(action)};
}
}  // namespace Testing

}  // namespace Platform
