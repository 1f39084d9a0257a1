#pragma once

// The host's own mechanics as the host files implement them (platform_posix*.cpp or
// platform_windows.cpp): the functions behind NativeHost, each doing what the Host method of
// its name promises (platform_host.h), and what the POSIX files share among themselves. Not for
// use outside the layer.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/platform_host.h"

namespace Platform::Native {

// How long a write open waits for its turn on a file that other programs keep holding or
// replacing (removals of interface-file entries, rebuilds) before it fails.
inline constexpr std::chrono::seconds kWriterPatience{5};

// ---- Clock and program -----------------------------------------------------------------------
LocalTime Now();
std::string GeneralDateTime(int64_t secondsSinceEpoch);
double SecondsSinceMidnight();
std::string ExecutablePath();
void Sleep(int milliseconds);
// The clock that file systems stamp files with, in nanoseconds since 1970-01-01 UTC, and how far
// a local file's stamp may lag behind it.
int64_t FileClockNow();
extern const int64_t kLocalStampMargin;

// ---- Drives ----------------------------------------------------------------------------------
// The drives the environment names, each with its folder checked (read once, by Paths::Drives).
std::vector<Drive> ReadDrives();
// Makes `hostFolder` stand for drive `letter` (the drives are not read yet).
std::string UseDriveFolder(char letter, const std::string& hostFolder);

// ---- File systems (POSIX hosts) ---------------------------------------------------------------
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
FileSystemSeen FileSystemOf(const std::string& folder);

// ---- Names -----------------------------------------------------------------------------------
FileInfo Stat(const std::string& path);
bool PathTaken(const std::string& path);
bool ExactFileExists(const std::string& path);
std::string StoredName(const std::string& path);
std::string HostPath(const std::string& path);
std::string WindowsPath(const std::string& hostPath);
bool MakeFolder(const std::string& folder);
std::vector<std::string> FilesIn(const std::string& folder);
std::string FolderProblem(const std::string& folder);
std::string AccessProblem(const std::string& path, Access access);

// ---- Moves -----------------------------------------------------------------------------------
// Each runs `aboutToMove` once the host's own checks have passed and the move itself is next.
// Never replaces a file at `to`.
bool Rename(const std::string& from, const std::string& to, const AboutToMove& aboutToMove);
// Puts `from` in the place of `to` in one step.
bool Replace(const std::string& from, const std::string& to, const AboutToMove& aboutToMove);
bool Delete(const std::string& path, const AboutToMove& aboutToMove);

// ---- Lock files ------------------------------------------------------------------------------
// Makes the file at `path` exclusively, holding `text` from the first moment it stands there;
// -1 when anything stands there already or it cannot be made.
intptr_t CreateLock(const std::string& path, std::string_view text, FileInfo& seen);
// "<host kind> <computer> <boot> <process> <start>" of this program.
std::string ProcessOwner();
// Whether the program that an owner text (ProcessOwner) names still runs; Unknown when the
// text names a program of another computer or host kind.
LockOwner OwnerState(const std::string& owner);

// ---- Raw handles behind Platform::File ---------------------------------------------------------
// -1 on failure. `seen`: the file as the open found it; a host that would need another call for
// it fills it for the reading modes (Read, Hold) only.
intptr_t Open(const std::string& path, File::Mode mode, FileInfo& seen);
void Close(intptr_t handle);
int64_t Read(intptr_t handle, char* buffer, int64_t size);  // -1 on failure
bool Write(intptr_t handle, std::string_view bytes);
// Up to `size` bytes from a position counted from 0, leaving the sequential position as it
// was; the count read, 0 at the end, -1 on failure.
int64_t ReadAt(intptr_t handle, int64_t position, char* buffer, int64_t size);
bool WriteAt(intptr_t handle, int64_t position, std::string_view bytes);
bool WriteAtEnd(intptr_t handle, std::string_view bytes);
// The open file's length now; -1 when it cannot be told.
int64_t LengthOf(intptr_t handle);
// A handle for reading the very file that `handle` has open, even once another file has taken
// its name, which takes no part in the sharing of files between programs (no lock, no hold);
// -1 where the host has none (Windows).
intptr_t Pin(intptr_t handle);
// Puts the file's data (and its length) on the disk before it returns; true also where the
// file system keeps nothing to put there.
bool Sync(intptr_t handle);
// Puts the names in the folder of `path` on the disk (a rename or a new file), where the host
// does not do so with the change itself.
void SyncFolderOf(const std::string& path);
// Whether `path` names the file `handle` has open: 0 yes, 1 no, 2 the file system cannot tell
// (File::Named).
int StillAt(intptr_t handle, const std::string& path);
// Renames `newFile` over `path`, which `handle` (a hold) holds; the handle stays open.
bool ReplaceHeld(intptr_t handle, const std::string& path, const std::string& newFile);

// ---- The terminal ------------------------------------------------------------------------------
// Whether the terminal and the program's arguments speak UTF-8 rather than the files' code page.
extern const bool kTerminalSpeaksUtf8;

// ---- Environment and programs ------------------------------------------------------------------
std::string GetEnv(const std::string& name);
void SetEnv(const std::string& name, const std::string& value);
bool IsSessionDefault(const std::string& name);
bool StartProgram(const std::string& commandLine, int32_t windowStyle);
intptr_t StartWaitableProgram(const std::string& commandLine);
int WaitForProgram(intptr_t program);
void KillProgram(intptr_t program);
bool MarkHidden(const std::string& path, bool asSystemFile);

}  // namespace Platform::Native
