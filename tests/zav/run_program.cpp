/*
 * Starts a program with its standard streams tied to three files, then waits for it and reads its
 * output back. The constructor writes the input file and starts the process; Finish collects the
 * exit status first and the output files after it. With files instead of pipes the child never
 * stalls on a full pipe, and its output can be read while it runs. Runs alive at the same time
 * need different `outputs` names.
 */
#include "run_program.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
extern char** environ;
#endif

namespace {

// Binary mode keeps CR LF as written. A file that cannot be opened gives an empty string.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

constexpr auto kPatience = std::chrono::seconds(60);

#ifdef _WIN32
// One argument as the program's start-up code reads it back.
std::string Quoted(const std::string& argument) {
  if (!argument.empty() && argument.find_first_of(" \t\"") == std::string::npos) return argument;
  std::string quoted = "\"";
  size_t backslashes = 0;
  for (const char c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    // Backslashes are special only before a quote: there the run is doubled and one more escapes
    // the quote, so one backslash and a quote become three backslashes and a quote.
    quoted.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
    backslashes = 0;
    quoted.push_back(c);
  }
  // The closing quote follows, so trailing backslashes are doubled too, or the last would escape
  // it.
  quoted.append(backslashes * 2, '\\');
  return quoted + "\"";
}

std::wstring Wide(const std::string& text, UINT codePage) {
  std::wstring wide(text.size() + 1, L'\0');
  wide.resize(static_cast<size_t>(MultiByteToWideChar(codePage, 0, text.data(),
                                                      static_cast<int>(text.size()), wide.data(),
                                                      static_cast<int>(wide.size()))));
  return wide;
}

// The handle must be inheritable for the child to use it, and the sharing flags let OutputSoFar
// read the file while the child writes.
HANDLE Inheritable(const std::string& path, DWORD access, DWORD disposition) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  return CreateFileA(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                     disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}
#endif

}  // namespace

RunningProgram::RunningProgram(const std::string& program,
                               const std::vector<std::string>& arguments,
                               const std::string& outputs, const std::string& input,
                               [[maybe_unused]] Typed typed)
    : outputs_(outputs) {
  const std::string in = outputs + ".in";
  // The temporary stream closes at the end of this statement, so the child finds the input
  // complete.
  std::ofstream(in, std::ios::binary) << input;
#ifdef _WIN32
  std::string line = Quoted(program);
  for (const auto& argument : arguments) line += " " + Quoted(argument);
  std::wstring wideLine = Wide(line, typed == Typed::kUtf8 ? CP_UTF8 : CP_ACP);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = Inheritable(in, GENERIC_READ, OPEN_EXISTING);
  startup.hStdOutput = Inheritable(outputs + ".out", GENERIC_WRITE, CREATE_ALWAYS);
  startup.hStdError = Inheritable(outputs + ".err", GENERIC_WRITE, CREATE_ALWAYS);
  PROCESS_INFORMATION process{};
  if (CreateProcessW(Wide(program, CP_ACP).c_str(), wideLine.data(), nullptr, nullptr, TRUE, 0,
                     nullptr, nullptr, &startup, &process)) {
    CloseHandle(process.hThread);
    process_ = reinterpret_cast<intptr_t>(process.hProcess);
  }
  for (HANDLE h : {startup.hStdInput, startup.hStdOutput, startup.hStdError}) CloseHandle(h);
#else
  std::vector<char*> argv;
  std::vector<std::string> words = {program};
  words.insert(words.end(), arguments.begin(), arguments.end());
  // The pointers lead into words, so it must not grow after this loop.
  for (auto& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
  const std::string out = outputs + ".out";
  const std::string err = outputs + ".err";
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  // A failed start leaves process_ at 0, and Finish then returns status -1 with empty texts.
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
    process_ = pid;
  }
  posix_spawn_file_actions_destroy(&actions);
#endif
}

RunningProgram::~RunningProgram() {
  if (!finished_) Finish();
}

std::string RunningProgram::OutputSoFar() const { return Slurp(outputs_ + ".out"); }

Outcome RunningProgram::Finish() {
  // Set first so that the destructor does not wait again for a process already collected.
  finished_ = true;
  Outcome outcome;
  if (!process_) return outcome;
#ifdef _WIN32
  const HANDLE process = reinterpret_cast<HANDLE>(process_);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(kPatience).count();
  if (WaitForSingleObject(process, static_cast<DWORD>(ms)) != WAIT_OBJECT_0) {
    TerminateProcess(process, 99);
    // Termination is not immediate; without this wait the exit code could still read as that of a
    // running process.
    WaitForSingleObject(process, INFINITE);
  }
  DWORD code = 0;
  GetExitCodeProcess(process, &code);
  CloseHandle(process);
  outcome.status = static_cast<int>(code);
#else
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  int status = 0;
  while (waitpid(static_cast<pid_t>(process_), &status, WNOHANG) == 0) {
    // The loop goes on after the kill until waitpid collects the process, which leaves no zombie.
    if (std::chrono::steady_clock::now() > deadline) kill(static_cast<pid_t>(process_), SIGKILL);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // An exit with 3 gives 3; a program ended by SIGKILL, signal 9, gives 128 + 9 = 137.
  outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
#endif
  outcome.out = Slurp(outputs_ + ".out");
  outcome.err = Slurp(outputs_ + ".err");
  return outcome;
}

Outcome RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                   const std::string& outputs, const std::string& input, Typed typed) {
  RunningProgram running(program, arguments, outputs, input, typed);
  return running.Finish();
}
