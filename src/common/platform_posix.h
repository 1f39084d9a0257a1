#pragma once

// What the POSIX host files share: the mapping of Windows paths to host paths
// (platform_posix_paths.cpp) and the one open that refuses anything but a normal file
// (platform_posix_sharing.cpp). Not for use outside them.

#include <sys/stat.h>

#include <optional>
#include <string>

#include "common/platform.h"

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

}  // namespace Platform::Posix

namespace Platform::Native {
// open() of a normal file only (see platform_posix_sharing.cpp); -1 on failure.
int OpenNormal(const std::string& host, int flags, struct stat& st);
}  // namespace Platform::Native
