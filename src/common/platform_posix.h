#pragma once

// PosixHost, this computer's host on POSIX (the contracts stand in platform_host.h), each
// method in the host file of its job (platform_posix.cpp, platform_posix_paths.cpp,
// platform_posix_sharing.cpp); and what those files share: the mapping of Windows paths to host
// paths, the mounted file systems (platform_posix_mounts.cpp) and the one open of a normal
// file. Only platform_host.cpp names PosixHost, and only the POSIX host files use the rest.

#include <sys/stat.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/platform.h"
#include "common/platform_host.h"

namespace Platform {

// This computer's host on a POSIX system.
class PosixHost final : public Host {
 public:
  LocalTime Now() override;
  double SecondsSinceMidnight() override;
  int64_t SecondsSinceEpoch() override;
  std::optional<LocalTime> LocalTimeAt(int64_t secondsSinceEpoch) override;
  std::string GeneralDateTime(int64_t secondsSinceEpoch) override;
  double MonotonicSeconds() override;
  std::string ExecutablePath() override;
  void Sleep(int milliseconds) override;
  int64_t FileClockNow() override;
  int64_t LocalStampMargin() override;
  std::vector<Drive> ReadDrives() override;
  std::string UseDriveFolder(char letter, const std::string& hostFolder) override;
  FileSystemSeen FileSystemOf(const std::string& folder) override;
  FileInfo Stat(const std::string& path) override;
  bool PathTaken(const std::string& path) override;
  bool ExactFileExists(const std::string& path) override;
  std::string StoredName(const std::string& path) override;
  std::string HostPath(const std::string& path) override;
  std::string WindowsPath(const std::string& hostPath) override;
  bool MakeFolder(const std::string& folder) override;
  std::vector<std::string> FilesIn(const std::string& folder) override;
  std::string FolderProblem(const std::string& folder) override;
  std::string AccessProblem(const std::string& path, Access access) override;
  Exposure ExposureOf(const std::string& path) override;
  bool Rename(const std::string& from, const std::string& to,
              const AboutToMove& aboutToMove) override;
  bool Replace(const std::string& from, const std::string& to,
               const AboutToMove& aboutToMove) override;
  bool Delete(const std::string& path, const AboutToMove& aboutToMove) override;
  intptr_t CreateLock(const std::string& path, std::string_view text, FileInfo& seen) override;
  Answer DeleteLock(intptr_t handle, const std::string& path) override;
  std::string ProcessOwner() override;
  LockOwner OwnerState(const std::string& owner) override;
  intptr_t Open(const std::string& path, File::Mode mode, FileInfo& seen) override;
  void Close(intptr_t handle) override;
  int64_t Read(intptr_t handle, char* buffer, int64_t size) override;
  bool Write(intptr_t handle, std::string_view bytes) override;
  int64_t ReadAt(intptr_t handle, int64_t position, char* buffer, int64_t size) override;
  bool WriteAt(intptr_t handle, int64_t position, std::string_view bytes) override;
  bool WriteAtEnd(intptr_t handle, std::string_view bytes) override;
  int64_t LengthOf(intptr_t handle) override;
  intptr_t Pin(intptr_t handle) override;
  bool Sync(intptr_t handle) override;
  void SyncFolderOf(const std::string& path) override;
  Answer StillAt(intptr_t handle, const std::string& path, FileInfo& named) override;
  bool ReplaceHeld(intptr_t handle, const std::string& path, const std::string& newFile) override;
  bool TakeAccess(intptr_t handle, intptr_t model) override;
  bool TerminalSpeaksUtf8() override;
  void Print(bool toErrors, const std::string& text) override;
  std::vector<std::string> ProgramArguments(int argc, char** argv) override;
  bool OutputIsTerminal() override;
  std::string ReadStandardInput() override;
  std::string GetEnv(const std::string& name) override;
  void SetEnv(const std::string& name, const std::string& value) override;
  bool IsSessionDefault(const std::string& name) override;
  bool StartProgram(const std::string& commandLine, int32_t windowStyle) override;
};

}  // namespace Platform

namespace Platform::Posix {

std::string WithoutTrailingSlashes(std::string folder);
// Makes a host folder and the folders above it.
void MakeFolders(const std::string& folder);
// An error number in the host's words.
std::string Reason(int error);
// Why a host folder cannot take new files; empty when it can.
std::string HostFolderProblem(const std::string& folder);
// A host path in Windows form.
std::string WindowsForm(const std::string& hostPath);
std::string CurrentFolder();
// The host path spelt exactly as given, without a look at the disk; nullptr for a path on no
// drive. Valid until the next call.
const std::string* ExactHost(const std::string& path);
// Each name matched without regard to case, folder by folder; names that match nothing keep
// the case given.
std::optional<std::string> ResolveNoCase(const std::string& path);
// Whether the last call failed because the name is missing.
bool MissingName();
// The host path of a Windows path: the exact spelling when it exists, otherwise the name
// matched without regard to case.
std::optional<std::string> ToHost(const std::string& path);
// Whether a normal file stands at the host path, through a symbolic link or not (stat).
bool IsNormalFile(const std::string& hostPath, struct stat& st);
// The same for the name itself (lstat): a symbolic link there is no normal file.
bool IsNormalFileItself(const std::string& hostPath, struct stat& st);
// Whether `hostPath` names the file `file` describes (and not one put in its place).
bool NamesFile(const std::string& hostPath, const struct stat& file);
// The device and number of the file an open handle has (st_dev, st_ino; the rest of `st` is
// left as the kernel last knew it). These never change while the handle is open, so a network
// client answers from what it holds instead of asking its server again.
bool IdentityOf(int fd, struct stat& st);
// Everything the kernel last knew of the file an open handle has, without asking a network
// client's server again: right after an open, that is what the open's look at the name found
// (a network client looks the name up afresh at every open), so another round trip would only
// repeat it. Falls back to fstat where the kernel cannot answer so.
bool KnownAttributes(int fd, struct stat& st);
// NamesFile, with `named` what the look at the name found.
bool NamesFile(const std::string& hostPath, const struct stat& file, struct stat& named);
// What a look at a normal file tells.
FileInfo InfoOf(const struct stat& st);

// A host path as the *at calls take it: a folder's handle and the name in it, or AT_FDCWD and
// the whole path. `name` points into the path given, which must outlive it.
struct At {
  int dir;
  const char* name;
};
// `hostPath` named from its folder's handle while a library call stands (Platform::OneCall),
// the folder looked up at the call's first use of it; the whole path otherwise.
At InCall(const std::string& hostPath);
// The handle of the host folder `folder` held for the call that stands; -1 outside a call or
// where the folder cannot be held. Owned by the call: never closed by the caller.
int CallFolder(const std::string& folder);

// The folder of a host path held open for the names in it, for a host method that calls
// several of them by name: a network folder walks the whole path again at every call by name,
// one round trip a folder, while a call relative to the folder's handle looks up the last name
// alone. Held for one method only, so that a folder renamed or replaced is seen by the next as
// a path sees it. Where the folder cannot be opened so, names stand as whole paths.
class FolderHandle {
 public:
  explicit FolderHandle(const std::string& hostPath);
  ~FolderHandle();
  FolderHandle(const FolderHandle&) = delete;
  FolderHandle& operator=(const FolderHandle&) = delete;
  // The handle for the *at calls (AT_FDCWD where the folder did not open).
  int Fd() const { return fd_; }
  // `hostPath` as those calls take it: its last name when it lies in this folder, otherwise the
  // whole path (which they take as it stands).
  std::string NameOf(const std::string& hostPath) const;
  // Whether `name` (as NameOf gives it) names the very file `held` describes, not a link or
  // another file put in its place.
  bool Holds(const std::string& name, const struct stat& held) const;

 private:
  int fd_;
  bool owned_ = true;  // opened for this method, not the call's (CallFolder)
  std::string folder_;
};

// open() of a normal file only (see platform_posix_sharing.cpp); -1 on failure.
int OpenNormal(const std::string& host, int flags, struct stat& st);
// Gives the processor away for at least this long: the host's Sleep, for the short waits of
// the host files' own retries.
void Pause(int milliseconds);

// ---- Mounted file systems (platform_posix_mounts.cpp) ------------------------------------------
// One mounted file system as the host lists it.
struct MountSeen {
  uint64_t device = 0;
  std::string point, type, source, options, superOptions;
  bool network = false;  // other computers may write its files
};
std::optional<MountSeen> MountOfDevice(uint64_t device);
// Whether files of the device lie on a file system shared over a network (remembered).
bool NetworkDevice(uint64_t device);
// Whether a file keeps its number (and a new file put in its place gets another) on every
// computer: not on sshfs, which numbers files by their names on each computer.
bool KeepsIdentity(const MountSeen& mount);
bool DeviceKeepsIdentity(uint64_t device);
// Why a mounted network file system cannot keep the promise that nothing is lost (its client
// caches what other computers change), with the options that would make it safe; empty when
// it can, or when this computer does not show how it was mounted. Judged once per device.
std::string MountProblem(const MountSeen& mount);
std::string DeviceProblem(uint64_t device);

}  // namespace Platform::Posix
