// The tests' side of the platform layer: the tests' hosts stacked over the native host and set
// in its place at the first call, and the calls that reach them.

#include <csignal>
#include <cstdlib>

#include "hosts/test_hosts.h"

namespace Platform {

namespace {

// A call enters at `program` and goes down through `computer`, `clock`, `faults` and `powerCuts`
// to the native host. Members are built in the order they are declared and each takes the one
// above it, so the order must stand. A file call that `faults` does not pass on never reaches
// `powerCuts`.
struct TestHosts {
  PowerCutHost powerCuts{TheNativeHost()};
  FaultyHost faults{powerCuts};
  FakeClockHost clock{faults};
  OtherComputerHost computer{clock};
  ProgramPathHost program{computer};
  TestHosts() { UseHost(&program); }
};

// The static is built at the first call, so even a plain query such as FileOperationCount puts the
// whole stack in place.
TestHosts& Hosts() {
  static TestHosts hosts;
  return hosts;
}

}  // namespace

namespace Testing {

void UseFakeClock(const LocalTime& start, double fractionOfSecond, double stepSeconds) {
  Hosts().clock.Use(start, fractionOfSecond, stepSeconds);
}

void AdvanceFakeClock(double seconds) { Hosts().clock.Advance(seconds); }
void UseRealClock() { Hosts().clock.UseReal(); }

void SetExecutablePath(const std::string& path) {
  Hosts().program.Pretend(path);
  UseHost(&Hosts().program);  // the layer asks the program's path anew
}

void InjectFileFault(FileFault fault, const std::string& pathEnd, int64_t bytes) {
  Hosts().faults.Inject(fault, pathEnd, bytes, -1);
}

// A count of zero or less is dropped here, because InjectFileFault passes -1 for a fault that
// lasts until it is cleared.
void InjectPassingFault(FileFault fault, const std::string& pathEnd, int times) {
  if (times > 0) Hosts().faults.Inject(fault, pathEnd, 0, times);
}

void ClearFileFaults() { Hosts().faults.Clear(); }

void BeforeNextOpen(const std::string& pathEnd, std::function<void()> action) {
  Hosts().faults.BeforeNextOpen(pathEnd, std::move(action));
}

void BeforeNextMove(const std::string& pathEnd, std::function<void()> action) {
  Hosts().faults.BeforeNextMove(pathEnd, std::move(action));
}

void StopAtFileOperation(int64_t n, StopKind kind) { Hosts().faults.StopAt(n, kind); }

// atoll stops at the comma: "12,fail" gives 12 with FailAll, "12" gives 12 with Exit. Text that
// does not begin with a number gives 0, which stops nothing.
void StopAtFileOperationFromEnvironment() {
  const std::string value = GetEnv("ZAV_STOP_AT_FILE_OPERATION");
  if (value.empty()) return;
  const bool fail = value.find(",fail") != std::string::npos;
  StopAtFileOperation(std::atoll(value.c_str()), fail ? StopKind::FailAll : StopKind::Exit);
}

// Only the first colon splits the value, so "open:C:\Temp\a.POF" keeps the drive's colon in
// `pathEnd`. A word other than open or move sets nothing.
void PauseBeforeFromEnvironment() {
  const std::string value = GetEnv("ZAV_PAUSE_BEFORE");
  const size_t colon = value.find(':');
  if (colon == std::string::npos) return;
  const std::string what = value.substr(0, colon), pathEnd = value.substr(colon + 1);
  const auto pause = [] {
#ifdef SIGSTOP
    std::raise(SIGSTOP);
#endif
  };
  if (what == "open") BeforeNextOpen(pathEnd, pause);
  if (what == "move") BeforeNextMove(pathEnd, pause);
}

// Without the variable Hosts() is not called, so the native host stays in place.
void PretendComputerFromEnvironment() {
  const std::string computer = GetEnv("ZAV_COMPUTER_NAME");
  if (!computer.empty()) Hosts().computer.Pretend(computer);
}

int64_t FileOperationCount() { return Hosts().faults.Operations(); }
bool FileOperationsStopped() { return Hosts().faults.Stopped(); }

void StartPowerCutRecording() { Hosts().powerCuts.StartRecording(); }
std::vector<DiskState> DiskStatesAtPowerCut() { return Hosts().powerCuts.StatesAtCut(); }

}  // namespace Testing

}  // namespace Platform
