// The programs a test starts and then waits for or kills, and the hidden attribute a test gives
// a file: the tests' own business, so they ask the operating system themselves rather than the
// library's host. The command line reads as the library's StartProgram reads it.

#ifdef _WIN32
#include <windows.h>
#else
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include "common/platform_paths.h"
#include "hosts/testing.h"
#include "zav/text.h"

namespace Platform::Testing {

namespace {

std::optional<Paths::ProgramCall> ReadCall(const std::string& commandLine) {
  return Paths::ReadCommandLine(commandLine, [](const std::string& path) {
    return Stat(path).exists ? std::optional<std::string>(HostPath(path)) : std::nullopt;
  });
}

}  // namespace

#ifdef _WIN32

// The process handle stands for the program; the exit code 137 marks a kill, as on POSIX.
constexpr UINT kKilled = 137;

intptr_t StartWaitableProgram(const std::string& commandLine) {
  const auto call = ReadCall(commandLine);
  if (!call) return 0;
  // The program reads its own arguments from the text; a path with blanks gets its quotes.
  std::string text = call->wholeLine ? "\"" + call->words[0] + "\"" : Text::Trim(commandLine);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_MINIMIZE;
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(call->hostFile.c_str(), text.data(), nullptr, nullptr, FALSE,
                      CREATE_NEW_PROCESS_GROUP, nullptr, nullptr, &startup, &process)) {
    return 0;
  }
  CloseHandle(process.hThread);
  return reinterpret_cast<intptr_t>(process.hProcess);
}

int WaitForProgram(intptr_t program) {
  const HANDLE process = reinterpret_cast<HANDLE>(program);
  DWORD code = 0;
  const bool waited = WaitForSingleObject(process, INFINITE) == WAIT_OBJECT_0 &&
                      GetExitCodeProcess(process, &code);
  CloseHandle(process);
  return waited && code != kKilled ? static_cast<int>(code) : -1;
}

void KillProgram(intptr_t program) {
  TerminateProcess(reinterpret_cast<HANDLE>(program), kKilled);
}

bool MarkHidden(const std::string& path, bool asSystemFile) {
  const DWORD attribute = asSystemFile ? FILE_ATTRIBUTE_SYSTEM : FILE_ATTRIBUTE_HIDDEN;
  return SetFileAttributesA(HostPath(path).c_str(), attribute) != 0;
}

#else

// In a session of its own, as the library starts programs. The words are ready before the
// fork: the child only calls what is safe between a fork and an exec.
intptr_t StartWaitableProgram(const std::string& commandLine) {
  auto call = ReadCall(commandLine);
  if (!call) return 0;
  std::vector<char*> argv;
  for (auto& word : call->words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    setsid();
    execv(call->hostFile.c_str(), argv.data());
    _exit(127);
  }
  return pid > 0 ? pid : 0;
}

int WaitForProgram(intptr_t program) {
  int status = 0;
  pid_t rc;
  do {
    rc = waitpid(static_cast<pid_t>(program), &status, 0);
  } while (rc < 0 && errno == EINTR);
  if (rc < 0 || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

void KillProgram(intptr_t program) { kill(static_cast<pid_t>(program), SIGKILL); }

bool MarkHidden(const std::string& /*path*/, bool /*asSystemFile*/) { return false; }

#endif

}  // namespace Platform::Testing
