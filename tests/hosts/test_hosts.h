#pragma once

// The tests' hosts. Each wraps another host and changes only what it is for; testing.h stacks
// them once over the native host (power cuts nearest to it, the program's path on top) and
// sets them.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "hosts/testing.h"
#include "hosts/wrapping_host.h"

namespace Platform {

// Records each file's writes since its last sync and tells what the disk may hold after a
// power cut now (Testing::StartPowerCutRecording, Testing::DiskStatesAtPowerCut).
class PowerCutHost : public WrappingHost {
 public:
  using WrappingHost::WrappingHost;
  void StartRecording();
  std::vector<Testing::DiskState> StatesAtCut();

  intptr_t Open(const std::string& path, File::Mode mode, FileInfo& seen) override;
  intptr_t CreateLock(const std::string& path, std::string_view text, FileInfo& seen) override;
  void Close(intptr_t handle) override;
  bool Write(intptr_t handle, std::string_view bytes) override;
  bool WriteAt(intptr_t handle, int64_t position, std::string_view bytes) override;
  bool WriteAtEnd(intptr_t handle, std::string_view bytes) override;
  bool Sync(intptr_t handle) override;
  bool Rename(const std::string& from, const std::string& to,
              const AboutToMove& aboutToMove) override;
  bool Replace(const std::string& from, const std::string& to,
               const AboutToMove& aboutToMove) override;
  bool Delete(const std::string& path, const AboutToMove& aboutToMove) override;
  bool ReplaceHeld(intptr_t handle, const std::string& path, const std::string& newFile) override;

 private:
  struct Record {
    std::string path;     // where the file stands now
    std::string durable;  // its bytes on the disk, as of its last sync
    bool dirty = false;   // written since then
  };
  bool recording_ = false;
  std::map<std::string, Record> files_;      // by the path upper-cased
  std::map<intptr_t, std::string> handles_;  // open writing handles: the key of their file

  std::string Current(const std::string& path);
  Record* RecordOf(intptr_t handle);
  void Follow(const std::string& from, const std::string& to);
  void Opened(intptr_t handle, const std::string& path, File::Mode mode);
  bool Written(intptr_t handle, bool written);
  bool Moved(bool moved, const std::string& from, const std::string& to);
};

// Makes file operations fail as a test asks, stops the file work at the Nth operation and runs
// a test's action just before an open or a move (the Testing functions of the same names).
class FaultyHost : public WrappingHost {
 public:
  using WrappingHost::WrappingHost;
  void Inject(Testing::FileFault fault, const std::string& pathEnd, int64_t bytes, int times);
  void Clear();
  void StopAt(int64_t n, Testing::StopKind kind);
  int64_t Operations() const { return operations_; }
  bool Stopped() const { return stopped_; }
  void BeforeNextOpen(const std::string& pathEnd, std::function<void()> action);
  void BeforeNextMove(const std::string& pathEnd, std::function<void()> action);

  intptr_t Open(const std::string& path, File::Mode mode, FileInfo& seen) override;
  intptr_t CreateLock(const std::string& path, std::string_view text, FileInfo& seen) override;
  Answer DeleteLock(intptr_t handle, const std::string& path) override;
  void Close(intptr_t handle) override;
  int64_t Read(intptr_t handle, char* buffer, int64_t size) override;
  int64_t ReadAt(intptr_t handle, int64_t position, char* buffer, int64_t size) override;
  bool Write(intptr_t handle, std::string_view bytes) override;
  bool WriteAt(intptr_t handle, int64_t position, std::string_view bytes) override;
  bool WriteAtEnd(intptr_t handle, std::string_view bytes) override;
  bool Sync(intptr_t handle) override;
  bool Rename(const std::string& from, const std::string& to,
              const AboutToMove& aboutToMove) override;
  bool Replace(const std::string& from, const std::string& to,
               const AboutToMove& aboutToMove) override;
  bool Delete(const std::string& path, const AboutToMove& aboutToMove) override;
  bool ReplaceHeld(intptr_t handle, const std::string& path, const std::string& newFile) override;

 private:
  struct Fault {
    Testing::FileFault kind;
    std::string pathEnd;
    int64_t bytes;
    int times;  // attempts left to fail; -1: every attempt until cleared
  };
  struct Pending {
    std::string pathEnd;
    std::function<void()> action;
  };
  // Bytes left before reads or writes through a handle fail; -1: no limit.
  struct Budget {
    int64_t read = -1, write = -1;
  };
  std::vector<Fault> faults_;
  Pending beforeOpen_, beforeMove_;
  std::map<intptr_t, Budget> budgets_;
  int64_t operations_ = 0;
  int64_t stopAt_ = 0;
  Testing::StopKind stopKind_ = Testing::StopKind::FailAll;
  bool stopped_ = false;

  const Fault* Find(Testing::FileFault fault, const std::string& path) const;
  bool Faulted(Testing::FileFault fault, const std::string& path);
  bool Allowed();
  void Run(Pending& pending, const std::string& path);
  // The budgets of a handle; `none` (no limits) for a handle opened without any.
  Budget& BudgetOf(intptr_t handle, Budget& none);
  intptr_t Admitted(const std::string& path, const std::function<intptr_t()>& open);
  int64_t ReadWithin(intptr_t handle, int64_t size, const std::function<int64_t(int64_t)>& read);
  bool WriteWithin(intptr_t handle, std::string_view bytes,
                   const std::function<bool(std::string_view)>& write);
};

// A clock that a test sets and moves (Testing::UseFakeClock): every reading of the time and
// every pause. What turns a moment into a date (LocalTimeAt, GeneralDateTime) reads no clock,
// and the files' clock (FileClockNow) is the one the real file system stamps files with: both
// stay the wrapped host's.
class FakeClockHost : public WrappingHost {
 public:
  using WrappingHost::WrappingHost;
  void Use(const LocalTime& start, double fractionOfSecond, double stepSeconds);
  void Advance(double seconds);
  void UseReal() { fake_.reset(); }

  LocalTime Now() override;
  double SecondsSinceMidnight() override;
  int64_t SecondsSinceEpoch() override;
  double MonotonicSeconds() override;
  void Sleep(int milliseconds) override;

 private:
  struct Fake {
    int64_t day = 0;     // days since 1970-01-01
    double seconds = 0;  // since midnight, with fraction
    double step = 0;     // moved on at every read of the time of day or of the wait clock
    int64_t epochAtStart = 0;  // the real seconds since the epoch when the test set the clock
    double moved = 0;          // seconds the clock moved on since
  };
  std::optional<Fake> fake_;
  void Normalise();
};

// This program on another computer, as a test pretends it (Testing::PretendComputer): its locks
// name that computer, and it cannot tell whether a program of any other computer lives, as a
// program on a real second computer cannot. The processes themselves still run on this one.
class OtherComputerHost : public WrappingHost {
 public:
  using WrappingHost::WrappingHost;
  void Pretend(const std::string& computer) { computer_ = computer; }
  std::string ProcessOwner() override;
  LockOwner OwnerState(const std::string& owner) override;

 private:
  std::string computer_;
};

// The running program as a test or a benchmark pretends it (Testing::SetExecutablePath), so
// that its activity logs go to a folder of its choice; the rest as the wrapped host does it.
class ProgramPathHost : public WrappingHost {
 public:
  using WrappingHost::WrappingHost;
  void Pretend(const std::string& path) { executable_ = path; }
  std::string ExecutablePath() override {
    return executable_.empty() ? inner_.ExecutablePath() : executable_;
  }

 private:
  std::string executable_;
};

}  // namespace Platform
