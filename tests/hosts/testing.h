#pragma once

// What the tests do to the platform layer: a fake clock, file faults, a stop at the Nth file
// operation, actions run at a given moment, power cuts, and programs to wait for or kill. For
// the tests, their helper programs and the benchmarks. The first call puts the tests' hosts
// (test_hosts.h) in the place of the native host, for the rest of the process; the library
// itself knows nothing of them.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "common/platform.h"

namespace Platform {

namespace Testing {
// Replaces the clock: from now on Now() and Timer() read this fake, which moves forward by
// `stepSeconds` at every read of Timer() (so polling waits end at once).
void UseFakeClock(const LocalTime& start, double fractionOfSecond = 0, double stepSeconds = 0);
void AdvanceFakeClock(double seconds);
void UseRealClock();
// Pretends the running program is this executable (Windows form), e.g. C:\Prog\wrenview.exe.
void SetExecutablePath(const std::string& path);
// Makes one kind of file operation fail, as it does on a file that another program holds open
// without sharing, on every path that ends with `pathEnd` (without regard to case): opening
// the file in any mode, deleting it, or renaming it to another name. `Write` lets writes to a
// file opened from then on go through for `bytes` bytes and fail after that (a full disk).
// Until ClearFileFaults.
enum class FileFault { Open, Delete, RenameFrom, Write, Read };
void InjectFileFault(FileFault fault, const std::string& pathEnd, int64_t bytes = 0);
// The same for open, delete and rename-from, but only the next `times` attempts fail: a file
// that another program holds for a moment.
void InjectPassingFault(FileFault fault, const std::string& pathEnd, int times);
void ClearFileFaults();
// Runs `action` once, just before the next opening of a path that ends with `pathEnd`: what
// another program does at that moment (appending an entry, say).
void BeforeNextOpen(const std::string& pathEnd, std::function<void()> action);
// Runs `action` once, when the next rename or delete of a path that ends with `pathEnd` has
// passed the layer's checks and is about to take place.
void BeforeNextMove(const std::string& pathEnd, std::function<void()> action);
// Stops the process's file work at its `n`th file operation from now (counting from 1 every
// open, read, write, rename and delete that goes through this layer), before that operation
// takes place: `Exit` ends the process there at once, as a kill would (exit code
// kStoppedExitCode); `FailAll` makes that
// operation and every later one fail until ClearFileFaults, as if the program had died but
// its code went on. n <= 0 stops nothing.
enum class StopKind { Exit, FailAll };
constexpr int kStoppedExitCode = 99;
void StopAtFileOperation(int64_t n, StopKind kind);
// The same, taken from the environment variable ZAV_STOP_AT_FILE_OPERATION ("<n>" to exit,
// "<n>,fail" to fail): for programs that a test starts. Nothing when the variable is not set.
void StopAtFileOperationFromEnvironment();
// Pauses the process just before the next open (of a file or a lock) or the next move (rename,
// replacement or delete) of a path that ends with `pathEnd`, as a process stopped by SIGSTOP:
// the test that started it sees it stopped, does its part (kills the shared folder's client,
// say) and lets it go on with SIGCONT. Taken from the environment variable ZAV_PAUSE_BEFORE
// ("open:<path end>" or "move:<path end>"), for programs that a test starts; nothing when it is
// not set. Where there are no signals (Windows) nothing pauses.
void PauseBeforeFromEnvironment();
// Makes this program one of another computer of the given name (OtherComputerHost), taken from
// the environment variable ZAV_COMPUTER_NAME; nothing when it is not set. Before the first lock.
void PretendComputerFromEnvironment();
// File operations counted since the last StopAtFileOperation (or the start): a test runs an
// operation once to learn how many steps it takes, then stops it at every one of them.
int64_t FileOperationCount();
// True once a stop of kind FailAll has been reached.
bool FileOperationsStopped();
// Power cuts. From StartPowerCutRecording on, the layer records each file's writes since it
// was last put on the disk (File::Sync); what stands on the disk at the start counts as put
// there. DiskStatesAtPowerCut then tells what a journaling file system may show after a power
// cut at this moment: every change of names (creations, renames, deletes) kept in the order
// made, as the disk shows them now, and each file's writes since its last sync lost, cut short
// or zero-filled (its length reached the disk, its data did not). One state for each of those
// three, each listing every file written since its last sync with the bytes it would hold
// (Windows paths); putting them there is the test's part. Recording ends with it.
void StartPowerCutRecording();
struct DiskState {
  std::string what;                                        // "lost", "cut short" or "zero-filled"
  std::vector<std::pair<std::string, std::string>> files;  // path, bytes
};
std::vector<DiskState> DiskStatesAtPowerCut();
// A program that a test starts and then waits for or kills (kill -9 on POSIX, TerminateProcess
// on Windows); the command line reads as for StartProgram. Start returns 0 on failure. Wait
// returns the program's exit code, -1 when it was killed or cannot be waited for.
intptr_t StartWaitableProgram(const std::string& commandLine);
int WaitForProgram(intptr_t program);
void KillProgram(intptr_t program);
// Gives a file the hidden (or the system) attribute; false where the host has no such
// attribute (POSIX) or the file cannot take it.
bool MarkHidden(const std::string& path, bool asSystemFile = false);
}  // namespace Testing

}  // namespace Platform
