// The tests' file faults: operations made to fail on chosen paths, the stop at the Nth file
// operation, and the actions run just before an open or a move.

#include <algorithm>
#include <cstdlib>

#include "hosts/test_hosts.h"
#include "zav/text.h"

namespace Platform {

namespace {

bool EndsWithNoCase(const std::string& path, const std::string& pathEnd) {
  return path.size() >= pathEnd.size() &&
         Text::EqualNoCase(std::string_view(path).substr(path.size() - pathEnd.size()), pathEnd);
}

}  // namespace

void FaultyHost::Inject(Testing::FileFault fault, const std::string& pathEnd, int64_t bytes,
                        int times) {
  faults_.push_back({fault, pathEnd, bytes, times});
}

void FaultyHost::Clear() {
  faults_.clear();
  stopAt_ = 0;
  stopped_ = false;
}

void FaultyHost::StopAt(int64_t n, Testing::StopKind kind) {
  operations_ = 0;
  stopAt_ = n > 0 ? n : 0;
  stopKind_ = kind;
  stopped_ = false;
}

void FaultyHost::BeforeNextOpen(const std::string& pathEnd, std::function<void()> action) {
  beforeOpen_ = {pathEnd, std::move(action)};
}

void FaultyHost::BeforeNextMove(const std::string& pathEnd, std::function<void()> action) {
  beforeMove_ = {pathEnd, std::move(action)};
}

const FaultyHost::Fault* FaultyHost::Find(Testing::FileFault fault, const std::string& path) const {
  for (const auto& injected : faults_) {
    if (injected.kind == fault && EndsWithNoCase(path, injected.pathEnd)) return &injected;
  }
  return nullptr;
}

// Whether a fault makes this attempt fail; a passing fault wears off with its attempts.
bool FaultyHost::Faulted(Testing::FileFault fault, const std::string& path) {
  const Fault* found = Find(fault, path);
  if (!found) return false;
  const auto at = faults_.begin() + (found - faults_.data());
  if (at->times > 0 && --at->times == 0) faults_.erase(at);
  return true;
}

// Counts one file operation; false once the file work has stopped, which may also end the
// process there, as a kill would.
bool FaultyHost::Allowed() {
  ++operations_;
  if (stopped_) return false;
  if (stopAt_ <= 0 || operations_ < stopAt_) return true;
  if (stopKind_ == Testing::StopKind::Exit) std::_Exit(Testing::kStoppedExitCode);
  stopped_ = true;
  return false;
}

void FaultyHost::Run(Pending& pending, const std::string& path) {
  if (!pending.action || !EndsWithNoCase(path, pending.pathEnd)) return;
  const auto action = std::move(pending.action);
  pending.action = nullptr;
  action();
}

// An open or a lock: the test's action first, then the count and the faults; a handle opened
// takes the read and write budgets set for its path.
intptr_t FaultyHost::Admitted(const std::string& path, const std::function<intptr_t()>& open) {
  Run(beforeOpen_, path);
  if (!Allowed() || Faulted(Testing::FileFault::Open, path)) return -1;
  const intptr_t handle = open();
  if (handle == -1) return handle;
  const Fault* read = Find(Testing::FileFault::Read, path);
  const Fault* write = Find(Testing::FileFault::Write, path);
  if (read || write) budgets_[handle] = {read ? read->bytes : -1, write ? write->bytes : -1};
  return handle;
}

intptr_t FaultyHost::Open(const std::string& path, File::Mode mode, FileInfo& seen) {
  return Admitted(path, [&] { return inner_.Open(path, mode, seen); });
}

intptr_t FaultyHost::CreateLock(const std::string& path, std::string_view text, FileInfo& seen) {
  return Admitted(path, [&] { return inner_.CreateLock(path, text, seen); });
}

void FaultyHost::Close(intptr_t handle) {
  budgets_.erase(handle);
  inner_.Close(handle);
}

FaultyHost::Budget& FaultyHost::BudgetOf(intptr_t handle, Budget& none) {
  const auto found = budgets_.find(handle);
  return found == budgets_.end() ? none : found->second;
}

// A read fails once its budget is spent (nothing more to read) or the file work has stopped.
int64_t FaultyHost::ReadWithin(intptr_t handle, int64_t size,
                               const std::function<int64_t(int64_t)>& read) {
  Budget none;
  int64_t& budget = BudgetOf(handle, none).read;
  if ((budget == 0 && size > 0) || !Allowed()) return -1;
  if (budget >= 0) size = std::min(size, budget);
  const int64_t got = read(size);
  if (got > 0 && budget >= 0) budget -= got;
  return got;
}

int64_t FaultyHost::Read(intptr_t handle, char* buffer, int64_t size) {
  return ReadWithin(handle, size, [&](int64_t n) { return inner_.Read(handle, buffer, n); });
}

int64_t FaultyHost::ReadAt(intptr_t handle, int64_t position, char* buffer, int64_t size) {
  return ReadWithin(handle, size,
                    [&](int64_t n) { return inner_.ReadAt(handle, position, buffer, n); });
}

// A write goes through as far as its budget lets it (a full disk) and fails past that.
bool FaultyHost::WriteWithin(intptr_t handle, std::string_view bytes,
                             const std::function<bool(std::string_view)>& write) {
  if (!Allowed()) return false;
  Budget none;
  int64_t& budget = BudgetOf(handle, none).write;
  size_t allowed = bytes.size();
  if (budget >= 0) {
    allowed = std::min(allowed, static_cast<size_t>(budget));
    budget -= static_cast<int64_t>(allowed);
  }
  return write(bytes.substr(0, allowed)) && allowed == bytes.size();
}

bool FaultyHost::Write(intptr_t handle, std::string_view bytes) {
  return WriteWithin(handle, bytes, [&](std::string_view b) { return inner_.Write(handle, b); });
}

bool FaultyHost::WriteAt(intptr_t handle, int64_t position, std::string_view bytes) {
  return WriteWithin(handle, bytes,
                     [&](std::string_view b) { return inner_.WriteAt(handle, position, b); });
}

bool FaultyHost::WriteAtEnd(intptr_t handle, std::string_view bytes) {
  return WriteWithin(handle, bytes,
                     [&](std::string_view b) { return inner_.WriteAtEnd(handle, b); });
}

bool FaultyHost::Sync(intptr_t handle) { return Allowed() && inner_.Sync(handle); }

bool FaultyHost::Rename(const std::string& from, const std::string& to,
                        const AboutToMove& aboutToMove) {
  if (!Allowed() || Faulted(Testing::FileFault::RenameFrom, from)) return false;
  return inner_.Rename(from, to, [&] {
    Run(beforeMove_, from);
    aboutToMove();
  });
}

// A fault on either name fails it: both files are renamed.
bool FaultyHost::Replace(const std::string& from, const std::string& to,
                         const AboutToMove& aboutToMove) {
  if (!Allowed() || Faulted(Testing::FileFault::RenameFrom, from) ||
      Faulted(Testing::FileFault::RenameFrom, to)) {
    return false;
  }
  return inner_.Replace(from, to, [&] {
    Run(beforeMove_, from);
    aboutToMove();
  });
}

Answer FaultyHost::DeleteLock(intptr_t handle, const std::string& path) {
  if (!Allowed() || Faulted(Testing::FileFault::Delete, path)) return Answer::No;
  Run(beforeMove_, path);
  return inner_.DeleteLock(handle, path);
}

bool FaultyHost::Delete(const std::string& path, const AboutToMove& aboutToMove) {
  if (!Allowed() || Faulted(Testing::FileFault::Delete, path)) return false;
  return inner_.Delete(path, [&] {
    Run(beforeMove_, path);
    aboutToMove();
  });
}

bool FaultyHost::ReplaceHeld(intptr_t handle, const std::string& path, const std::string& newFile) {
  if (!Allowed() || Faulted(Testing::FileFault::RenameFrom, newFile)) return false;
  Run(beforeMove_, path);
  return inner_.ReplaceHeld(handle, path, newFile);
}

}  // namespace Platform
