#pragma once

// The test faults as the platform layer's portable code checks them (set through
// platform_testing.h). Not for use above the layer.

#include <cstdint>
#include <string>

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
}  // namespace Platform
