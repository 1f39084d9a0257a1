#pragma once

// The looks at leftovers on the disk that decide their recovery, the two steps of a restore
// that a tool may take itself, and the read-only reads of a databank file that Mendra and
// `zav doctor` make. The rules they apply are the format layer's (zav/layout.h).

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "zav/layout.h"

namespace Data {

// Who holds a file whose first bytes are `text`. A lock with this program's own text counts as
// a dead program's: it is one the program failed to delete when it was done. Touches no file.
Layout::Holder HolderOfLockText(const std::string& text);

// The facts about the file at `path` (a system path), by its name and a look at its first
// bytes: `stale` from `waitedSeconds` for a swap file, from the file's time against `now`
// (SwapCopyStale) for every other kind. A symbolic link is told as one; the file it points to
// is looked at (length, time), never read.
// Reads the file, writes nothing. Layout::Kind::kOther when the file is missing.
Layout::Leftover Examine(const std::string& path, int64_t now, double waitedSeconds);

// Deletes the leftover at `path`, judged as `judged`, if a look at it now still finds one to
// remove: a lock that another program took meanwhile stays, and so does a file written to
// since. The lock's text is checked once more just before the deletion. False when it was not
// deleted.
bool RemoveLeftover(const std::string& path, const Layout::Leftover& judged);

// The two steps of a restore that a tool may take itself. PutBack moves the leftover at `path`
// into the place of its missing file `owner`; it never replaces a file, so a file that stands
// there by now keeps its place and the leftover stays. Discard deletes a leftover whose every
// entry its file holds, unless the lock of a program that lives, or that cannot be told, stands
// there now (its text is checked once more just before the deletion). Each is false when
// nothing was moved or deleted.
bool PutBack(const std::string& path, const std::string& owner);
bool Discard(const std::string& path);

// The entries of the root databank C:\FileLoc as readers see them: for each key (without
// regard to case) its first entry line, in the file's order, keys as written. Unlike the Data
// calls it writes nothing, starts nothing and waits for nothing. Empty when the file is missing
// or cannot be read.
std::vector<std::pair<std::string, std::string>> ReadRootDatabank();

// The same for any databank file at a system path.
std::vector<std::pair<std::string, std::string>> ReadDatabankFile(const std::string& path);

}  // namespace Data
