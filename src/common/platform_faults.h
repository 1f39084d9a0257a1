#pragma once

// The test faults as the platform layer's portable code checks them (set through
// platform_testing.h). Not for use above the layer.

#include <cstdint>
#include <string>

#include "common/platform.h"
#include "common/platform_testing.h"

namespace Platform {
// True while a test has made this operation fail on this path (Testing::InjectFileFault).
bool InjectedFault(Testing::FileFault fault, const std::string& path);
// The bytes a test lets through before reads or writes of this path fail (a Read or Write
// fault); -1 when no such fault is set.
int64_t FaultBudget(Testing::FileFault fault, const std::string& path);
// Counts one file operation; false when a test has stopped file operations here
// (Testing::StopAtFileOperation), which may also end the process instead of returning.
bool FileOperationAllowed();
// What a test has asked to happen just before this open (Testing::BeforeNextOpen) or this
// rename or delete (Testing::BeforeNextMove).
void RunBeforeOpen(const std::string& path);
void RunBeforeMove(const std::string& path);

// What the power-cut recorder (Testing::StartPowerCutRecording) learns of the file work: a file
// opened for writing, written, put on the disk, closed, moved or deleted. Nothing while it does
// not record.
namespace PowerCuts {
void Opened(intptr_t handle, const std::string& path, File::Mode mode);
void Written(intptr_t handle);
void Synced(intptr_t handle);
void Closing(intptr_t handle);
void Moved(const std::string& from, const std::string& to);
void Deleted(const std::string& path);
}  // namespace PowerCuts
}  // namespace Platform
