// PosixHost's environment, programs, clock and lock files, and the reads, writes and syncs of
// open files.

#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <sstream>
#include <thread>
#include <vector>

#include "common/platform.h"
#include "common/platform_paths.h"
#include "common/platform_posix.h"
#include "zav/layout.h"
#include "zav/text.h"

extern char** environ;

namespace Platform {

namespace {

struct EnvState {
  bool tempChosen = false;       // the program set or removed TEMP or TMP itself
  bool sessionTempMade = false;  // C:\Temp made for the session's TEMP and TMP
};

EnvState& State() {
  static EnvState state;
  return state;
}

}  // namespace

using namespace Posix;

// ---- Environment and programs --------------------------------------------------------------

namespace {

bool IsTempVariable(const std::string& name) { return name == "TEMP" || name == "TMP"; }

// The session's temporary folder on drive C, made when first asked for.
std::string SessionTemp() {
  const std::string folder = "C:\\Temp";
  if (!State().sessionTempMade && !LookOnly()) {
    State().sessionTempMade = true;
    if (const auto host = ToHost(folder)) mkdir(host->c_str(), 0777);
  }
  return folder;
}

}  // namespace

bool PosixHost::IsSessionDefault(const std::string& name) {
  return IsTempVariable(name) && !State().tempChosen && !std::getenv("TEMP") &&
         !std::getenv("TMP");
}

std::string PosixHost::GetEnv(const std::string& name) {
  if (IsSessionDefault(name)) return SessionTemp();
  const char* value = std::getenv(name.c_str());
  if (!value) return {};
  std::string text = value;
  if (!text.empty() && text[0] == '/') return WindowsForm(WithoutTrailingSlashes(text));
  return text;
}

void PosixHost::SetEnv(const std::string& name, const std::string& value) {
  if (IsTempVariable(name)) State().tempChosen = true;
  if (value.empty()) {
    unsetenv(name.c_str());
  } else {
    setenv(name.c_str(), value.c_str(), 1);
  }
}

namespace {

std::optional<std::string> NormalHostFile(const std::string& path) {
  struct stat st;
  const auto host = ToHost(path);
  if (host && IsNormalFile(*host, st)) return host;
  return std::nullopt;
}

}  // namespace

namespace {

// Starts the program of a command line in a session of its own; 0 when it cannot start.
pid_t Spawn(const std::string& commandLine) {
  auto call = Paths::ReadCommandLine(commandLine, NormalHostFile);
  if (!call) return 0;
  std::vector<char*> argv;
  for (auto& word : call->words) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, call->hostFile.c_str(), nullptr, &attr, argv.data(), environ);
  posix_spawnattr_destroy(&attr);
  return rc == 0 ? pid : 0;
}

}  // namespace

bool PosixHost::StartProgram(const std::string& commandLine, int32_t /*windowStyle*/) {
  const pid_t pid = Spawn(commandLine);
  if (pid == 0) return false;
  // Detached: nobody waits for the program, but its exit status is collected.
  std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
  return true;
}

std::string PosixHost::GeneralDateTime(int64_t secondsSinceEpoch) {
  const std::optional<LocalTime> t = LocalTimeAt(secondsSinceEpoch);
  if (!t) return {};
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", t->year, t->month, t->day,
                t->hour, t->minute, t->second);
  return buffer;
}

std::string PosixHost::ExecutablePath() {
  std::vector<char> buffer(4096);
  const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (n <= 0) return {};
  return WindowsForm(std::string(buffer.data(), static_cast<size_t>(n)));
}

// ---- Clock -------------------------------------------------------------------------------

std::optional<LocalTime> PosixHost::LocalTimeAt(int64_t secondsSinceEpoch) {
  const time_t t = static_cast<time_t>(secondsSinceEpoch);
  struct tm tm {};
  if (!localtime_r(&t, &tm)) return std::nullopt;
  return LocalTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

LocalTime PosixHost::Now() { return LocalTimeAt(SecondsSinceEpoch()).value_or(LocalTime{}); }

int64_t PosixHost::SecondsSinceEpoch() { return static_cast<int64_t>(time(nullptr)); }

double PosixHost::MonotonicSeconds() {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + ts.tv_nsec / 1e9;
}

double PosixHost::SecondsSinceMidnight() {
  struct timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  struct tm tm {};
  localtime_r(&ts.tv_sec, &tm);
  return tm.tm_hour * 3600.0 + tm.tm_min * 60.0 + tm.tm_sec + ts.tv_nsec / 1e9;
}

// Local file systems stamp files from the kernel's coarse clock: once it has moved past a
// file's stamp, any later change gets a later one.
int64_t PosixHost::FileClockNow() {
  struct timespec ts;
  clock_gettime(CLOCK_REALTIME_COARSE, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}
int64_t PosixHost::LocalStampMargin() { return 0; }

bool PosixHost::TerminalSpeaksUtf8() { return true; }

void PosixHost::Print(bool toErrors, const std::string& text) {
  const std::string shown = Text::Utf8FromCodePage(text);
  std::fwrite(shown.data(), 1, shown.size(), toErrors ? stderr : stdout);
}

// The words as the caller passed them: a Linux terminal and scripts speak UTF-8.
std::vector<std::string> PosixHost::ProgramArguments(int argc, char** argv) {
  return std::vector<std::string>(argv + std::min(argc, 1), argv + argc);
}

bool PosixHost::OutputIsTerminal() { return isatty(STDOUT_FILENO) == 1; }

std::string PosixHost::ReadStandardInput() {
  std::string bytes;
  char piece[64 * 1024];
  for (;;) {
    const ssize_t got = read(STDIN_FILENO, piece, sizeof piece);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return bytes;
    bytes.append(piece, static_cast<size_t>(got));
  }
}

void Posix::Pause(int milliseconds) {
  struct timespec ts {
    milliseconds / 1000, (milliseconds % 1000) * 1000000L
  };
  nanosleep(&ts, nullptr);
}

void PosixHost::Sleep(int milliseconds) { Pause(milliseconds); }

// ---- Lock files ----------------------------------------------------------------------------

namespace {

// PosixHost::Write on a descriptor (defined below, with the writes).
bool SequentialWrite(int fd, std::string_view bytes);

// Writes `text` to a new file `made` of this process and links it to `target`: the link
// fails when anything stands there, so the lock appears with its text or not at all. A file
// system without links makes the lock directly and writes the text after (-2: no links here).
// The three names go through the folder's handle: on a network folder each would otherwise
// walk the whole path again.
int LinkedLock(const std::string& target, std::string_view text) {
  const Posix::FolderHandle folder(target);
  const std::string made =
      folder.NameOf(Layout::LockInMakingName(target, static_cast<uint64_t>(getpid())));
  const std::string lock = folder.NameOf(target);
  const auto make = [&] {
    return openat(folder.Fd(), made.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                  0666);
  };
  const auto unmake = [&] { return unlinkat(folder.Fd(), made.c_str(), 0) == 0; };
  int fd = make();
  if (fd < 0 && errno == EEXIST && unmake()) fd = make();  // a dead namesake's
  if (fd < 0) return -1;
  const bool written = SequentialWrite(fd, text);
  const int linked =
      written ? linkat(folder.Fd(), made.c_str(), folder.Fd(), lock.c_str(), 0) : -1;
  const int error = errno;
  unmake();
  if (linked == 0) return fd;
  close(fd);
  const bool noLinks = written && (error == EPERM || error == ENOTSUP || error == ENOSYS ||
                                   error == EOPNOTSUPP || error == EXDEV);
  return noLinks ? -2 : -1;
}

}  // namespace

intptr_t PosixHost::CreateLock(const std::string& path, std::string_view text, FileInfo& seen) {
  const std::string* exact = ExactHost(path);
  if (!exact) return -1;
  const std::string target = *exact;
  int fd = LinkedLock(target, text);
  if (fd == -2) {
    struct stat ignored;
    fd = OpenNormal(target, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, ignored);
    if (fd >= 0 && !Write(fd, text)) {
      close(fd);
      unlink(target.c_str());
      fd = -1;
    }
  }
  struct stat st;
  if (fd < 0 || !Posix::KnownAttributes(fd, st)) return -1;
  if (NetworkDevice(st.st_dev) && !DeviceProblem(st.st_dev).empty()) {
    close(fd);
    unlink(target.c_str());
    return -1;
  }
  // Held as a writer holds a file: on this computer nobody deletes it while it is open.
  flock(fd, LOCK_SH | LOCK_NB);
  seen = InfoOf(st);
  return fd;
}

// By name, once the name is seen to hold the very file: the lock's holder is the only writer
// of a lock file, so no writer's hold needs to be waited for (as Delete does).
Answer PosixHost::DeleteLock(intptr_t handle, const std::string& path) {
  struct stat held;
  if (!Posix::IdentityOf(static_cast<int>(handle), held)) return Answer::No;
  if (!DeviceKeepsIdentity(held.st_dev)) return Answer::Unknown;
  const std::string* exact = ExactHost(path);
  if (!exact) return Answer::No;
  // The look and the removal by the folder's handle: one walk of the path instead of two.
  const Posix::FolderHandle folder(*exact);
  const std::string name = folder.NameOf(*exact);
  if (!folder.Holds(name, held)) return Answer::No;
  return unlinkat(folder.Fd(), name.c_str(), 0) == 0 ? Answer::Yes : Answer::No;
}

namespace {

std::string FirstLine(const char* file) {
  FILE* in = std::fopen(file, "r");
  if (!in) return {};
  char buffer[256] = {};
  const bool got = std::fgets(buffer, sizeof buffer, in) != nullptr;
  std::fclose(in);
  std::string line = got ? buffer : "";
  while (!line.empty() && (line.back() == '\n' || line.back() == ' ')) line.pop_back();
  return line;
}

// When the process started, in clock ticks after boot: with the boot, it tells a process from a
// later one that got its number.
std::string StartOf(const std::string& process) {
  const std::string stat = FirstLine(("/proc/" + process + "/stat").c_str());
  const size_t name = stat.rfind(')');
  if (name == std::string::npos || name + 2 > stat.size()) return {};
  std::istringstream fields(stat.substr(name + 2));
  std::string field;
  for (int i = 3; i <= 22 && fields >> field; ++i) {
    if (i == 22) return field;
  }
  return {};
}

std::string Computer() {
  char name[256] = {};
  gethostname(name, sizeof name - 1);
  return name[0] ? name : "-";
}

std::string Boot() {
  const std::string boot = FirstLine("/proc/sys/kernel/random/boot_id");
  return boot.empty() ? "-" : boot;
}

}  // namespace

std::string PosixHost::ProcessOwner() {
  const std::string self = std::to_string(getpid());
  const std::string start = StartOf(self);
  return "posix " + Computer() + " " + Boot() + " " + self + " " + (start.empty() ? "-" : start);
}

LockOwner PosixHost::OwnerState(const std::string& owner) {
  std::istringstream fields(owner);
  std::string kind, computer, boot, process, start;
  if (!(fields >> kind >> computer >> boot >> process >> start)) return LockOwner::Unknown;
  // A number that no process can have (out of range, signed, not a number) names nobody
  // that can be told: the lock is judged by how long it stands.
  pid_t number = 0;
  const char* end = process.data() + process.size();
  const auto read = std::from_chars(process.data(), end, number);
  if (kind != "posix" || computer != Computer() || boot != Boot() || boot == "-" ||
      read.ec != std::errc() || read.ptr != end || number <= 0) {
    return LockOwner::Unknown;
  }
  const std::string now = StartOf(std::to_string(number));
  if (now.empty()) {
    return kill(number, 0) == 0 || errno == EPERM ? LockOwner::Unknown : LockOwner::Dead;
  }
  return now == start ? LockOwner::Alive : LockOwner::Dead;
}

void PosixHost::Close(intptr_t handle) { close(static_cast<int>(handle)); }

int64_t PosixHost::Read(intptr_t handle, char* buffer, int64_t size) {
  ssize_t n;
  do {
    n = read(static_cast<int>(handle), buffer, static_cast<size_t>(size));
  } while (n < 0 && errno == EINTR);
  return n < 0 ? -1 : n;
}

namespace {

bool WriteAll(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// Windows programs under Wine append at the end of the file as they last knew it, not in one
// step with the file system; they take turns through an exclusive lock on one byte far past
// any end of file (the Windows layer's TakingTurns), which Wine places as a record lock of this
// host. An append here takes the same turn, so that a Linux program's line and a Windows
// program's never land on one another. The lock belongs to the handle (an open file
// description's lock), whatever else the process opens and closes meanwhile. On a network
// folder no turn is taken: Wine's append is no append at the file server there anyway, and
// some network clients mix record locks with the whole-file locks that stand for Windows'
// sharing modes, where a turn could wait on a program that waits on it.
class AppendTurn {
 public:
  explicit AppendTurn(int fd) : fd_(fd) {
    struct stat st;
    locked_ = Posix::IdentityOf(fd, st) && !NetworkDevice(st.st_dev) && Lock(F_WRLCK);
  }
  ~AppendTurn() {
    if (locked_) Lock(F_UNLCK);
  }
  AppendTurn(const AppendTurn&) = delete;
  AppendTurn& operator=(const AppendTurn&) = delete;

 private:
  bool Lock(short type) const {
    struct flock turn {};
    turn.l_type = type;
    turn.l_whence = SEEK_SET;
    turn.l_start = int64_t{1} << 62;
    turn.l_len = 1;
    int rc;
    do {
      rc = fcntl(fd_, F_OFD_SETLKW, &turn);
    } while (rc != 0 && errno == EINTR);
    return rc == 0;
  }

  int fd_;
  bool locked_ = false;
};

// The very file that an open handle has, opened once more by its descriptor (even once
// another file has taken its name): a new open file description, with none of the handle's
// locks.
int OpenAgain(intptr_t handle, int flags) {
  const std::string self = "/proc/self/fd/" + std::to_string(handle);
  return open(self.c_str(), flags | O_CLOEXEC);
}

bool SequentialWrite(int fd, std::string_view bytes) {
  const int flags = fcntl(fd, F_GETFL);
  if (flags < 0 || !(flags & O_APPEND)) return WriteAll(fd, bytes);
  AppendTurn turn(fd);
  return WriteAll(fd, bytes);
}

}  // namespace

bool PosixHost::Write(intptr_t handle, std::string_view bytes) {
  return SequentialWrite(static_cast<int>(handle), bytes);
}

// An append goes through a handle opened for appending: a network file system's server learns
// of O_APPEND only at the open, and a flag set on an open handle stays with this computer's
// kernel, which writes at the length it saw last, over another computer's line. The handle
// that searched is opened once more by its descriptor, so the append lands in the very file
// searched even when it has been renamed meanwhile. Sequential reading then goes on after the
// bytes appended, as far as this computer saw the end: the appending handle's position tells
// that without asking a network client's server for the length.
bool PosixHost::WriteAtEnd(intptr_t handle, std::string_view bytes) {
  // A handle made for appending at its open (File::Mode::ReadAppend) appends itself, and its
  // position ends after the bytes appended.
  const int flags = fcntl(static_cast<int>(handle), F_GETFL);
  if (flags >= 0 && (flags & O_APPEND)) {
    AppendTurn turn(static_cast<int>(handle));
    return WriteAll(static_cast<int>(handle), bytes);
  }
  const int fd = OpenAgain(handle, O_WRONLY | O_APPEND);
  if (fd < 0) return false;
  bool written;
  {
    AppendTurn turn(fd);
    written = WriteAll(fd, bytes);
  }
  const off_t end = lseek(fd, 0, SEEK_CUR);
  close(fd);
  if (end >= 0) lseek(static_cast<int>(handle), end, SEEK_SET);
  return written;
}

intptr_t PosixHost::Pin(intptr_t handle) { return OpenAgain(handle, O_RDONLY); }

int64_t PosixHost::LengthOf(intptr_t handle) {
  struct stat st;
  return fstat(static_cast<int>(handle), &st) == 0 ? static_cast<int64_t>(st.st_size) : -1;
}

// sshfs numbers its files by name on each computer: a file that another computer put in place
// keeps the number here, so numbers tell nothing there.
Answer PosixHost::StillAt(intptr_t handle, const std::string& path, FileInfo& named) {
  named = {};
  struct stat held;
  if (!Posix::IdentityOf(static_cast<int>(handle), held)) return Answer::No;
  if (!DeviceKeepsIdentity(held.st_dev)) return Answer::Unknown;
  const std::string* exact = ExactHost(path);
  struct stat look;
  if (!exact || !NamesFile(*exact, held, look)) return Answer::No;
  named = InfoOf(look);
  return Answer::Yes;
}

// fdatasync carries the length with the data, which is all a reader needs; the file's times
// may lag. File systems that keep nothing to sync (or cannot, as some network clients) say
// so, and going on loses nothing that a sync would have kept.
bool PosixHost::Sync(intptr_t handle) {
  int rc;
  do {
    rc = fdatasync(static_cast<int>(handle));
  } while (rc != 0 && errno == EINTR);
  return rc == 0 || errno == EINVAL || errno == ENOTSUP || errno == ENOSYS || errno == EROFS;
}

void PosixHost::SyncFolderOf(const std::string& path) {
  const auto host = ToHost(path);
  if (!host) return;
  const size_t slash = host->rfind('/');
  const std::string folder = slash == 0 ? "/" : host->substr(0, slash);
  // The call's handle of the folder names it without a walk of its path.
  const int held = Posix::CallFolder(folder);
  const int fd = held >= 0 ? openat(held, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)
                           : open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

int64_t PosixHost::ReadAt(intptr_t handle, int64_t position, char* buffer, int64_t size) {
  ssize_t n;
  do {
    n = pread(static_cast<int>(handle), buffer, static_cast<size_t>(size), position);
  } while (n < 0 && errno == EINTR);
  return n < 0 ? -1 : n;
}

namespace {

bool WriteAllAt(int fd, int64_t position, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = pwrite(fd, bytes.data() + done, bytes.size() - done,
                             position + static_cast<int64_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

// A handle made for appending (File::Mode::ReadAppend) would append what pwrite gives it:
// the very file is opened once more without O_APPEND for the write in place.
bool PosixHost::WriteAt(intptr_t handle, int64_t position, std::string_view bytes) {
  const int flags = fcntl(static_cast<int>(handle), F_GETFL);
  if (flags < 0 || !(flags & O_APPEND)) return WriteAllAt(static_cast<int>(handle), position, bytes);
  const int fd = OpenAgain(handle, O_WRONLY);
  if (fd < 0) return false;
  const bool written = WriteAllAt(fd, position, bytes);
  close(fd);
  return written;
}

}  // namespace Platform
