// The folders of one library call (Platform::OneCall), each looked up once and held by an
// O_PATH handle, so that the call's later steps name their files relative to it: on a network
// folder whose client keeps no names, every call by a whole path walks each folder of it
// again, one round trip a folder, while a call relative to a folder's handle looks up the last
// name alone. A folder that cannot be opened so is remembered as such for the call, and its
// files are named by their whole paths, as outside a call.

#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "common/platform_posix.h"

namespace Platform {

namespace Posix {

namespace {

struct HeldFolder {
  std::string folder;  // host path
  int fd;              // -1: named by whole paths for the rest of the call
};

// A call names a few folders (the databank's, the temporary folder, the interface file's,
// with their parents); past this many the rest go by whole paths.
constexpr size_t kMostHeld = 8;

thread_local std::vector<HeldFolder> held;

int Held(const std::string& folder) {
  for (const HeldFolder& one : held) {
    if (one.folder == folder) return one.fd;
  }
  return -2;
}

int Hold(const std::string& folder, int fd) {
  if (held.size() < kMostHeld) {
    held.push_back({folder, fd});
  } else if (fd >= 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// The held folder nearest above `folder`; nullptr when none is held.
const HeldFolder* NearestAbove(const std::string& folder) {
  const HeldFolder* nearest = nullptr;
  for (const HeldFolder& one : held) {
    const bool above = one.fd >= 0 && folder.size() > one.folder.size() + 1 &&
                       folder.compare(0, one.folder.size(), one.folder) == 0 &&
                       folder[one.folder.size()] == '/';
    if (above && (!nearest || one.folder.size() > nearest->folder.size())) nearest = &one;
  }
  return nearest;
}

// The handle of `folder` for the call. A folder below one held already is opened from the
// nearest such, which looks up only the names between them. Any other is opened from its parent, itself
// opened by its path and held: the same names looked up as by the whole path, and the
// folder beside it or above it that the call names next (the temporary folder is often
// either) costs no walk of its own.
int HeldFolderOf(const std::string& folder, bool withParent = true) {
  if (const int fd = Held(folder); fd != -2) return fd;
  if (const HeldFolder* above = NearestAbove(folder)) {
    const std::string below = folder.substr(above->folder.size() + 1);
    const int fd = above->fd;
    return Hold(folder, openat(fd, below.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  }
  const size_t slash = folder.rfind('/');
  if (withParent && slash != std::string::npos && slash > 0) {
    const int parent = HeldFolderOf(folder.substr(0, slash), false);
    if (parent >= 0) {
      const std::string name = folder.substr(slash + 1);
      return Hold(folder, openat(parent, name.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    }
  }
  return Hold(folder, open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
}

}  // namespace

At InCall(const std::string& hostPath) {
  const size_t slash = hostPath.rfind('/');
  if (!InOneCall() || slash == std::string::npos || slash == 0 || slash + 1 == hostPath.size()) {
    return {AT_FDCWD, hostPath.c_str()};
  }
  const int fd = HeldFolderOf(hostPath.substr(0, slash));
  if (fd < 0) return {AT_FDCWD, hostPath.c_str()};
  return {fd, hostPath.c_str() + slash + 1};
}

int CallFolder(const std::string& folder) { return InOneCall() ? HeldFolderOf(folder) : -1; }

}  // namespace Posix

void ForgetCallFolders() {
  for (const Posix::HeldFolder& one : Posix::held) {
    if (one.fd >= 0) close(one.fd);
  }
  Posix::held.clear();
}

}  // namespace Platform
