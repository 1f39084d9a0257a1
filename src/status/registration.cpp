// An application's registration in the STATUS databank, and its end.

#include <cstdio>

#include "common/platform.h"
#include "zav/layout.h"
#include "zav/text.h"
#include "zav/data.h"
#include "zav/log.h"
#include "status/state.h"
#include "zav/status.h"
#include "status/wait.h"

namespace STATUS {

namespace {

// The running program as the registry records it: its folder, "\", its file name without
// extension and ".EXE" in capitals, whatever the real extension.
std::string RegisteredExecutable() {
  const std::string exe = Platform::ExecutablePath();
  std::string file = exe.substr(exe.rfind('\\') + 1);
  if (const size_t dot = file.rfind('.'); dot != std::string::npos) file.erase(dot);
  return Platform::ProgramFolder() + "\\" + file + ".EXE";
}

// One attempt; true when the running value reads back as "YES". `readBack` receives it.
bool RegisterOnce(const std::string& name, const std::string& exe, std::string& readBack) {
  const std::string& path = Guard();
  Data::SetValue(path, Layout::RunningKey(name), "Yes");
  Data::SetValue(path, name + " last login date", Log::DateText());
  Data::SetValue(path, name + " last login time", Log::TimeText());
  Data::SetValue(path, name + " path", exe);
  LogStatus("Registered application [" + name + "] at [" + exe + "]");
  readBack = Data::Query(path, Layout::RunningKey(name));
  return SaysYes(readBack);
}

// Why the STATUS databank cannot take the registration, in the host's words, with its host
// path; empty when nothing the host can tell stands in the way.
std::string WriteProblem() {
  const std::string path = Data::ResolveDatabankPath(State().databankPath);
  const std::string problem = Platform::AccessProblem(path, Platform::Access::Write);
  return problem.empty() ? std::string() : Platform::Explain(path, problem);
}

void GiveUp(const std::string& name, const std::string& readBack, const std::string& problem) {
  ReportProblem("Registration was unsuccesfull [" + readBack + "]. Could not register [" + name +
                "] in the STATUS databank [" + State().databankPath + "] within " +
                Text::Number(static_cast<int64_t>(kRegistrationSeconds)) +
                " seconds; going on without it.");
  std::fprintf(stderr, "%s\n",
               (problem.empty() ? "The STATUS databank [" + State().databankPath +
                                      "] took the writes but did not read back as registered."
                                : problem)
                   .c_str());
}

}  // namespace

// Tries again, paced, while the read-back fails (another process may be rebuilding the file);
// a STATUS databank that cannot be written does not keep the program from coming up.
bool TryRegisterApplication(const std::string& name) {
  const std::string exe = RegisteredExecutable();
  std::string readBack;
  if (RegisterOnce(name, exe, readBack)) return true;
  const Stopwatch stopwatch;
  // Also bounded by tries, should the clock stand still.
  constexpr int kMostTries = static_cast<int>(kRegistrationSeconds * 1000 / kRetryPauseMilliseconds);
  for (int tries = 1;; ++tries) {
    if (stopwatch.Elapsed() >= kRegistrationSeconds || tries > kMostTries) {
      GiveUp(name, readBack, WriteProblem());
      return false;
    }
    LogStatus("Registration was unsuccesfull [" + readBack + "]. Retrying...");
    Platform::Yield(kRetryPauseMilliseconds);
    if (RegisterOnce(name, exe, readBack)) return true;
  }
}

void RegisterApplication(const std::string& name) { TryRegisterApplication(name); }

bool TryUnregisterApplication(const std::string& name) {
  const std::string& path = Guard();
  const bool written = Data::TrySetValue(path, Layout::RunningKey(name), "No");
  LogStatus("Unregistered application [" + name + "]");
  return written;
}

void UnregisterApplication(const std::string& name) { TryUnregisterApplication(name); }

}  // namespace STATUS
