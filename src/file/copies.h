#pragma once

// What a removal of the top entry and the bringing back of its leftovers share. Internal to
// the module.

#include <string>

#include "common/platform.h"

namespace File {

// The folder of a path in Windows form ("." when it names none).
std::string FolderOf(const std::string& path);

// The whole file, or false when a read fails part-way (a part must never replace it).
bool ReadWhole(Platform::File& file, std::string& bytes);

// Brings back into the interface file at `path` the entries that a removal killed part-way
// left outside it (see leftovers.cpp).
void BringBackLeftovers(const std::string& path);

}  // namespace File
