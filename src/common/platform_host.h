#pragma once

// What each host file (platform_posix.cpp, platform_windows.cpp) provides to the
// host-independent part of the layer (platform_common.cpp). Not for use above the layer.

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/platform.h"

namespace Platform {
// True while a test has made this operation fail on this path (Testing::InjectFileFault).
bool InjectedFault(Testing::FileFault fault, const std::string& path);
// Counts one file operation; false when a test has stopped file operations here
// (Testing::StopAtFileOperation), which may also end the process instead of returning.
bool FileOperationAllowed();
// What a test has asked to happen just before this rename or delete (Testing::BeforeNextMove).
void RunBeforeMove(const std::string& path);
// Tells the user, once, of each drive whose folder cannot serve (through ShowMessage).
void ReportDriveProblems(const std::vector<Drive>& drives);
}  // namespace Platform

namespace Platform::Host {

// How long a write open waits for its turn on a file that other programs keep holding or
// replacing (removals of interface-file entries, rebuilds) before it fails.
inline constexpr std::chrono::seconds kWriterPatience{5};

LocalTime Now();
std::string GeneralDateTime(int64_t secondsSinceEpoch);
double SecondsSinceMidnight();
std::string ExecutablePath();

// Raw handles behind Platform::File.
intptr_t Open(const std::string& path, File::Mode mode);  // -1 on failure
void Close(intptr_t handle);
int64_t Read(intptr_t handle, char* buffer, int64_t size);  // -1 on failure
bool Write(intptr_t handle, std::string_view bytes);
bool ReadAt(intptr_t handle, int64_t position, char& byte);
bool WriteAt(intptr_t handle, int64_t position, std::string_view bytes);
bool WriteAtEnd(intptr_t handle, std::string_view bytes);
void Sleep(int milliseconds);
// Renames `newFile` over `path`, which `handle` (a hold) holds; the handle stays open.
bool ReplaceHeld(intptr_t handle, const std::string& path, const std::string& newFile);

}  // namespace Platform::Host
