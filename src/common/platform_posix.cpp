// The platform layer on POSIX hosts: presents the host as a Windows machine, as Wine does.
// Drive letters map to host folders, "\" and "/" both separate, names match without regard
// to case (exact name first, a folder scan only on a miss).

#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <sstream>
#include <thread>
#include <vector>

#include "common/platform.h"
#include "common/platform_host.h"
#include "common/platform_paths.h"
#include "zav/text.h"

extern char** environ;

namespace Platform {

namespace {

// What the POSIX layer keeps while the program runs.
struct PosixState {
  // The host spelling of the last few paths on a drive (see ExactHost), and of the last one
  // off a drive.
  struct Answer {
    std::string path, exact;
  };
  std::array<Answer, 4> kept;
  size_t next = 0;
  std::string offDrive;
  bool tempChosen = false;       // the program set or removed TEMP or TMP itself
  bool sessionTempMade = false;  // C:\Temp made for the session's TEMP and TMP
};

PosixState& State() {
  static PosixState state;
  return state;
}

// ---- Drive mapping -----------------------------------------------------------------------

std::string WithoutTrailingSlashes(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

void MakeFolders(const std::string& folder) {
  for (size_t i = 1; i <= folder.size(); ++i) {
    if (i == folder.size() || folder[i] == '/') mkdir(folder.substr(0, i).c_str(), 0777);
  }
}

std::string DefaultDriveC() {
  std::string base;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = std::string(home) + "/.local/share";
  } else {
    base = "/tmp";
  }
  return WithoutTrailingSlashes(base) + "/zav/drive_c";
}

std::string Reason(int error) { return std::strerror(error); }

// Why a host folder cannot take new files; empty when it can.
std::string HostFolderProblem(const std::string& folder) {
  struct stat st;
  if (stat(folder.c_str(), &st) != 0) return Reason(errno);
  if (!S_ISDIR(st.st_mode)) return Reason(ENOTDIR);
  if (access(folder.c_str(), W_OK | X_OK) != 0) return Reason(errno);
  return {};
}

// The drive variables, each checked: a variable that is set names the drive's folder or, when
// that folder cannot serve, leaves the drive without one (nothing exists there and nothing can
// be written), so that no program quietly works in another folder.
std::vector<Drive> BuildDrives() {
  std::vector<Drive> drives;
  const std::string prefix = "ZAV_DRIVE_";
  for (char** e = environ; e && *e; ++e) {
    const std::string entry = *e;
    if (entry.size() < prefix.size() + 2 || entry.compare(0, prefix.size(), prefix) != 0 ||
        entry[prefix.size() + 1] != '=') {
      continue;
    }
    const char letter = Text::UpperChar(entry[prefix.size()]);
    const std::string variable = entry.substr(0, prefix.size() + 1);
    const std::string value = entry.substr(prefix.size() + 2);
    if (letter < 'A' || letter > 'Z' || value.empty()) continue;
    if (value[0] != '/') {
      drives.push_back({letter, "", variable, "\"" + value + "\" is not an absolute path"});
      continue;
    }
    const std::string folder = WithoutTrailingSlashes(value);
    drives.push_back({letter, folder, variable, HostFolderProblem(folder)});
  }
  const auto named = [&](char letter) {
    for (const auto& drive : drives) {
      if (drive.letter == letter) return true;
    }
    return false;
  };
  if (!named('C')) {
    const std::string folder = DefaultDriveC();
    MakeFolders(folder);
    drives.push_back({'C', folder, "", HostFolderProblem(folder)});
  }
  if (!named('Z')) drives.push_back({'Z', "/", "", ""});
  return drives;
}

std::optional<std::string> DriveFolder(char letter) {
  const auto& drives = Paths::Drives();
  const auto it = drives.find(Text::UpperChar(letter));
  if (it == drives.end()) return std::nullopt;
  return it->second;
}

// A host path in Windows form: under a drive's folder it takes that letter, anything else
// becomes Z: and the path.
std::string WindowsForm(const std::string& hostPath) {
  const auto drive = Paths::DriveHolding(Paths::Drives(), hostPath, '/', false);
  std::string rest = hostPath.substr(drive.length);
  for (char& c : rest) {
    if (c == '/') c = '\\';
  }
  if (rest.empty()) rest.push_back('\\');
  return std::string(1, drive.letter ? drive.letter : 'Z') + ":" + rest;
}

std::string CurrentFolder() {
  std::vector<char> buffer(4096);
  if (!getcwd(buffer.data(), buffer.size())) return "/";
  return buffer.data();
}

// ---- Windows path to host path -----------------------------------------------------------

struct SplitPath {
  std::string root;  // host folder the components hang from
  std::vector<std::string> components;
};

std::optional<SplitPath> Split(const std::string& path) {
  using Kind = Paths::WindowsPath::Kind;
  if (Paths::HasNul(path)) return std::nullopt;
  Paths::WindowsPath parsed = Paths::Parse(path);
  SplitPath split;
  if (parsed.kind == Kind::Network) return std::nullopt;  // network names are not mapped
  if (parsed.kind == Kind::Relative) {
    split.root = CurrentFolder();
  } else {
    const char letter = parsed.kind == Kind::Drive ? parsed.drive : WindowsForm(CurrentFolder())[0];
    const auto folder = DriveFolder(letter);
    if (!folder) return std::nullopt;
    split.root = *folder;
  }
  split.components = std::move(parsed.names);
  return split;
}

// The entry of `folder` whose name equals `name` without regard to case.
std::optional<std::string> FindNoCase(const std::string& folder, const std::string& name) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return std::nullopt;
  std::optional<std::string> found;
  while (dirent* entry = readdir(dir)) {
    if (Text::EqualNoCase(entry->d_name, name)) {
      found = entry->d_name;
      break;
    }
  }
  closedir(dir);
  return found;
}

// The host path spelled exactly as given (no file-system access), or nullptr for a path that
// maps to no host folder. Every file operation starts here, and a program goes back and forth
// between a few paths (the spy's tick: the STATUS databank, the root databank, the interface
// file): the answers for the last few paths on a drive are kept (drive folders do not change
// while the process runs). The pointer is valid until the next call.
const std::string* ExactHost(const std::string& path) {
  auto& s = State();
  const bool onDrive = path.size() >= 2 && path[1] == ':';
  if (onDrive) {
    for (const auto& answer : s.kept) {
      if (!answer.path.empty() && answer.path == path) return &answer.exact;
    }
  }
  const auto split = Split(path);
  if (!split) return nullptr;
  std::string exact = Paths::JoinNames(split->root, split->components, '/');
  if (!onDrive) {
    s.offDrive = std::move(exact);
    return &s.offDrive;
  }
  auto& answer = s.kept[s.next];
  s.next = (s.next + 1) % s.kept.size();
  answer.path = path;
  answer.exact = std::move(exact);
  return &answer.exact;
}

// Each name matched without regard to case, folder by folder; names that match nothing keep
// the case given (so a new file is created with it).
std::optional<std::string> ResolveNoCase(const std::string& path) {
  const auto split = Split(path);
  if (!split) return std::nullopt;
  std::string current = split->root;
  struct stat st;
  for (const std::string& name : split->components) {
    const std::string candidate = Paths::JoinNames(current, {name}, '/');
    if (lstat(candidate.c_str(), &st) == 0) {
      current = candidate;
      continue;
    }
    const auto match = FindNoCase(current, name);
    current = Paths::JoinNames(current, {match ? *match : name}, '/');
  }
  return current;
}

bool MissingName() { return errno == ENOENT || errno == ENOTDIR; }

// The host path for a Windows path: the exact spelling when it exists (one lstat), otherwise
// the case-insensitive match.
std::optional<std::string> ToHost(const std::string& path) {
  const std::string* exact = ExactHost(path);
  if (!exact) return std::nullopt;
  struct stat st;
  if (lstat(exact->c_str(), &st) == 0 || !MissingName()) return *exact;
  return ResolveNoCase(path);
}

// stat() of the file a Windows path names: the exact name first, the folder scan on a miss,
// and a second stat only when the scan found a name stored in another case.
bool StatHost(const std::string& path, struct stat& st) {
  const std::string* exact = ExactHost(path);
  if (!exact) return false;
  // A network file system may answer ESTALE for a name another computer just replaced.
  for (int tries = 0; tries < 50; ++tries) {
    if (stat(exact->c_str(), &st) == 0) return true;
    if (errno != ESTALE) break;
    Host::Sleep(1);
  }
  if (!MissingName()) return false;
  const auto resolved = ResolveNoCase(path);
  return resolved && *resolved != *exact && stat(resolved->c_str(), &st) == 0;
}

bool IsNormalFile(const std::string& hostPath, struct stat& st) {
  return stat(hostPath.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Whether `hostPath` names the file `file` describes (and not one put in its place).
bool NamesFile(const std::string& hostPath, const struct stat& file) {
  struct stat named;
  return stat(hostPath.c_str(), &named) == 0 && named.st_dev == file.st_dev &&
         named.st_ino == file.st_ino;
}

// ---- Sharing -------------------------------------------------------------------------------
// Windows will not rename or delete a file that a program holds open for writing (writers do
// not share delete access), and the system relies on it whenever it moves a file to a swap
// copy: a writer that opened the file a moment earlier cannot have its entry land in the moved
// copy, which is deleted once the rest has been copied back. POSIX renames and deletes open
// files freely, so the layer keeps the rule with advisory locks: a file open for writing holds
// a shared lock, and a rename or a delete takes the exclusive lock without waiting and fails
// while a writer holds the file.

// Runs `change`, a rename or a delete of the file that `path` names at `host`, unless a writer
// holds the file. The exclusive lock is kept until the change is done, so no writer starts in
// between. The change goes by name, so the name must still stand for the file locked: another
// program may have moved it away and put a new file there, which a writer may hold.
template <typename Change>
bool UnlessWriterHolds(const std::string& host, const Host::AboutToMove& aboutToMove,
                       Change change) {
  const int fd = open(host.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  // A file system without locks leaves the change unguarded, as it was.
  const bool free = fd < 0 || flock(fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK;
  struct stat locked;
  bool done = false;
  if (free) {
    aboutToMove();
    if (fd < 0 || (fstat(fd, &locked) == 0 && NamesFile(host, locked))) done = change();
  }
  if (fd >= 0) close(fd);
  return done;
}

// rename() that never replaces a file, in one step: two programs moving files onto one name
// (two rebuilds making the same swap copy) cannot both succeed. File systems that cannot rename
// that way get a new link and the old name's removal, which fails on a taken name just as well.
bool RenameNoReplace(const std::string& source, const std::string& target) {
  if (renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
    return true;
  }
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return false;
  if (link(source.c_str(), target.c_str()) != 0) return false;
  if (unlink(source.c_str()) == 0) return true;
  unlink(target.c_str());
  return false;
}

// rename() over an existing file, without the cost that ext4 adds to it: a rename that
// replaces a file makes ext4 start writing the new file's blocks out at once (a guard for
// programs that skip fsync), which made a replace several times slower than the copy before
// it. The callers sync the new file themselves before it takes the old one's place (a rebuild,
// the removal of a top entry), so that flush would only come on top. Exchanging the two names
// and then deleting the old file under the temporary name is the same change for every reader,
// in one step, without that flush: the path names the old file or the new one at every
// moment. A kill between the two steps leaves the old file under the temporary name, as a kill
// before the rename leaves the new one. File systems that cannot
// exchange names, and a target that is gone, get the plain rename.
bool RenameOver(const std::string& source, const std::string& target) {
  if (renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0) {
    unlink(source.c_str());
    return true;
  }
  return rename(source.c_str(), target.c_str()) == 0;
}

// What a look at a normal file tells.
FileInfo InfoOf(const struct stat& st) {
  FileInfo info;
  info.exists = true;
  info.length = st.st_size;
  info.modified = st.st_mtime;
  info.readOnly = (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
  info.modifiedNs = static_cast<int32_t>(st.st_mtim.tv_nsec);
  info.remote = Host::NetworkDevice(st.st_dev);
  if (!info.remote || Host::DeviceKeepsIdentity(st.st_dev)) {
    info.identity = (static_cast<uint64_t>(st.st_dev) << 40) ^ static_cast<uint64_t>(st.st_ino);
  }
  return info;
}

}  // namespace

namespace Host {

// ---- Files -------------------------------------------------------------------------------

std::vector<Drive> ReadDrives() { return BuildDrives(); }

FileInfo Stat(const std::string& path) {
  struct stat st;
  if (!StatHost(path, st) || !S_ISREG(st.st_mode)) return {};
  return InfoOf(st);
}

bool PathTaken(const std::string& path) {
  const auto host = ToHost(path);
  struct stat st;
  return host && lstat(host->c_str(), &st) == 0;
}

bool ExactFileExists(const std::string& path) {
  const std::string* exact = ExactHost(path);
  struct stat st;
  return exact && IsNormalFile(*exact, st);
}

std::string StoredName(const std::string& path) {
  const auto host = ToHost(path);
  struct stat st;
  if (!host || !IsNormalFile(*host, st)) return {};
  return host->substr(host->rfind('/') + 1);
}

bool Rename(const std::string& from, const std::string& to, const AboutToMove& aboutToMove) {
  const auto source = ToHost(from);
  const auto target = ToHost(to);
  struct stat st;
  if (!source || !target || !IsNormalFile(*source, st)) return false;
  // Like Windows, never replace an existing file.
  return UnlessWriterHolds(*source, aboutToMove,
                           [&] { return RenameNoReplace(*source, *target); });
}

bool Replace(const std::string& from, const std::string& to, const AboutToMove& aboutToMove) {
  const auto source = ToHost(from);
  const auto target = ToHost(to);
  struct stat st;
  if (!source || !target || !IsNormalFile(*source, st)) return false;
  // rename() replaces the target in one step; a writer of the old file either finished before
  // (the program replacing it holds it with ReadHeld) or opens the new one afterwards.
  return UnlessWriterHolds(*source, aboutToMove,
                           [&] { return RenameOver(*source, *target); });
}

bool Delete(const std::string& path, const AboutToMove& aboutToMove) {
  const auto host = ToHost(path);
  struct stat st;
  if (!host || !IsNormalFile(*host, st)) return false;
  return UnlessWriterHolds(*host, aboutToMove, [&] { return unlink(host->c_str()) == 0; });
}

std::string HostPath(const std::string& path) { return ToHost(path).value_or(std::string()); }

FileSystemSeen FileSystemOf(const std::string& folder) {
  FileSystemSeen seen;
  const auto host = ToHost(folder);
  struct stat st;
  if (!host || stat(host->c_str(), &st) != 0) return seen;
  const auto mount = MountOfDevice(st.st_dev);
  if (!mount) return seen;
  seen.found = true;
  seen.kind = mount->type;
  seen.source = mount->source;
  seen.network = mount->network;
  seen.locks = !mount->network               ? "one computer"
               : mount->type == "fuse.sshfs" ? "locks stay on each computer (lock files serve)"
                                             : "locks may cross (lock files serve either way)";
  seen.problem = DeviceProblem(st.st_dev);
  return seen;
}

std::string WindowsPath(const std::string& hostPath) {
  if (!hostPath.empty() && hostPath[0] == '/') return WindowsForm(hostPath);
  return WindowsForm(CurrentFolder() + "/" + hostPath);
}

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

bool IsSessionDefault(const std::string& name) {
  return IsTempVariable(name) && !State().tempChosen && !std::getenv("TEMP") &&
         !std::getenv("TMP");
}

std::string GetEnv(const std::string& name) {
  if (IsSessionDefault(name)) return SessionTemp();
  const char* value = std::getenv(name.c_str());
  if (!value) return {};
  std::string text = value;
  if (!text.empty() && text[0] == '/') return WindowsForm(WithoutTrailingSlashes(text));
  return text;
}

void SetEnv(const std::string& name, const std::string& value) {
  if (IsTempVariable(name)) State().tempChosen = true;
  if (value.empty()) {
    unsetenv(name.c_str());
  } else {
    setenv(name.c_str(), value.c_str(), 1);
  }
}

// ---- Drives and what stands in the way -------------------------------------------------------

std::string UseDriveFolder(char letter, const std::string& hostFolder) {
  if (hostFolder.empty()) return "no folder given";
  const std::string folder = WithoutTrailingSlashes(
      hostFolder[0] == '/' ? hostFolder : CurrentFolder() + "/" + hostFolder);
  MakeFolders(folder);
  if (std::string problem = HostFolderProblem(folder); !problem.empty()) return problem;
  setenv(("ZAV_DRIVE_" + std::string(1, Text::UpperChar(letter))).c_str(), folder.c_str(), 1);
  return {};
}

bool MakeFolder(const std::string& folder) {
  const auto host = ToHost(folder);
  if (!host) return false;
  MakeFolders(*host);
  struct stat st;
  return stat(host->c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  const auto host = ToHost(folder);
  DIR* dir = host ? opendir(host->c_str()) : nullptr;
  if (!dir) return names;
  while (dirent* entry = readdir(dir)) {
    struct stat st;
    if (IsNormalFile(*host + "/" + entry->d_name, st)) names.push_back(entry->d_name);
  }
  closedir(dir);
  return names;
}

std::string FolderProblem(const std::string& folder) {
  const auto host = ToHost(folder);
  if (!host) return "no such drive";
  return HostFolderProblem(*host);
}

std::string AccessProblem(const std::string& path, Access access) {
  const auto host = ToHost(path);
  if (!host) return "no such drive";
  struct stat st;
  if (stat(host->c_str(), &st) != 0) {
    if (access == Access::Read || !MissingName()) return Reason(errno);
    const size_t slash = host->rfind('/');
    const std::string folder = slash == 0 ? "/" : host->substr(0, slash);
    const std::string problem = HostFolderProblem(folder);
    struct stat at;
    if (!problem.empty() || stat(folder.c_str(), &at) != 0) return problem;
    return DeviceProblem(at.st_dev);
  }
  if (S_ISDIR(st.st_mode)) return Reason(EISDIR);
  if (!S_ISREG(st.st_mode)) return "not a normal file";
  const int fd = open(host->c_str(), (access == Access::Read ? O_RDONLY : O_WRONLY | O_APPEND) |
                                         O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return Reason(errno);
  close(fd);
  return access == Access::Read ? std::string() : DeviceProblem(st.st_dev);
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

bool StartProgram(const std::string& commandLine, int32_t /*windowStyle*/) {
  const pid_t pid = Spawn(commandLine);
  if (pid == 0) return false;
  // Detached: nobody waits for the program, but its exit status is collected.
  std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
  return true;
}

bool MarkHidden(const std::string& /*path*/, bool /*asSystemFile*/) { return false; }

intptr_t StartWaitableProgram(const std::string& commandLine) { return Spawn(commandLine); }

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

std::string GeneralDateTime(int64_t secondsSinceEpoch) {
  const time_t t = static_cast<time_t>(secondsSinceEpoch);
  struct tm tm;
  if (!localtime_r(&t, &tm)) return {};
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", tm.tm_year + 1900,
                tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
  return buffer;
}

std::string ExecutablePath() {
  std::vector<char> buffer(4096);
  const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (n <= 0) return {};
  return WindowsForm(std::string(buffer.data(), static_cast<size_t>(n)));
}

// ---- Clock -------------------------------------------------------------------------------

LocalTime Now() {
  const time_t t = time(nullptr);
  struct tm tm {};
  localtime_r(&t, &tm);
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

double SecondsSinceMidnight() {
  struct timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  struct tm tm {};
  localtime_r(&ts.tv_sec, &tm);
  return tm.tm_hour * 3600.0 + tm.tm_min * 60.0 + tm.tm_sec + ts.tv_nsec / 1e9;
}

// Local file systems stamp files from the kernel's coarse clock: once it has moved past a
// file's stamp, any later change gets a later one.
int64_t FileClockNow() {
  struct timespec ts;
  clock_gettime(CLOCK_REALTIME_COARSE, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}
const int64_t kLocalStampMargin = 0;

const bool kTerminalSpeaksUtf8 = true;

void Sleep(int milliseconds) {
  struct timespec ts {
    milliseconds / 1000, (milliseconds % 1000) * 1000000L
  };
  nanosleep(&ts, nullptr);
}

// ---- Raw files -----------------------------------------------------------------------------

namespace {

// open() that refuses anything but a normal file. O_NONBLOCK keeps a pipe from blocking the
// open; it means nothing for normal files.
// `st` receives what the file opened is.
// A network file system answers ESTALE when another computer replaced the file between this
// computer's look at the name and the open: the name is looked up again, a few times.
int OpenNormal(const std::string& host, int flags, struct stat& st) {
  constexpr int kStaleTries = 50;
  int fd = -1;
  for (int tries = 0; tries < kStaleTries; ++tries) {
    fd = open(host.c_str(), flags | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd >= 0 || errno != ESTALE) break;
    Sleep(1);
  }
  if (fd < 0) return -1;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    errno = EISDIR;
    return -1;
  }
  if (flags & O_CREAT) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

// The exact name first; only when it is missing is the name looked for without regard to
// case, and a file is created under the name found or given (a name found in no other case is
// opened again only to create it). `host` receives the name opened and `opened` what the file
// is.
int OpenName(const std::string& path, int flags, bool creates, std::string& host,
             struct stat& opened) {
  const std::string* exact = ExactHost(path);
  if (!exact) return -1;
  host = *exact;
  int fd = OpenNormal(host, flags, opened);
  if (fd < 0 && MissingName()) {
    const auto resolved = ResolveNoCase(path);
    if (!resolved || (!creates && *resolved == host)) return -1;
    host = *resolved;
    fd = OpenNormal(host, flags | (creates ? O_CREAT : 0), opened);
  }
  return fd;
}

// Takes the shared lock of a file just opened for writing (see "Sharing"). A rename or a
// delete may have moved the file away between the open and the lock: then the handle no longer
// names the file at the path, and the caller opens the path again.
bool HoldForWriting(int fd, const std::string& host, const struct stat& opened) {
  int rc;
  do {
    rc = flock(fd, LOCK_SH);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) return true;  // no locks on this file system
  return NamesFile(host, opened);
}

// Takes the exclusive lock of a file opened with ReadHeld, without waiting: writers hold the
// shared lock, so this fails while one does, and writers that come later wait for it. False
// also when the file was moved away between the open and the lock.
bool HoldAgainstWriters(int fd, const std::string& host, const struct stat& opened) {
  if (flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) return false;
  return NamesFile(host, opened);
}

// A hold is a reading handle with the exclusive lock, which no writer (shared lock) and no
// rename or delete (exclusive lock, not waited for) gets past. A writer holds its lock only
// while it writes, so the hold waits for one for a while, taking the lock without waiting at
// every try: a blocking wait could be overtaken by writer after writer. The lock is the
// process's own and ends with it, so a killed holder holds nothing.
int OpenHold(const std::string& path, struct stat& opened) {
  constexpr int kTries = 2000;  // about two seconds
  for (int attempt = 0; attempt < kTries; ++attempt) {
    std::string host;
    const int fd = OpenName(path, O_RDONLY, false, host, opened);
    if (fd < 0) return -1;
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
      if (NamesFile(host, opened)) return fd;  // otherwise moved away meanwhile: open again
    } else if (errno != EWOULDBLOCK) {
      return fd;  // a file system without locks: the hold is only a read, as it was
    }
    close(fd);
    Sleep(1);
  }
  return -1;
}

// Opens the file in `mode` (see Open), with `opened` what the file opened is.
int OpenMode(const std::string& path, File::Mode mode, int flags, bool creates,
             struct stat& opened) {
  std::string host;
  if (mode == File::Mode::Read) return OpenName(path, flags, creates, host, opened);
  if (mode == File::Mode::ReadHeld) {
    const int fd = OpenName(path, flags, creates, host, opened);
    if (fd < 0 || HoldAgainstWriters(fd, host, opened)) return fd;
    close(fd);
    return -1;
  }
  if (mode == File::Mode::Hold) return OpenHold(path, opened);
  // Each retry follows one rename of the file by another program (a removal of an interface
  // file's top entry, a rebuild): the writer opens the new file and waits for its turn again.
  // Programs that remove entry after entry from a busy file can take the turn from a writer
  // many times in a row, so the retries are bounded by time, not by their number: a writer
  // that gave up after a fixed number of them lost its entry under a steady stream of removals.
  const auto start = std::chrono::steady_clock::now();
  for (;;) {
    const int fd = OpenName(path, flags, creates, host, opened);
    if (fd < 0 || HoldForWriting(fd, host, opened)) return fd;
    close(fd);
    if (std::chrono::steady_clock::now() - start > kWriterPatience) return -1;
  }
}

}  // namespace

bool ReplaceHeld(intptr_t handle, const std::string& path, const std::string& newFile) {
  const auto host = ToHost(path);
  const auto source = ToHost(newFile);
  struct stat held;
  if (!host || !source || fstat(static_cast<int>(handle), &held) != 0 || !NamesFile(*host, held)) {
    return false;
  }
  return RenameOver(*source, *host);
}

// ---- Lock files ----------------------------------------------------------------------------

namespace {

// Writes `text` to a new file `made` of this process and links it to `target`: the link
// fails when anything stands there, so the lock appears with its text or not at all. A file
// system without links makes the lock directly and writes the text after (-2: no links here).
int LinkedLock(const std::string& target, std::string_view text) {
  const std::string made = target + "." + std::to_string(getpid()) + ".lock";
  const auto make = [&] { return open(made.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666); };
  int fd = make();
  if (fd < 0 && errno == EEXIST && unlink(made.c_str()) == 0) fd = make();  // a dead namesake's
  if (fd < 0) return -1;
  const bool written = Write(fd, text);
  const int linked = written ? link(made.c_str(), target.c_str()) : -1;
  const int error = errno;
  unlink(made.c_str());
  if (linked == 0) return fd;
  close(fd);
  const bool noLinks = written && (error == EPERM || error == ENOTSUP || error == ENOSYS ||
                                   error == EOPNOTSUPP || error == EXDEV);
  return noLinks ? -2 : -1;
}

}  // namespace

intptr_t CreateLock(const std::string& path, std::string_view text, FileInfo& seen) {
  const std::string* exact = ExactHost(path);
  if (!exact) return -1;
  const std::string target = *exact;
  int fd = LinkedLock(target, text);
  if (fd == -2) {
    struct stat ignored;
    fd = OpenNormal(target, O_WRONLY | O_CREAT | O_EXCL, ignored);
    if (fd >= 0 && !Write(fd, text)) {
      close(fd);
      unlink(target.c_str());
      fd = -1;
    }
  }
  struct stat st;
  if (fd < 0 || fstat(fd, &st) != 0) return -1;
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
  if (name == std::string::npos) return {};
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

std::string ProcessOwner() {
  const std::string self = std::to_string(getpid());
  const std::string start = StartOf(self);
  return "posix " + Computer() + " " + Boot() + " " + self + " " + (start.empty() ? "-" : start);
}

LockOwner OwnerState(const std::string& owner) {
  std::istringstream fields(owner);
  std::string kind, computer, boot, process, start;
  if (!(fields >> kind >> computer >> boot >> process >> start)) return LockOwner::Unknown;
  if (kind != "posix" || computer != Computer() || boot != Boot() || boot == "-" ||
      process.find_first_not_of("0123456789") != std::string::npos) {
    return LockOwner::Unknown;
  }
  const std::string now = StartOf(process);
  if (now.empty()) return kill(std::stoi(process), 0) == 0 || errno == EPERM ? LockOwner::Unknown : LockOwner::Dead;
  return now == start ? LockOwner::Alive : LockOwner::Dead;
}

intptr_t Open(const std::string& path, File::Mode mode, FileInfo& seen) {
  int flags = 0;
  bool creates = false;
  switch (mode) {
    case File::Mode::Read:
      flags = O_RDONLY;
      break;
    case File::Mode::Append:
      flags = O_WRONLY | O_APPEND;
      creates = true;
      break;
    case File::Mode::CreateNew:
      flags = O_WRONLY | O_TRUNC;
      creates = true;
      break;
    case File::Mode::ReadWrite:
      flags = O_RDWR;
      break;
    case File::Mode::CreateExclusive:
      flags = O_WRONLY | O_CREAT | O_EXCL;
      creates = true;
      break;
    case File::Mode::ReadHeld:
      flags = O_RDONLY;
      break;
    case File::Mode::Hold:
      break;
  }
  struct stat opened;
  const int fd = OpenMode(path, mode, flags, creates, opened);
  if (fd < 0) return -1;
  // A network folder whose client hides other computers' changes is not written: a write
  // there could go over what another computer wrote (AccessProblem names the cause).
  const bool writes = mode != File::Mode::Read && mode != File::Mode::Hold;
  if (writes && NetworkDevice(opened.st_dev) && !DeviceProblem(opened.st_dev).empty()) {
    close(fd);
    errno = EROFS;
    return -1;
  }
  seen = InfoOf(opened);
  return fd;
}

void Close(intptr_t handle) { close(static_cast<int>(handle)); }

int64_t Read(intptr_t handle, char* buffer, int64_t size) {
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
    locked_ = fstat(fd, &st) == 0 && !NetworkDevice(st.st_dev) && Lock(F_WRLCK);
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

}  // namespace

bool Write(intptr_t handle, std::string_view bytes) {
  const int fd = static_cast<int>(handle);
  const int flags = fcntl(fd, F_GETFL);
  if (flags < 0 || !(flags & O_APPEND)) return WriteAll(fd, bytes);
  AppendTurn turn(fd);
  return WriteAll(fd, bytes);
}

// An append goes through a handle opened for appending: a network file system's server learns
// of O_APPEND only at the open, and a flag set on an open handle stays with this computer's
// kernel, which writes at the length it saw last, over another computer's line. The handle
// that searched is opened once more by its descriptor, so the append lands in the very file
// searched even when it has been renamed meanwhile. Sequential reading then goes on at the end.
bool WriteAtEnd(intptr_t handle, std::string_view bytes) {
  const int fd = OpenAgain(handle, O_WRONLY | O_APPEND);
  if (fd < 0) return false;
  bool written;
  {
    AppendTurn turn(fd);
    written = WriteAll(fd, bytes);
  }
  close(fd);
  lseek(static_cast<int>(handle), 0, SEEK_END);
  return written;
}

intptr_t Pin(intptr_t handle) { return OpenAgain(handle, O_RDONLY); }

int64_t LengthOf(intptr_t handle) {
  struct stat st;
  return fstat(static_cast<int>(handle), &st) == 0 ? static_cast<int64_t>(st.st_size) : -1;
}

// sshfs numbers its files by name on each computer: a file that another computer put in place
// keeps the number here, so numbers tell nothing there.
int StillAt(intptr_t handle, const std::string& path) {
  struct stat held;
  if (fstat(static_cast<int>(handle), &held) != 0) return 1;
  if (!DeviceKeepsIdentity(held.st_dev)) return 2;
  const std::string* exact = ExactHost(path);
  return exact && NamesFile(*exact, held) ? 0 : 1;
}

// fdatasync carries the length with the data, which is all a reader needs; the file's times
// may lag. File systems that keep nothing to sync (or cannot, as some network clients) say
// so, and going on loses nothing that a sync would have kept.
bool Sync(intptr_t handle) {
  int rc;
  do {
    rc = fdatasync(static_cast<int>(handle));
  } while (rc != 0 && errno == EINTR);
  return rc == 0 || errno == EINVAL || errno == ENOTSUP || errno == ENOSYS || errno == EROFS;
}

void SyncFolderOf(const std::string& path) {
  const auto host = ToHost(path);
  if (!host) return;
  const size_t slash = host->rfind('/');
  const std::string folder = slash == 0 ? "/" : host->substr(0, slash);
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

int64_t ReadAt(intptr_t handle, int64_t position, char* buffer, int64_t size) {
  ssize_t n;
  do {
    n = pread(static_cast<int>(handle), buffer, static_cast<size_t>(size), position);
  } while (n < 0 && errno == EINTR);
  return n < 0 ? -1 : n;
}

bool WriteAt(intptr_t handle, int64_t position, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = pwrite(static_cast<int>(handle), bytes.data() + done, bytes.size() - done,
                             position + static_cast<int64_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace Host

}  // namespace Platform
