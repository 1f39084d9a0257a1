// This computer's host: each method is the host file's function of its name (platform_posix*.cpp
// or platform_windows.cpp), and the choice of the host the layer uses.

#include "common/platform_host.h"

#include "common/platform_native.h"

namespace Platform {

namespace {
Host* current = nullptr;
}  // namespace

// Never destroyed: module state (a databank's image holds its file open) is destroyed at exit
// after any host made later, and closes its files through the host as it goes.
NativeHost& TheNativeHost() {
  static NativeHost* const host = new NativeHost;
  return *host;
}
Host& CurrentHost() { return current ? *current : TheNativeHost(); }

void UseHost(Host* host) {
  current = host;
  ForgetHostFacts();
}
LocalTime NativeHost::Now() { return Native::Now(); }
double NativeHost::SecondsSinceMidnight() { return Native::SecondsSinceMidnight(); }

int64_t NativeHost::SecondsSinceEpoch() { return Native::SecondsSinceEpoch(); }

std::optional<LocalTime> NativeHost::LocalTimeAt(int64_t secondsSinceEpoch) {
  return Native::LocalTimeAt(secondsSinceEpoch);
}

std::string NativeHost::GeneralDateTime(int64_t secondsSinceEpoch) {
  return Native::GeneralDateTime(secondsSinceEpoch);
}
double NativeHost::MonotonicSeconds() { return Native::MonotonicSeconds(); }
std::string NativeHost::ExecutablePath() { return Native::ExecutablePath(); }
void NativeHost::Sleep(int milliseconds) { Native::Sleep(milliseconds); }
int64_t NativeHost::FileClockNow() { return Native::FileClockNow(); }
int64_t NativeHost::LocalStampMargin() { return Native::kLocalStampMargin; }
std::vector<Drive> NativeHost::ReadDrives() { return Native::ReadDrives(); }

std::string NativeHost::UseDriveFolder(char letter, const std::string& hostFolder) {
  return Native::UseDriveFolder(letter, hostFolder);
}

FileSystemSeen NativeHost::FileSystemOf(const std::string& folder) {
  return Native::FileSystemOf(folder);
}
FileInfo NativeHost::Stat(const std::string& path) { return Native::Stat(path); }
bool NativeHost::PathTaken(const std::string& path) { return Native::PathTaken(path); }
bool NativeHost::ExactFileExists(const std::string& path) { return Native::ExactFileExists(path); }
std::string NativeHost::StoredName(const std::string& path) { return Native::StoredName(path); }
std::string NativeHost::HostPath(const std::string& path) { return Native::HostPath(path); }

std::string NativeHost::WindowsPath(const std::string& hostPath) {
  return Native::WindowsPath(hostPath);
}
bool NativeHost::MakeFolder(const std::string& folder) { return Native::MakeFolder(folder); }

std::vector<std::string> NativeHost::FilesIn(const std::string& folder) {
  return Native::FilesIn(folder);
}

std::string NativeHost::FolderProblem(const std::string& folder) {
  return Native::FolderProblem(folder);
}

std::string NativeHost::AccessProblem(const std::string& path, Access access) {
  return Native::AccessProblem(path, access);
}

Exposure NativeHost::ExposureOf(const std::string& path) { return Native::ExposureOf(path); }

bool NativeHost::Rename(const std::string& from, const std::string& to,
                        const AboutToMove& aboutToMove) {
  return Native::Rename(from, to, aboutToMove);
}

bool NativeHost::Replace(const std::string& from, const std::string& to,
                         const AboutToMove& aboutToMove) {
  return Native::Replace(from, to, aboutToMove);
}

bool NativeHost::Delete(const std::string& path, const AboutToMove& aboutToMove) {
  return Native::Delete(path, aboutToMove);
}

intptr_t NativeHost::CreateLock(const std::string& path, std::string_view text, FileInfo& seen) {
  return Native::CreateLock(path, text, seen);
}
Answer NativeHost::DeleteLock(intptr_t handle, const std::string& path) {
  return Native::DeleteLock(handle, path);
}
std::string NativeHost::ProcessOwner() { return Native::ProcessOwner(); }
LockOwner NativeHost::OwnerState(const std::string& owner) { return Native::OwnerState(owner); }

intptr_t NativeHost::Open(const std::string& path, File::Mode mode, FileInfo& seen) {
  return Native::Open(path, mode, seen);
}
void NativeHost::Close(intptr_t handle) { Native::Close(handle); }

int64_t NativeHost::Read(intptr_t handle, char* buffer, int64_t size) {
  return Native::Read(handle, buffer, size);
}

bool NativeHost::Write(intptr_t handle, std::string_view bytes) {
  return Native::Write(handle, bytes);
}

int64_t NativeHost::ReadAt(intptr_t handle, int64_t position, char* buffer, int64_t size) {
  return Native::ReadAt(handle, position, buffer, size);
}

bool NativeHost::WriteAt(intptr_t handle, int64_t position, std::string_view bytes) {
  return Native::WriteAt(handle, position, bytes);
}

bool NativeHost::WriteAtEnd(intptr_t handle, std::string_view bytes) {
  return Native::WriteAtEnd(handle, bytes);
}
int64_t NativeHost::LengthOf(intptr_t handle) { return Native::LengthOf(handle); }
intptr_t NativeHost::Pin(intptr_t handle) { return Native::Pin(handle); }
bool NativeHost::Sync(intptr_t handle) { return Native::Sync(handle); }
void NativeHost::SyncFolderOf(const std::string& path) { Native::SyncFolderOf(path); }

Answer NativeHost::StillAt(intptr_t handle, const std::string& path, FileInfo& named) {
  return Native::StillAt(handle, path, named);
}

bool NativeHost::ReplaceHeld(intptr_t handle, const std::string& path, const std::string& newFile) {
  return Native::ReplaceHeld(handle, path, newFile);
}
bool NativeHost::TakeAccess(intptr_t handle, intptr_t model) {
  return Native::TakeAccess(handle, model);
}
bool NativeHost::TerminalSpeaksUtf8() { return Native::kTerminalSpeaksUtf8; }
void NativeHost::Print(bool toErrors, const std::string& text) { Native::Print(toErrors, text); }
std::vector<std::string> NativeHost::ProgramArguments(int argc, char** argv) {
  return Native::ProgramArguments(argc, argv);
}
bool NativeHost::OutputIsTerminal() { return Native::OutputIsTerminal(); }
std::string NativeHost::ReadStandardInput() { return Native::ReadStandardInput(); }
std::string NativeHost::GetEnv(const std::string& name) { return Native::GetEnv(name); }

void NativeHost::SetEnv(const std::string& name, const std::string& value) {
  Native::SetEnv(name, value);
}

bool NativeHost::IsSessionDefault(const std::string& name) {
  return Native::IsSessionDefault(name);
}

bool NativeHost::StartProgram(const std::string& commandLine, int32_t windowStyle) {
  return Native::StartProgram(commandLine, windowStyle);
}

}  // namespace Platform
