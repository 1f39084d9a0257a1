#pragma once

// WindowsHost, this computer's host on Windows (the contracts stand in platform_host.h), defined
// in platform_windows.cpp. Declared without <windows.h>, whose macros would stand for names of
// the layer. Only platform_host.cpp names it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/platform.h"
#include "common/platform_host.h"

namespace Platform {

// This computer's host on Windows.
class WindowsHost final : public Host {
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
