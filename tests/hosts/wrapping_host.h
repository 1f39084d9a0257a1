/*
 * Forwards each host call to the host given at construction, with the same arguments, and hands
 * back its result unchanged. Subclasses override the calls they want to alter and reach the next
 * host through `inner_`, so several can be stacked and a call travels from the outermost inwards
 * until one of them answers it. The class keeps no state besides that reference. Control goes only
 * inwards: when a wrapped host calls one of its own methods, the overrides of the wrappers around
 * it are not consulted.
 */
#pragma once

// A host that passes every call to another: the base of the tests' hosts, each of which changes
// a few calls of the host it wraps and leaves the rest as they are.

#include "common/platform_host.h"

namespace Platform {

class WrappingHost : public Host {
 public:
  // The wrapped host is held by reference and not owned, so it must outlive this one. In a stack,
  // the inner hosts have to be built first and destroyed last.
  explicit WrappingHost(Host& inner) : inner_(inner) {}

  // The time calls are forwarded one by one, not derived from each other here. A subclass that
  // replaces only Now() still lets MonotonicSeconds(), SecondsSinceEpoch() and FileClockNow()
  // through to the wrapped host.
  LocalTime Now() override { return inner_.Now(); }
  double SecondsSinceMidnight() override { return inner_.SecondsSinceMidnight(); }
  int64_t SecondsSinceEpoch() override { return inner_.SecondsSinceEpoch(); }
  std::optional<LocalTime> LocalTimeAt(int64_t secondsSinceEpoch) override {
    return inner_.LocalTimeAt(secondsSinceEpoch);
  }
  std::string GeneralDateTime(int64_t secondsSinceEpoch) override {
    return inner_.GeneralDateTime(secondsSinceEpoch);
  }
  double MonotonicSeconds() override { return inner_.MonotonicSeconds(); }
  std::string ExecutablePath() override { return inner_.ExecutablePath(); }
  // Unless a subclass overrides this, the wait is passed on even when that subclass fakes the
  // clock.
  void Sleep(int milliseconds) override { inner_.Sleep(milliseconds); }
  int64_t FileClockNow() override { return inner_.FileClockNow(); }
  int64_t LocalStampMargin() override { return inner_.LocalStampMargin(); }
  std::vector<Drive> ReadDrives() override { return inner_.ReadDrives(); }
  std::string UseDriveFolder(char letter, const std::string& hostFolder) override {
    return inner_.UseDriveFolder(letter, hostFolder);
  }
  FileSystemSeen FileSystemOf(const std::string& folder) override {
    return inner_.FileSystemOf(folder);
  }
  FileInfo Stat(const std::string& path) override { return inner_.Stat(path); }
  bool PathTaken(const std::string& path) override { return inner_.PathTaken(path); }
  bool ExactFileExists(const std::string& path) override { return inner_.ExactFileExists(path); }
  std::string StoredName(const std::string& path) override { return inner_.StoredName(path); }
  std::string HostPath(const std::string& path) override { return inner_.HostPath(path); }
  std::string WindowsPath(const std::string& hostPath) override {
    return inner_.WindowsPath(hostPath);
  }
  bool MakeFolder(const std::string& folder) override { return inner_.MakeFolder(folder); }
  std::vector<std::string> FilesIn(const std::string& folder) override {
    return inner_.FilesIn(folder);
  }
  std::string FolderProblem(const std::string& folder) override {
    return inner_.FolderProblem(folder);
  }
  Exposure ExposureOf(const std::string& path) override { return inner_.ExposureOf(path); }
  std::string AccessProblem(const std::string& path, Access access) override {
    return inner_.AccessProblem(path, access);
  }
  // The callback goes down with the call and is left to the hosts below; nothing here runs it. A
  // subclass that wants to act at that moment must pass down a callback of its own that also calls
  // this one.
  bool Rename(const std::string& from, const std::string& to,
              const AboutToMove& aboutToMove) override {
    return inner_.Rename(from, to, aboutToMove);
  }
  bool Replace(const std::string& from, const std::string& to,
               const AboutToMove& aboutToMove) override {
    return inner_.Replace(from, to, aboutToMove);
  }
  bool Delete(const std::string& path, const AboutToMove& aboutToMove) override {
    return inner_.Delete(path, aboutToMove);
  }
  // `seen` is filled in by the hosts below. A subclass that answers without passing the call on
  // has to settle its contents itself.
  intptr_t CreateLock(const std::string& path, std::string_view text, FileInfo& seen) override {
    return inner_.CreateLock(path, text, seen);
  }
  Answer DeleteLock(intptr_t handle, const std::string& path) override {
    return inner_.DeleteLock(handle, path);
  }
  std::string ProcessOwner() override { return inner_.ProcessOwner(); }
  LockOwner OwnerState(const std::string& owner) override { return inner_.OwnerState(owner); }
  // The handle comes from the wrapped host and goes back to it unchanged in Read, Write, Close and
  // the rest. A subclass that gives out handles of its own must therefore override every call that
  // takes one.
  intptr_t Open(const std::string& path, File::Mode mode, FileInfo& seen) override {
    return inner_.Open(path, mode, seen);
  }
  void Close(intptr_t handle) override { inner_.Close(handle); }
  int64_t Read(intptr_t handle, char* buffer, int64_t size) override {
    return inner_.Read(handle, buffer, size);
  }
  // Write, WriteAt and WriteAtEnd are separate ways into a file, so a subclass that counts,
  // records or fails writes needs all three. `bytes` is only a view: whatever is kept after the
  // call must be copied.
  bool Write(intptr_t handle, std::string_view bytes) override {
    return inner_.Write(handle, bytes);
  }
  int64_t ReadAt(intptr_t handle, int64_t position, char* buffer, int64_t size) override {
    return inner_.ReadAt(handle, position, buffer, size);
  }
  bool WriteAt(intptr_t handle, int64_t position, std::string_view bytes) override {
    return inner_.WriteAt(handle, position, bytes);
  }
  bool WriteAtEnd(intptr_t handle, std::string_view bytes) override {
    return inner_.WriteAtEnd(handle, bytes);
  }
  int64_t LengthOf(intptr_t handle) override { return inner_.LengthOf(handle); }
  intptr_t Pin(intptr_t handle) override { return inner_.Pin(handle); }
  bool Sync(intptr_t handle) override { return inner_.Sync(handle); }
  void SyncFolderOf(const std::string& path) override { inner_.SyncFolderOf(path); }
  Answer StillAt(intptr_t handle, const std::string& path, FileInfo& named) override {
    return inner_.StillAt(handle, path, named);
  }
  // This does not pass through Replace, so an override of Replace alone does not see it.
  bool ReplaceHeld(intptr_t handle, const std::string& path, const std::string& newFile) override {
    return inner_.ReplaceHeld(handle, path, newFile);
  }
  bool TakeAccess(intptr_t handle, intptr_t model) override {
    return inner_.TakeAccess(handle, model);
  }
  bool TerminalSpeaksUtf8() override { return inner_.TerminalSpeaksUtf8(); }
  void Print(bool toErrors, const std::string& text) override { inner_.Print(toErrors, text); }
  std::vector<std::string> ProgramArguments(int argc, char** argv) override {
    return inner_.ProgramArguments(argc, argv);
  }
  bool OutputIsTerminal() override { return inner_.OutputIsTerminal(); }
  std::string ReadStandardInput() override { return inner_.ReadStandardInput(); }
  std::string GetEnv(const std::string& name) override { return inner_.GetEnv(name); }
  void SetEnv(const std::string& name, const std::string& value) override {
    inner_.SetEnv(name, value);
  }
  bool IsSessionDefault(const std::string& name) override { return inner_.IsSessionDefault(name); }
  bool StartProgram(const std::string& commandLine, int32_t windowStyle) override {
    return inner_.StartProgram(commandLine, windowStyle);
  }

 protected:
  // Protected, so that an override can call the wrapped host directly. Being a reference, it
  // cannot be pointed at another host later.
  Host& inner_;
};

}  // namespace Platform
