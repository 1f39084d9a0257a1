#pragma once

// What a removal of the top entry and the bringing back of its leftovers share. Internal to
// the module.

#include <string>

#include "common/platform.h"

namespace File {

// The writers' turn on the interface file at `path`: senders and removals take it, so that no
// entry is appended to a file that a removal on another computer (or the other host kind on
// this one) is about to replace. A lock file beside the interface file, "VOK.<name>.LCK".
struct WritersTurn {
  Platform::File lock;  // open while the turn is had
  bool refused = false;  // a living program kept the turn past the wait (WaitSeconds)
};
// Not had, and not refused either, where no lock can be made beside the file: the file cannot
// be written there either, and the write fails on its own.
WritersTurn TakeWritersTurn(const std::string& path);
void EndWritersTurn(WritersTurn& turn, const std::string& path);

// Brings back into the interface file at `path` the entries that a removal killed part-way
// left outside it (see leftovers.cpp).
void BringBackLeftovers(const std::string& path);

}  // namespace File
