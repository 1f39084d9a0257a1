#pragma once

// The host's own mechanics as the host files implement them (platform_posix*.cpp or
// platform_windows.cpp): the functions behind NativeHost, each doing what the Host method of
// its name promises (platform_host.h, where the contracts stand), and what the POSIX files
// share among themselves. Not for use outside the layer.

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
double SecondsSinceMidnight();
int64_t SecondsSinceEpoch();
std::optional<LocalTime> LocalTimeAt(int64_t secondsSinceEpoch);
std::string GeneralDateTime(int64_t secondsSinceEpoch);
double MonotonicSeconds();
std::string ExecutablePath();
void Sleep(int milliseconds);
int64_t FileClockNow();
extern const int64_t kLocalStampMargin;

// ---- Drives ----------------------------------------------------------------------------------
std::vector<Drive> ReadDrives();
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
Exposure ExposureOf(const std::string& path);
std::string AccessProblem(const std::string& path, Access access);

// ---- Moves -----------------------------------------------------------------------------------
bool Rename(const std::string& from, const std::string& to, const AboutToMove& aboutToMove);
bool Replace(const std::string& from, const std::string& to, const AboutToMove& aboutToMove);
bool Delete(const std::string& path, const AboutToMove& aboutToMove);

// ---- Lock files ------------------------------------------------------------------------------
intptr_t CreateLock(const std::string& path, std::string_view text, FileInfo& seen);
Answer DeleteLock(intptr_t handle, const std::string& path);
std::string ProcessOwner();
LockOwner OwnerState(const std::string& owner);

// ---- Raw handles behind Platform::File ---------------------------------------------------------
intptr_t Open(const std::string& path, File::Mode mode, FileInfo& seen);
void Close(intptr_t handle);
int64_t Read(intptr_t handle, char* buffer, int64_t size);
bool Write(intptr_t handle, std::string_view bytes);
int64_t ReadAt(intptr_t handle, int64_t position, char* buffer, int64_t size);
bool WriteAt(intptr_t handle, int64_t position, std::string_view bytes);
bool WriteAtEnd(intptr_t handle, std::string_view bytes);
int64_t LengthOf(intptr_t handle);
intptr_t Pin(intptr_t handle);
bool Sync(intptr_t handle);
void SyncFolderOf(const std::string& path);
Answer StillAt(intptr_t handle, const std::string& path, FileInfo& named);
bool ReplaceHeld(intptr_t handle, const std::string& path, const std::string& newFile);
bool TakeAccess(intptr_t handle, intptr_t model);

// Why a file whose name is a symbolic link is not written (AccessProblem).
inline constexpr const char* kLinkRefused = "is a symbolic link; refusing to write through it";

// ---- The terminal ------------------------------------------------------------------------------
extern const bool kTerminalSpeaksUtf8;
void Print(bool toErrors, const std::string& text);
std::vector<std::string> ProgramArguments(int argc, char** argv);
bool OutputIsTerminal();
// Everything on the standard input, its bytes as they came (no line-end translation).
std::string ReadStandardInput();

// ---- Environment and programs ------------------------------------------------------------------
std::string GetEnv(const std::string& name);
void SetEnv(const std::string& name, const std::string& value);
bool IsSessionDefault(const std::string& name);
bool StartProgram(const std::string& commandLine, int32_t windowStyle);

}  // namespace Platform::Native
