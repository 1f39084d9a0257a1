// Windows paths on a POSIX host, as Wine presents them: drive letters map to host folders, "\"
// and "/" both separate, names match without regard to case (exact name first, a folder scan
// only on a miss); and PosixHost's drives and looks at files and folders by those paths.

#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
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
#include "common/platform_paths.h"
#include "common/platform_posix.h"
#include "zav/text.h"

extern char** environ;

namespace Platform {

namespace {

// The host spelling of the last few paths on a drive (see ExactHost), and of the last one off
// a drive.
struct PathState {
  struct Answer {
    std::string path, exact;
  };
  std::array<Answer, 4> kept;
  size_t next = 0;
  std::string offDrive;
};

PathState& State() {
  static PathState state;
  return state;
}

}  // namespace

namespace Posix {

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

// Drive C:'s folder in the user's own data folder; empty when the environment names no home.
// There is no fallback: a default in a folder that every user can write (/tmp) would let any
// of them make it first and choose what the user's programs read, write and start.
std::string DefaultDriveC() {
  std::string base;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home && *home == '/') {
    base = std::string(home) + "/.local/share";
  } else {
    return {};
  }
  return WithoutTrailingSlashes(base) + "/zav/drive_c";
}

constexpr char kNoHomeForDriveC[] =
    "set ZAV_DRIVE_C or HOME (neither HOME nor XDG_DATA_HOME names an absolute folder)";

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
    if (folder.empty()) {
      drives.push_back({'C', "", "", kNoHomeForDriveC});
    } else {
      MakeFolders(folder);
      drives.push_back({'C', folder, "", HostFolderProblem(folder)});
    }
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
  const At at = InCall(*exact);
  if (fstatat(at.dir, at.name, &st, AT_SYMLINK_NOFOLLOW) == 0 || !MissingName()) return *exact;
  return ResolveNoCase(path);
}

// A look at the name itself (lstat, as cheap as stat), and only for a symbolic link a second
// look at what it points to; `link` tells which it was.
bool LookAt(const std::string& host, struct stat& st, bool& link) {
  const At at = InCall(host);
  if (fstatat(at.dir, at.name, &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
  link = S_ISLNK(st.st_mode);
  return !link || fstatat(at.dir, at.name, &st, 0) == 0;
}

// The look at the file a Windows path names: the exact name first, the folder scan on a miss,
// and a second look only when the scan found a name stored in another case.
bool StatHost(const std::string& path, struct stat& st, bool& link) {
  const std::string* exact = ExactHost(path);
  if (!exact) return false;
  // A network file system may answer ESTALE for a name another computer just replaced.
  for (int tries = 0; tries < 50; ++tries) {
    if (LookAt(*exact, st, link)) return true;
    if (errno != ESTALE) break;
    ForgetCallFolders();  // the folder itself may be what went stale
    Pause(1);
  }
  if (!MissingName()) return false;
  const auto resolved = ResolveNoCase(path);
  return resolved && *resolved != *exact && LookAt(*resolved, st, link);
}

bool IsNormalFile(const std::string& hostPath, struct stat& st) {
  const At at = InCall(hostPath);
  return fstatat(at.dir, at.name, &st, 0) == 0 && S_ISREG(st.st_mode);
}

bool IsNormalFileItself(const std::string& hostPath, struct stat& st) {
  const At at = InCall(hostPath);
  return fstatat(at.dir, at.name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode);
}

// Whether `hostPath` names the file `file` describes (and not one put in its place, nor a link
// to it).
bool NamesFile(const std::string& hostPath, const struct stat& file) {
  struct stat named;
  return NamesFile(hostPath, file, named);
}

bool NamesFile(const std::string& hostPath, const struct stat& file, struct stat& named) {
  const At at = InCall(hostPath);
  return fstatat(at.dir, at.name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
         named.st_dev == file.st_dev && named.st_ino == file.st_ino;
}

bool IdentityOf(int fd, struct stat& st) {
#ifdef STATX_INO
  struct statx known;
  if (statx(fd, "", AT_EMPTY_PATH | AT_STATX_DONT_SYNC, STATX_INO, &known) == 0) {
    st.st_dev = makedev(known.stx_dev_major, known.stx_dev_minor);
    st.st_ino = known.stx_ino;
    return true;
  }
#endif
  return fstat(fd, &st) == 0;
}

bool KnownAttributes(int fd, struct stat& st) {
#ifdef STATX_BASIC_STATS
  struct statx known;
  if (statx(fd, "", AT_EMPTY_PATH | AT_STATX_DONT_SYNC, STATX_BASIC_STATS, &known) == 0 &&
      (known.stx_mask & STATX_BASIC_STATS) == STATX_BASIC_STATS) {
    st = {};
    st.st_dev = makedev(known.stx_dev_major, known.stx_dev_minor);
    st.st_ino = known.stx_ino;
    st.st_mode = known.stx_mode;
    st.st_nlink = known.stx_nlink;
    st.st_uid = known.stx_uid;
    st.st_gid = known.stx_gid;
    st.st_size = static_cast<off_t>(known.stx_size);
    st.st_mtim.tv_sec = known.stx_mtime.tv_sec;
    st.st_mtim.tv_nsec = known.stx_mtime.tv_nsec;
    st.st_ctim.tv_sec = known.stx_ctime.tv_sec;
    st.st_ctim.tv_nsec = known.stx_ctime.tv_nsec;
    st.st_atim.tv_sec = known.stx_atime.tv_sec;
    st.st_atim.tv_nsec = known.stx_atime.tv_nsec;
    return true;
  }
#endif
  return fstat(fd, &st) == 0;
}

FolderHandle::FolderHandle(const std::string& hostPath) : fd_(AT_FDCWD) {
  const size_t slash = hostPath.rfind('/');
  if (slash == std::string::npos || slash == 0) return;
  folder_ = hostPath.substr(0, slash);
  // The call's own handle of the folder, where one stands; else one for this method alone.
  const int held = CallFolder(folder_);
  owned_ = held < 0;
  const int fd = owned_ ? open(folder_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC) : held;
  if (fd >= 0) fd_ = fd;
}

FolderHandle::~FolderHandle() {
  if (owned_ && fd_ != AT_FDCWD) close(fd_);
}

std::string FolderHandle::NameOf(const std::string& hostPath) const {
  if (fd_ == AT_FDCWD || hostPath.size() <= folder_.size() + 1 ||
      hostPath.compare(0, folder_.size(), folder_) != 0 || hostPath[folder_.size()] != '/') {
    return hostPath;
  }
  std::string name = hostPath.substr(folder_.size() + 1);
  return name.find('/') == std::string::npos ? name : hostPath;
}

bool FolderHandle::Holds(const std::string& name, const struct stat& held) const {
  struct stat named;
  return fstatat(fd_, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
         named.st_dev == held.st_dev && named.st_ino == held.st_ino;
}

// What a look at a normal file tells.
FileInfo InfoOf(const struct stat& st) {
  FileInfo info;
  info.exists = true;
  info.length = st.st_size;
  info.modified = st.st_mtime;
  info.readOnly = (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
  info.modifiedNs = static_cast<int32_t>(st.st_mtim.tv_nsec);
  info.remote = NetworkDevice(st.st_dev);
  if (!info.remote || DeviceKeepsIdentity(st.st_dev)) {
    info.identity = (static_cast<uint64_t>(st.st_dev) << 40) ^ static_cast<uint64_t>(st.st_ino);
  }
  return info;
}

}  // namespace Posix

using namespace Posix;

// ---- Files -------------------------------------------------------------------------------

std::vector<Drive> PosixHost::ReadDrives() { return BuildDrives(); }

FileInfo PosixHost::Stat(const std::string& path) {
  struct stat st;
  bool link = false;
  if (!StatHost(path, st, link) || !S_ISREG(st.st_mode)) return {};
  FileInfo info = InfoOf(st);
  info.link = link;
  return info;
}

bool PosixHost::PathTaken(const std::string& path) {
  const auto host = ToHost(path);
  if (!host) return false;
  struct stat st;
  const At at = InCall(*host);
  return fstatat(at.dir, at.name, &st, AT_SYMLINK_NOFOLLOW) == 0;
}

bool PosixHost::ExactFileExists(const std::string& path) {
  const std::string* exact = ExactHost(path);
  struct stat st;
  return exact && IsNormalFile(*exact, st);
}

// A normal file under the exact name needs one look (a network folder walks the path for each);
// a link there, or a name stored in another case, the looks of ToHost and IsNormalFile.
std::string PosixHost::StoredName(const std::string& path) {
  const std::string* exact = ExactHost(path);
  if (!exact) return {};
  struct stat st;
  if (IsNormalFileItself(*exact, st)) return exact->substr(exact->rfind('/') + 1);
  const auto host = ToHost(path);
  if (!host || !IsNormalFile(*host, st)) return {};
  return host->substr(host->rfind('/') + 1);
}

std::string PosixHost::HostPath(const std::string& path) {
  return ToHost(path).value_or(std::string());
}

FileSystemSeen PosixHost::FileSystemOf(const std::string& folder) {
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

std::string PosixHost::WindowsPath(const std::string& hostPath) {
  if (!hostPath.empty() && hostPath[0] == '/') return WindowsForm(hostPath);
  return WindowsForm(CurrentFolder() + "/" + hostPath);
}

// ---- Drives and what stands in the way -------------------------------------------------------

std::string PosixHost::UseDriveFolder(char letter, const std::string& hostFolder) {
  if (hostFolder.empty()) return "no folder given";
  const std::string folder = WithoutTrailingSlashes(
      hostFolder[0] == '/' ? hostFolder : CurrentFolder() + "/" + hostFolder);
  MakeFolders(folder);
  if (std::string problem = HostFolderProblem(folder); !problem.empty()) return problem;
  setenv(("ZAV_DRIVE_" + std::string(1, Text::UpperChar(letter))).c_str(), folder.c_str(), 1);
  return {};
}

bool PosixHost::MakeFolder(const std::string& folder) {
  const auto host = ToHost(folder);
  if (!host) return false;
  MakeFolders(*host);
  struct stat st;
  return stat(host->c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

namespace {

// A folder opened for its listing; from the call's handle of it where one is held, which
// spares the walk of its path.
DIR* OpenFolder(const std::string& host) {
  const int held = CallFolder(host);
  if (held < 0) return opendir(host.c_str());
  const int fd = openat(held, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* dir = fd >= 0 ? fdopendir(fd) : nullptr;
  if (!dir && fd >= 0) close(fd);
  return dir;
}

}  // namespace

std::vector<std::string> PosixHost::FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  // The exact name first, without a look before: only a folder missing under it is looked for
  // in another case.
  const std::string* exact = ExactHost(folder);
  if (!exact) return names;
  std::optional<std::string> host = *exact;
  DIR* dir = OpenFolder(*host);
  if (!dir && MissingName()) {
    host = ResolveNoCase(folder);
    dir = host && *host != *exact ? opendir(host->c_str()) : nullptr;
  }
  if (!dir) return names;
  // The listing's own kind of each name where it gives one: a look at each file costs a
  // round trip on a network folder. Links and names of unknown kind are looked at.
  while (dirent* entry = readdir(dir)) {
    struct stat st;
    const bool normal = entry->d_type == DT_REG ||
                        ((entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) &&
                         IsNormalFile(*host + "/" + entry->d_name, st));
    if (normal) names.push_back(entry->d_name);
  }
  closedir(dir);
  return names;
}

std::string PosixHost::FolderProblem(const std::string& folder) {
  const auto host = ToHost(folder);
  if (!host) return "no such drive";
  return HostFolderProblem(*host);
}

std::string PosixHost::AccessProblem(const std::string& path, Access access) {
  const auto host = ToHost(path);
  if (!host) return "no such drive";
  struct stat st;
  if (access == Access::Write && lstat(host->c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    return kLinkRefused;
  }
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
  const int fd =
      open(host->c_str(), (access == Access::Read ? O_RDONLY : O_WRONLY | O_APPEND | O_NOFOLLOW) |
                              O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return Reason(errno);
  close(fd);
  return access == Access::Read ? std::string() : DeviceProblem(st.st_dev);
}

Exposure PosixHost::ExposureOf(const std::string& path) {
  Exposure seen;
  const auto host = ToHost(path);
  struct stat st;
  if (!host || lstat(host->c_str(), &st) != 0) return seen;
  seen.found = true;
  seen.link = S_ISLNK(st.st_mode);
  if (seen.link && stat(host->c_str(), &st) != 0) return seen;
  seen.everyoneWrites = (st.st_mode & S_IWOTH) != 0;
  seen.ownersKeepNames = S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX) != 0;
  return seen;
}

}  // namespace Platform
