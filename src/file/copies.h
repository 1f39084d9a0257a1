#pragma once

// What a removal of the top entry and the bringing back of its leftovers share. Internal to
// the module.

#include <string>

#include "common/platform.h"

namespace File {

// The folder of a path in Windows form ("." when it names none).
std::string FolderOf(const std::string& path);

// Brings back into the interface file at `path` the entries that a removal killed part-way
// left outside it (see leftovers.cpp).
void BringBackLeftovers(const std::string& path);

}  // namespace File
