// Windows' sharing of files between programs, kept on a POSIX host with locks: PosixHost's
// moves (no rename or delete of a file that a writer holds) and opens (holds that keep writers
// out, writers that take part).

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
#include "common/platform_paths.h"
#include "common/platform_posix.h"
#include "zav/text.h"

extern char** environ;

namespace Platform {

using namespace Posix;

namespace {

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
// program may have moved it away and put a new file there, which a writer may hold, or a
// symbolic link, which is never moved.
template <typename Change>
bool UnlessWriterHolds(const std::string& host, const AboutToMove& aboutToMove,
                       Change change) {
  const At at = InCall(host);
  const int fd = openat(at.dir, at.name, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
  if (fd < 0 && errno == ELOOP) return false;
  // A file system without locks leaves the change unguarded, as it was.
  const bool free = fd < 0 || flock(fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK;
  struct stat locked;
  bool done = false;
  if (free) {
    aboutToMove();
    if (fd < 0 || (IdentityOf(fd, locked) && NamesFile(host, locked))) done = change();
  }
  if (fd >= 0) close(fd);
  return done;
}

// rename() that never replaces a file, in one step: two programs moving files onto one name
// (two rebuilds making the same swap copy) cannot both succeed. File systems that cannot rename
// that way get a new link and the old name's removal, which fails on a taken name just as well.
bool RenameNoReplace(const std::string& source, const std::string& target) {
  const At from = InCall(source);
  const At to = InCall(target);
  if (renameat2(from.dir, from.name, to.dir, to.name, RENAME_NOREPLACE) == 0) return true;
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
// exchange names, and a target that is gone, get the plain rename; a device that refused the
// exchange once (a network file system) is not asked again, as each refusal costs a round trip.
// The names go as the *at calls take them (a folder's handle and a name, or whole paths).
bool RenameOver(At source, At target, dev_t device) {
  static std::optional<dev_t> refusing;
  if (refusing != device) {
    if (renameat2(source.dir, source.name, target.dir, target.name, RENAME_EXCHANGE) == 0) {
      unlinkat(source.dir, source.name, 0);
      return true;
    }
    if (errno == EINVAL || errno == ENOSYS || errno == ENOTSUP) refusing = device;
  }
  return renameat(source.dir, source.name, target.dir, target.name) == 0;
}

}  // namespace

// A symbolic link is never moved into a file's place: whoever can write the folder could
// point it at a file of the user's own, which would then be read and written as the shared one.
bool PosixHost::Rename(const std::string& from, const std::string& to,
                       const AboutToMove& aboutToMove) {
  const auto source = ToHost(from);
  const auto target = ToHost(to);
  struct stat st;
  if (!source || !target || !IsNormalFileItself(*source, st)) return false;
  // Like Windows, never replace an existing file.
  return UnlessWriterHolds(*source, aboutToMove,
                           [&] { return RenameNoReplace(*source, *target); });
}

bool PosixHost::Replace(const std::string& from, const std::string& to,
                        const AboutToMove& aboutToMove) {
  const auto source = ToHost(from);
  const auto target = ToHost(to);
  struct stat st;
  if (!source || !target || !IsNormalFileItself(*source, st)) return false;
  // rename() replaces the target in one step; a writer of the old file either finished before
  // (the program replacing it holds it with ReadHeld) or opens the new one afterwards.
  return UnlessWriterHolds(*source, aboutToMove,
                           [&] { return RenameOver(InCall(*source), InCall(*target), st.st_dev); });
}

// A symbolic link goes by itself (unlink removes the link, never what it points to): nobody
// writes through one, so no writer holds it.
bool PosixHost::Delete(const std::string& path, const AboutToMove& aboutToMove) {
  const auto host = ToHost(path);
  if (!host) return false;
  struct stat st;
  const At at = InCall(*host);
  if (fstatat(at.dir, at.name, &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
  // The name is taken afresh after `aboutToMove`, which may pause and so let the call's
  // folders go: a handle looked up before it may stand for another file by then.
  const auto unlinkName = [&] {
    const At now = InCall(*host);
    return unlinkat(now.dir, now.name, 0) == 0;
  };
  if (S_ISLNK(st.st_mode)) {
    aboutToMove();
    return unlinkName();
  }
  if (!S_ISREG(st.st_mode)) return false;
  return UnlessWriterHolds(*host, aboutToMove, unlinkName);
}

// ---- Raw files -----------------------------------------------------------------------------

// open() that refuses anything but a normal file. O_NONBLOCK keeps a pipe from blocking the
// open; it means nothing for normal files.
// `st` receives what the file opened is.
// A network file system answers ESTALE when another computer replaced the file between this
// computer's look at the name and the open: the name is looked up again, a few times.
int Posix::OpenNormal(const std::string& host, int flags, struct stat& st) {
  constexpr int kStaleTries = 50;
  int fd = -1;
  for (int tries = 0; tries < kStaleTries; ++tries) {
    const At at = InCall(host);
    fd = openat(at.dir, at.name, flags | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd >= 0 || errno != ESTALE) break;
    ForgetCallFolders();  // the folder itself may be what went stale
    Pause(1);
  }
  if (fd < 0) return -1;
  if (!Posix::KnownAttributes(fd, st) || !S_ISREG(st.st_mode)) {
    close(fd);
    errno = EISDIR;
    return -1;
  }
  if (flags & O_CREAT) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

namespace {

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
// names the file at the path, and the caller opens the path again. That look costs a network
// folder a round trip for each folder of the path, and two kinds of handle need none: a file
// just made exclusively, which no other program knew of, and a handle for reading and writing,
// whose caller looks afterwards whether its writes went into the file at the name (StillAt),
// as it must anyway for the programs that this lock does not reach.
bool HoldForWriting(int fd, File::Mode mode, const std::string& host, const struct stat& opened) {
  int rc;
  do {
    rc = flock(fd, LOCK_SH);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) return true;  // no locks on this file system
  if (mode == File::Mode::CreateExclusive || mode == File::Mode::ReadWrite ||
      mode == File::Mode::ReadAppend) {
    return true;
  }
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
    const int fd = OpenName(path, O_RDONLY | O_NOFOLLOW, false, host, opened);
    if (fd < 0) return -1;
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
      if (NamesFile(host, opened)) return fd;  // otherwise moved away meanwhile: open again
    } else if (errno != EWOULDBLOCK) {
      return fd;  // a file system without locks: the hold is only a read, as it was
    }
    close(fd);
    Pause(1);
  }
  return -1;
}

// Opens the file in `mode` (see Open), with `opened` what the file opened is.
int OpenMode(const std::string& path, File::Mode mode, int flags, bool creates,
             struct stat& opened) {
  std::string host;
  if (mode == File::Mode::Read || mode == File::Mode::ReadToCopy) {
    return OpenName(path, flags, creates, host, opened);
  }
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
    if (fd < 0 || HoldForWriting(fd, mode, host, opened)) return fd;
    close(fd);
    if (std::chrono::steady_clock::now() - start > kWriterPatience) return -1;
  }
}

}  // namespace

// fchown first: a change of group may clear the bits that fchmod then sets. A group the owner
// may not give (not one of the user's) stays the user's own; file systems that keep no modes
// of their own files (a FAT drive) have nothing to give.
bool PosixHost::TakeAccess(intptr_t handle, intptr_t model) {
  struct stat old, made;
  const int fd = static_cast<int>(handle);
  if (!Posix::KnownAttributes(static_cast<int>(model), old) ||
      !Posix::KnownAttributes(fd, made)) {
    return false;
  }
  if (made.st_gid != old.st_gid && fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0 &&
      errno != EPERM) {
    return false;
  }
  const mode_t bits = old.st_mode & 0777;
  if ((made.st_mode & 07777) == bits || fchmod(fd, bits) == 0) return true;
  return errno == EPERM || errno == ENOTSUP || errno == ENOSYS;
}

// The names as spelt first: the new file was made so beside the held one, which was most
// likely found so; a look for a name in another case costs a look at the folder.
// The look at the name and the rename go through the folder's handle, as the new file lies
// beside the held one: one walk of the path instead of three.
bool PosixHost::ReplaceHeld(intptr_t handle, const std::string& path, const std::string& newFile) {
  struct stat held;
  if (!Posix::IdentityOf(static_cast<int>(handle), held)) return false;
  if (const std::string* exactPath = ExactHost(path)) {
    const std::string target = *exactPath;
    const Posix::FolderHandle folder(target);
    const std::string name = folder.NameOf(target);
    if (folder.Holds(name, held)) {
      const std::string* exactSource = ExactHost(newFile);
      if (!exactSource) return false;
      const std::string source = folder.NameOf(*exactSource);
      return RenameOver({folder.Fd(), source.c_str()}, {folder.Fd(), name.c_str()}, held.st_dev);
    }
  }
  const auto host = ToHost(path);
  const auto source = ToHost(newFile);
  if (!host || !source || !NamesFile(*host, held)) return false;
  return RenameOver(InCall(*source), InCall(*host), held.st_dev);
}

intptr_t PosixHost::Open(const std::string& path, File::Mode mode, FileInfo& seen) {
  int flags = 0;
  bool creates = false;
  switch (mode) {
    case File::Mode::Read:
      flags = O_RDONLY;
      break;
    case File::Mode::ReadToCopy:
      flags = O_RDONLY | O_NOFOLLOW;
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
    case File::Mode::ReadAppend:
      flags = O_RDWR | O_APPEND;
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
  // Only reading follows a symbolic link at the last name (see File::Mode); the open refuses it
  // (ELOOP), so no look at the name comes before it and none can be overtaken.
  if (mode != File::Mode::Read) flags |= O_NOFOLLOW;
  struct stat opened;
  const int fd = OpenMode(path, mode, flags, creates, opened);
  if (fd < 0) return -1;
  // A network folder whose client hides other computers' changes is not written: a write
  // there could go over what another computer wrote (AccessProblem names the cause).
  const bool writes =
      mode != File::Mode::Read && mode != File::Mode::Hold && mode != File::Mode::ReadToCopy;
  if (writes && NetworkDevice(opened.st_dev) && !DeviceProblem(opened.st_dev).empty()) {
    close(fd);
    errno = EROFS;
    return -1;
  }
  seen = InfoOf(opened);
  return fd;
}

}  // namespace Platform
