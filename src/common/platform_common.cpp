// The host-independent half of the platform layer: channels, the clock and its test fake,
// random numbers, the window hooks and line reading.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>
#include <vector>

#include "common/platform.h"
#include "common/platform_testing.h"
#include "common/platform_host.h"
#include "zav/text.h"

namespace Platform {

namespace {

struct FakeClock {
  std::chrono::sys_days day;
  double seconds = 0;  // since midnight, with fraction
  double step = 0;
};

struct CommonState {
  std::vector<bool> channels = std::vector<bool>(1, true);  // channel 0 is never handed out
  std::optional<FakeClock> fake;
  std::mt19937_64 random{0};
  MessageBoxHook messageBox;
  PendingEventsHook pendingEvents;
  std::string executableOverride;
  // Tests only: the injected faults and the action before the next opening of a path.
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
  // Tests only: file operations counted, and the one at which they stop (0: none).
  int64_t operations = 0;
  int64_t stopAt = 0;
  Testing::StopKind stopKind = Testing::StopKind::FailAll;
  bool stopped = false;
};

CommonState& State() {
  static CommonState state;
  return state;
}

int FirstUnused() {
  const auto& used = State().channels;
  for (size_t i = 1; i < used.size(); ++i) {
    if (!used[i]) return static_cast<int>(i);
  }
  return static_cast<int>(used.size());
}

int AcquireChannel() {
  auto& used = State().channels;
  const int channel = FirstUnused();
  if (static_cast<size_t>(channel) == used.size()) used.push_back(false);
  used[channel] = true;
  return channel;
}

void ReleaseChannel(int channel) {
  auto& used = State().channels;
  if (channel > 0 && static_cast<size_t>(channel) < used.size()) used[channel] = false;
}

void NormaliseFake(FakeClock& fake) {
  while (fake.seconds >= 86400) {
    fake.seconds -= 86400;
    fake.day += std::chrono::days(1);
  }
  while (fake.seconds < 0) {
    fake.seconds += 86400;
    fake.day -= std::chrono::days(1);
  }
}

}  // namespace

// ---- File ----------------------------------------------------------------------------------

namespace {

bool EndsWithNoCase(const std::string& path, const std::string& pathEnd) {
  return path.size() >= pathEnd.size() &&
         Text::EqualNoCase(std::string_view(path).substr(path.size() - pathEnd.size()), pathEnd);
}

const CommonState::Fault* FindFault(Testing::FileFault fault, const std::string& path) {
  for (const auto& injected : State().faults) {
    if (injected.kind == fault && EndsWithNoCase(path, injected.pathEnd)) return &injected;
  }
  return nullptr;
}

void RunPending(CommonState::Pending& pending, const std::string& path) {
  if (!pending.action || !EndsWithNoCase(path, pending.pathEnd)) return;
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
  if (at->times > 0 && --at->times == 0) faults.erase(at);
  return true;
}

void RunBeforeMove(const std::string& path) { RunPending(State().beforeMove, path); }

bool FileOperationAllowed() {
  auto& state = State();
  ++state.operations;
  if (state.stopped) return false;
  if (state.stopAt <= 0 || state.operations < state.stopAt) return true;
  if (state.stopKind == Testing::StopKind::Exit) std::_Exit(Testing::kStoppedExitCode);
  state.stopped = true;
  return false;
}

File::File(const std::string& path, Mode mode) {
  RunPending(State().beforeOpen, path);
  if (!FileOperationAllowed() || InjectedFault(Testing::FileFault::Open, path)) return;
  if (const auto* full = FindFault(Testing::FileFault::Write, path)) writeBudget_ = full->bytes;
  if (const auto* broken = FindFault(Testing::FileFault::Read, path)) readBudget_ = broken->bytes;
  handle_ = Host::Open(path, mode);
  mode_ = mode;
  if (handle_ != kClosed) channel_ = AcquireChannel();
}

File::~File() { Close(); }

File::File(File&& other) noexcept
    : handle_(other.handle_),
      channel_(other.channel_),
      mode_(other.mode_),
      readFailed_(other.readFailed_),
      readBudget_(other.readBudget_),
      writeBudget_(other.writeBudget_) {
  other.handle_ = kClosed;
  other.channel_ = 0;
}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    Close();
    handle_ = other.handle_;
    channel_ = other.channel_;
    mode_ = other.mode_;
    readFailed_ = other.readFailed_;
    readBudget_ = other.readBudget_;
    writeBudget_ = other.writeBudget_;
    other.handle_ = kClosed;
    other.channel_ = 0;
  }
  return *this;
}

int64_t File::Read(char* buffer, int64_t size) {
  if (!IsOpen()) return 0;
  // A test's fault: nothing more to read, or file work stopped.
  const bool broken = (readBudget_ == 0 && size > 0) || !FileOperationAllowed();
  if (readBudget_ >= 0) size = std::min(size, readBudget_);
  const int64_t got = broken ? -1 : Host::Read(handle_, buffer, size);
  if (got < 0) {
    readFailed_ = true;
    return 0;
  }
  if (readBudget_ >= 0) readBudget_ -= got;
  return got;
}

size_t File::Allowed(std::string_view bytes) {
  if (writeBudget_ < 0) return bytes.size();
  const size_t allowed = std::min(bytes.size(), static_cast<size_t>(writeBudget_));
  writeBudget_ -= static_cast<int64_t>(allowed);
  return allowed;
}

bool File::Write(std::string_view bytes) {
  if (!IsOpen() || !FileOperationAllowed()) return false;
  const size_t allowed = Allowed(bytes);
  return Host::Write(handle_, bytes.substr(0, allowed)) && allowed == bytes.size();
}

bool File::ReadByteAt(int64_t position, char& byte) {
  return IsOpen() && FileOperationAllowed() && Host::ReadAt(handle_, position, &byte, 1) == 1;
}

bool File::WriteByteAt(int64_t position, char byte) {
  return IsOpen() && FileOperationAllowed() &&
         Host::WriteAt(handle_, position, std::string_view(&byte, 1));
}

bool File::WriteBytesAt(int64_t position, std::string_view bytes) {
  if (!IsOpen() || !FileOperationAllowed()) return false;
  const size_t allowed = Allowed(bytes);
  return Host::WriteAt(handle_, position, bytes.substr(0, allowed)) && allowed == bytes.size();
}

bool File::WriteAtEnd(std::string_view bytes) {
  if (!IsOpen() || mode_ != Mode::ReadWrite || !FileOperationAllowed()) return false;
  const size_t allowed = Allowed(bytes);
  return Host::WriteAtEnd(handle_, bytes.substr(0, allowed)) && allowed == bytes.size();
}

void File::Close() {
  if (handle_ == kClosed) return;
  Host::Close(handle_);
  ReleaseChannel(channel_);
  handle_ = kClosed;
  channel_ = 0;
}

bool ReplaceHeldFile(File& held, const std::string& path, const std::string& newFile) {
  if (!held.IsOpen() || held.mode_ != File::Mode::Hold) return false;
  if (!FileOperationAllowed() || InjectedFault(Testing::FileFault::RenameFrom, newFile)) {
    return false;
  }
  RunBeforeMove(path);
  if (!Host::ReplaceHeld(held.handle_, path, newFile)) return false;
  held.Close();
  return true;
}

int LowestFreeChannel() { return FirstUnused(); }

// ---- Names and moves -------------------------------------------------------------------------

FileInfo Stat(const std::string& path) { return Host::Stat(path); }
bool PathTaken(const std::string& path) { return Host::PathTaken(path); }
std::string StoredName(const std::string& path) { return Host::StoredName(path); }
std::string HostPath(const std::string& path) { return Host::HostPath(path); }
std::string WindowsPath(const std::string& hostPath) { return Host::WindowsPath(hostPath); }
bool MakeFolder(const std::string& folder) { return Host::MakeFolder(folder); }
std::vector<std::string> FilesIn(const std::string& folder) { return Host::FilesIn(folder); }
std::string FolderProblem(const std::string& folder) { return Host::FolderProblem(folder); }

std::string AccessProblem(const std::string& path, Access access) {
  return Host::AccessProblem(path, access);
}

bool RenameFile(const std::string& from, const std::string& to) {
  if (!FileOperationAllowed() || InjectedFault(Testing::FileFault::RenameFrom, from)) {
    return false;
  }
  return Host::Rename(from, to, [&] { RunBeforeMove(from); });
}

// A fault on either name fails it: both files are renamed.
bool ReplaceFile(const std::string& from, const std::string& to) {
  if (!FileOperationAllowed() || InjectedFault(Testing::FileFault::RenameFrom, from) ||
      InjectedFault(Testing::FileFault::RenameFrom, to)) {
    return false;
  }
  return Host::Replace(from, to, [&] { RunBeforeMove(from); });
}

bool DeleteFile(const std::string& path) {
  if (!FileOperationAllowed() || InjectedFault(Testing::FileFault::Delete, path)) return false;
  return Host::Delete(path, [&] { RunBeforeMove(path); });
}

bool AppendToFile(const std::string& path, std::string_view bytes) {
  File file(path, File::Mode::Append);
  return file.Write(bytes);
}

// ---- LineReader ----------------------------------------------------------------------------

namespace {

constexpr size_t kFirstChunk = 4 * 1024;
constexpr size_t kChunk = 64 * 1024;

// Reads up to `size` bytes of the file onto the end of `into`; the count read, 0 at the end.
int64_t AppendChunk(File& file, std::string& into, size_t size) {
  const size_t old = into.size();
  into.resize(old + size);
  const int64_t got = file.Read(into.data() + old, static_cast<int64_t>(size));
  into.resize(old + static_cast<size_t>(got > 0 ? got : 0));
  return got > 0 ? got : 0;
}

// The first CR or LF at or after `from`, or the text's size. Searched in short windows with
// memchr: lines are short, and a file with only one kind of line end must not make every
// line search the rest of the buffer for the other kind.
size_t LineEnd(std::string_view text, size_t from) {
  constexpr size_t kWindow = 128;
  while (from < text.size()) {
    const char* begin = text.data() + from;
    const size_t size = std::min(kWindow, text.size() - from);
    const auto* lf = static_cast<const char*>(std::memchr(begin, '\n', size));
    const size_t toLf = lf ? static_cast<size_t>(lf - begin) : size;
    const auto* cr = static_cast<const char*>(std::memchr(begin, '\r', toLf));
    if (cr) return from + static_cast<size_t>(cr - begin);
    if (lf) return from + toLf;
    from += size;
  }
  return text.size();
}

}  // namespace

bool LineReader::Fill() {
  if (eof_) return false;
  if (pos_ > 0) {
    bufferStart_ += static_cast<int64_t>(pos_);
    buffer_.erase(0, pos_);
    pos_ = 0;
  }
  // Many readers stop near the top (the top entry of an interface file, an early key): the
  // first read takes a small block, the later ones large blocks.
  const size_t chunk = (bufferStart_ == 0 && buffer_.empty()) ? kFirstChunk : kChunk;
  if (AppendChunk(file_, buffer_, chunk) == 0) eof_ = true;
  return !eof_;
}

bool LineReader::Next(std::string_view& line, int64_t& offset) {
  for (;;) {
    if (pendingCr_) {
      // A CR ended the previous line; a LF right after it belongs to the same line end.
      if (pos_ >= buffer_.size() && !Fill()) {
        pendingCr_ = false;
        return false;
      }
      if (buffer_[pos_] == '\n') ++pos_;
      pendingCr_ = false;
    }
    const size_t end = LineEnd(buffer_, pos_);
    if (end < buffer_.size()) {
      offset = bufferStart_ + static_cast<int64_t>(pos_);
      line = std::string_view(buffer_).substr(pos_, end - pos_);
      if (buffer_[end] == '\r') {
        pos_ = end + 1;
        pendingCr_ = true;
      } else {
        pos_ = end + 1;
      }
      return true;
    }
    if (!Fill()) {
      if (pos_ >= buffer_.size()) return false;
      offset = bufferStart_ + static_cast<int64_t>(pos_);
      line = std::string_view(buffer_).substr(pos_);
      pos_ = buffer_.size();
      lastLineOpen_ = true;
      return true;
    }
  }
}

void LineReader::ReadRest(std::string& out) {
  if (pendingCr_) {
    if (pos_ < buffer_.size() || Fill()) {
      if (buffer_[pos_] == '\n') ++pos_;
    }
    pendingCr_ = false;
  }
  out.append(buffer_, pos_);
  bufferStart_ += static_cast<int64_t>(buffer_.size());
  buffer_.clear();
  pos_ = 0;
  // Room the caller reserved is filled first, so that a rest of known size needs no copy.
  while (!eof_) {
    const size_t room = out.capacity() - out.size();
    if (AppendChunk(file_, out, room > 0 ? room : kChunk) == 0) eof_ = true;
  }
}

bool ReadLines(const std::string& path, const std::function<void(std::string_view line)>& line) {
  File file(path, File::Mode::Read);
  if (!file.IsOpen()) return false;
  LineReader reader(file);
  std::string_view text;
  for (int64_t offset; reader.Next(text, offset);) line(text);
  return true;
}

std::string ReadFileFrom(const std::string& path, int64_t offset) {
  File file(path, File::Mode::Read);
  std::string bytes;
  std::string chunk(kChunk, '\0');
  int64_t at = 0;
  for (int64_t n; (n = file.Read(chunk.data(), static_cast<int64_t>(chunk.size()))) > 0; at += n) {
    const int64_t skip = std::max<int64_t>(offset - at, 0);  // bytes of this chunk before offset
    if (skip < n) bytes.append(chunk, static_cast<size_t>(skip), static_cast<size_t>(n - skip));
  }
  return bytes;
}

// ---- Clock ---------------------------------------------------------------------------------

std::string GeneralDateTime(int64_t secondsSinceEpoch) {
  // Stamps are taken far more often than the second changes: remember the last one.
  static int64_t lastSeconds = -1;
  static std::string lastText;
  if (secondsSinceEpoch != lastSeconds || lastText.empty()) {
    lastText = Host::GeneralDateTime(secondsSinceEpoch);
    lastSeconds = secondsSinceEpoch;
  }
  return lastText;
}

LocalTime Now() {
  auto& fake = State().fake;
  if (!fake) return Host::Now();
  const std::chrono::year_month_day ymd{fake->day};
  const auto whole = static_cast<int>(std::floor(fake->seconds));
  LocalTime t;
  t.year = static_cast<int>(ymd.year());
  t.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
  t.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
  t.hour = whole / 3600;
  t.minute = whole / 60 % 60;
  t.second = whole % 60;
  return t;
}

float Timer() {
  auto& fake = State().fake;
  if (!fake) return static_cast<float>(Host::SecondsSinceMidnight());
  const auto value = static_cast<float>(fake->seconds);
  fake->seconds += fake->step;
  NormaliseFake(*fake);
  return value;
}

// ---- Random ----------------------------------------------------------------------------------

void Randomize(double seed) { State().random.seed(static_cast<uint64_t>(seed * 1000003.0)); }

double Random() { return std::uniform_real_distribution<double>(0.0, 1.0)(State().random); }

// ---- Hooks -----------------------------------------------------------------------------------

void ShowMessage(const std::string& title, const std::string& text) {
  if (State().messageBox) {
    State().messageBox(title, text);
    return;
  }
  std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
}

void ReportDriveProblems(const std::vector<Drive>& drives) {
  for (const auto& drive : drives) {
    if (drive.problem.empty()) continue;
    const std::string origin =
        drive.variable.empty() ? "the default folder" : "named by " + drive.variable;
    ShowMessage("ZAV drives", std::string(1, drive.letter) + ":\\ (" +
                                  (drive.folder.empty() ? "no folder" : drive.folder) + ", " +
                                  origin + "): " + drive.problem);
  }
}

std::string Explain(const std::string& path, const std::string& problem) {
  const std::string host = HostPath(path);
  return path + " (" + (host.empty() ? "no host path" : host) + "): " + problem;
}

void ProcessPendingEvents() {
  if (State().pendingEvents) State().pendingEvents();
}

void Yield(int milliseconds) { Host::Sleep(milliseconds); }

void EndProgram() { std::_Exit(0); }

std::string GetEnv(const std::string& name) { return Host::GetEnv(name); }
void SetEnv(const std::string& name, const std::string& value) { Host::SetEnv(name, value); }
bool IsSessionDefault(const std::string& name) { return Host::IsSessionDefault(name); }

bool StartProgram(const std::string& commandLine, int32_t windowStyle) {
  return Host::StartProgram(commandLine, windowStyle);
}

void SetMessageBoxHook(MessageBoxHook hook) { State().messageBox = std::move(hook); }
void SetPendingEventsHook(PendingEventsHook hook) { State().pendingEvents = std::move(hook); }

std::string ExecutablePath() {
  if (!State().executableOverride.empty()) return State().executableOverride;
  // Asked for every log line; the program does not move while it runs.
  static const std::string host = Host::ExecutablePath();
  return host;
}

std::string ProgramFolder() {
  const std::string exe = ExecutablePath();
  const size_t slash = exe.rfind('\\');
  if (slash == std::string::npos) return exe;
  // A program in a drive's root keeps its "\" (C:\), as Windows reports it.
  if (slash == 2 && exe.size() > 1 && exe[1] == ':') return exe.substr(0, 3);
  return exe.substr(0, slash);
}

// ---- Testing ---------------------------------------------------------------------------------

namespace Testing {

void UseFakeClock(const LocalTime& start, double fractionOfSecond, double stepSeconds) {
  FakeClock fake;
  fake.day = std::chrono::sys_days{std::chrono::year{start.year} /
                                   std::chrono::month{static_cast<unsigned>(start.month)} /
                                   std::chrono::day{static_cast<unsigned>(start.day)}};
  fake.seconds = start.hour * 3600 + start.minute * 60 + start.second + fractionOfSecond;
  fake.step = stepSeconds;
  State().fake = fake;
}

void AdvanceFakeClock(double seconds) {
  auto& fake = State().fake;
  if (!fake) return;
  fake->seconds += seconds;
  NormaliseFake(*fake);
}

void UseRealClock() { State().fake.reset(); }

void SetExecutablePath(const std::string& path) { State().executableOverride = path; }

void InjectFileFault(FileFault fault, const std::string& pathEnd, int64_t bytes) {
  State().faults.push_back({fault, pathEnd, bytes});
}

void InjectPassingFault(FileFault fault, const std::string& pathEnd, int times) {
  if (times > 0) State().faults.push_back({fault, pathEnd, 0, times});
}

void ClearFileFaults() {
  auto& state = State();
  state.faults.clear();
  state.stopAt = 0;
  state.stopped = false;
}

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
  StopAtFileOperation(std::atoll(value.c_str()), fail ? StopKind::FailAll : StopKind::Exit);
}

int64_t FileOperationCount() { return State().operations; }

bool FileOperationsStopped() { return State().stopped; }

void BeforeNextOpen(const std::string& pathEnd, std::function<void()> action) {
  State().beforeOpen = {pathEnd, std::move(action)};
}

void BeforeNextMove(const std::string& pathEnd, std::function<void()> action) {
  State().beforeMove = {pathEnd, std::move(action)};
}

intptr_t StartWaitableProgram(const std::string& commandLine) {
  return Host::StartWaitableProgram(commandLine);
}
int WaitForProgram(intptr_t program) { return Host::WaitForProgram(program); }
void KillProgram(intptr_t program) { Host::KillProgram(program); }

bool MarkHidden(const std::string& path, bool asSystemFile) {
  return Host::MarkHidden(path, asSystemFile);
}

}  // namespace Testing

}  // namespace Platform
