// Whether an application is installed or running, starting it, and making sure it runs.

#include "common/platform.h"
#include "zav/layout.h"
#include "zav/text.h"
#include "zav/data.h"
#include "status/state.h"
#include "zav/status.h"
#include "status/wait.h"

namespace STATUS {

namespace {

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

// What the application's last registration wrote: its date and time. A change tells that it
// has registered since, even when it has already ended again.
std::string LastLogin(const std::string& name) {
  const std::string& path = Guard();
  const std::string dateKey = name + " last login date";
  const std::string timeKey = name + " last login time";
  Data::InvalidateCaches(dateKey);
  Data::InvalidateCaches(timeKey);
  return Data::Query(path, dateKey) + " " + Data::Query(path, timeKey);
}

enum class Start { kRunning, kAlreadyEnded, kTimedOut };

// Once a second, processing the window's events in between, looks whether the started
// application runs. A quick program (Mendra among them) may register and unregister between
// two looks; its new login date and time then show that it did run.
Start WaitForStart(const std::string& name, const std::string& loginBefore) {
  const Stopwatch stopwatch;
  for (;;) {
    const float mark = WholeSeconds(Platform::Timer());
    Data::InvalidateCaches(Layout::RunningKey(name));
    float now;
    for (;;) {
      Platform::ProcessPendingEvents();
      now = Platform::Timer();
      if (SecondPassed(now, mark)) break;
      Platform::Yield(kPaceMilliseconds);
    }
    if (IsRunning(name)) return Start::kRunning;
    if (LastLogin(name) != loginBefore) return Start::kAlreadyEnded;
    if (stopwatch.Elapsed(now) >= kStartWaitSeconds) return Start::kTimedOut;
  }
}

}  // namespace

bool IsInstalled(const std::string& name) {
  const std::string& path = Guard();
  const bool installed = !Text::TrimView(Data::Query(path, name + " path")).empty();
  if (State().logging)
    LogStatus("Determined if [" + name + "] is installed as [" + TrueFalse(installed) + "]");
  return installed;
}

bool IsRunning(const std::string& name) {
  const std::string& path = Guard();
  const bool running = SaysYes(Data::Query(path, Layout::RunningKey(name)));
  if (State().logging)
    LogStatus("Determined if [" + name + "] is running as [" + TrueFalse(running) + "]");
  return running;
}

void RunApplication(const std::string& name, int32_t windowStyle) {
  const std::string& path = Guard();
  const std::string commandLine = Data::Query(path, name + " path");
  Platform::StartProgram(commandLine, windowStyle);
  LogStatus("Running application [" + name + "] (path is [" + commandLine + "]) in state [" +
            Text::Number(windowStyle) + "]");
}

void EnsureRunning(const std::string& name, int32_t windowStyle) {
  Guard();
  LogStatus("Supposed to make sure [" + name + "] is running...");
  if (!IsInstalled(name)) {
    LogStatus(" App not installed");
    return;
  }
  if (!IsRunning(name)) {
    LogStatus(" App found not to be running");
    const std::string loginBefore = LastLogin(name);
    RunApplication(name, windowStyle);
    if (!IsRunning(name)) {
      LogStatus(" App not yet running, waiting...");
      switch (WaitForStart(name, loginBefore)) {
        case Start::kRunning:
          break;
        case Start::kAlreadyEnded:
          LogStatus(" App has run and already ended");
          return;
        case Start::kTimedOut:
          ReportProblem("[" + name + "] did not report itself running within " +
                        Text::Number(static_cast<int64_t>(kStartWaitSeconds)) +
                        " seconds; going on without it.");
          return;
      }
    }
  }
  LogStatus(" App now running!");
}

}  // namespace STATUS
