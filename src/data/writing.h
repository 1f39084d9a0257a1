#pragma once

// The three ways SetValue writes a databank file: appending a line, inscribing a value over
// the old one in place, and rebuilding the whole file through its swap file. Only the store's
// own files include this header.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "common/platform.h"
#include "zav/data.h"

namespace Data {

// For a databank that is missing: a program of the older way that renamed it to its swap
// file and died left the only full copy there. Waits for that swap file like AllocateSwap and
// puts a stale one back in the databank's place. True when nothing stands in the way of
// creating the databank (or it is back); false while a living program holds the swap file.
bool AwaitMissingDatabank(const std::string& name);

// A line break in the key or value, or "=" in the key, would end the entry early and start
// another one: such a write would add or change other entries of the databank.
bool SpillsIntoOtherEntries(const std::string& key, const std::string& value);

// The text with its line breaks turned into blanks, so that a log text keeps to one line.
std::string OnOneLine(std::string text);

// Where the first entry line of a key stands in a databank file.
struct KeyLine {
  bool found = false;
  std::string storedValue;    // the text after the line's first "=", as stored
  int64_t fieldStart = 0;     // byte offset (from 0) of the first character after that "="
  int64_t fieldWidth = 0;     // characters from there to the end of the line, line end excluded
  bool lastLineOpen = false;  // key not found and the file's last line has no line end
};

// Opens the databank `name` (at `path`) for the key search: for reading and writing, so that a
// value that fits is inscribed or a new entry appended through the same handle, or for reading
// only when that is refused. Never while a rebuild of it is under way (see RebuildUnderWay):
// the open waits for the rebuild to end. `heldUp`, and not open, when the wait gave up
// (Platform::WaitFailure tells why): nothing may be written to the file then. `appends` tells
// that the write most likely appends (Platform::File::Mode::ReadAppend).
Platform::File OpenForSearch(const std::string& name, const std::string& path, bool& heldUp,
                             bool appends = false);

// Whether the last write of this process to the databank at `path` appended, and the memory of
// how this one went: a program that appends new keys to a databank mostly goes on doing so,
// one that sets the same keys again writes them in place.
bool LastWriteAppended(const std::string& path);
void RememberWriteWay(const std::string& path, bool appended);

// Takes the lock of a rebuild of the databank at `path`: creates its swap file `swap` (as
// AllocateSwap names it), waiting as AllocateSwap does while another program holds it. Not
// open when the lock could not be taken.
Platform::File TakeSwap(const std::string& swap, const std::string& path);

// The rebuild's lock, taken by an append or inscribing for its moment where the file system
// cannot tell one file from another (see TrySetValue); not open when it could not be had.
// Released (deleted when still this program's) by ReleaseWritersLock.
Platform::File TakeWritersLock(const std::string& name, const std::string& path);
void ReleaseWritersLock(Platform::File& lock, const std::string& name);

// Whether a rebuild of the databank is under way: its swap file stands.
bool RebuildUnderWay(const std::string& name);

// Whether another program's rebuild holds the databank's lock: its swap file holds a lock text
// (a swap file of the older way, the databank's entries, is not one).
bool RebuildLockStands(const std::string& name);

// Waits while a rebuild of the databank is under way, as AllocateSwap does; false when a
// living program still holds the swap file at the time-out.
bool AwaitRebuild(const std::string& name);

// The key's first entry line in the databank `path` open as `file`: through the image's index
// when it holds this state of the file (see FindLineThroughImage), otherwise read from the
// top. A file that is not open holds no key.
KeyLine FindKeyLine(Platform::File& file, const std::string& path, const std::string& key);
// The key's first entry line in a databank's whole text.
KeyLine FindKeyLineIn(std::string_view text, std::string_view key);

// Appends one line (CR LF added), ending an open last line first: through `searched` when the
// search opened the file, otherwise by opening the path for appending, which creates a
// missing file. `written`, when given, receives the bytes appended.
bool AppendEntryLine(Platform::File& searched, const std::string& path, const std::string& line,
                     bool endLastLineFirst, std::string* written = nullptr);

struct Inscribed {
  bool ok = false;
  int32_t bytes = 0;  // bytes that differed from what was there
};

// Writes `field` over the key's value field, only where it differs from what the search
// read there. The file must be open for reading and writing.
Inscribed InscribeField(Platform::File& file, const KeyLine& line, const std::string& field);

struct Rebuilt {
  bool ok = false;      // the databank holds the new state
  int bankChannel = 0;  // channel of the new databank file, 0 when none was opened
  int swapChannel = 0;  // channel of the swap file, 0 when none was opened
};

// The standard method: the databank is written again without the key's lines (and without
// blank lines and lines with an empty key or value), then the entry trimmed key "=" trimmed
// value at the end unless the value is blank. On any failure the databank keeps every entry it
// had.
Rebuilt RebuildWithout(const std::string& name, const std::string& path, const std::string& key,
                       const std::string& value);

// Rebuilds an existing databank under the lock of its swap file `swap` (as AllocateSwap
// returned it); `bank` is the caller's look at the databank after that wait. Creating the swap
// file takes the lock (see TakeSwap), the new databank is written beside the old one and takes
// its place in one rename, deleting the swap file releases the lock. Every
// line of the old databank is handed to copy(line, out), which appends to `out` what the line
// becomes in the new file (CR LF ended), or nothing to leave it out; `tail` follows. On any
// failure the databank keeps every entry it had. (LineCopy: "zav/data.h".)
Rebuilt RebuildThroughSwap(const std::string& path, const Platform::FileInfo& bank,
                           const std::string& swap, const LineCopy& copy, const std::string& tail);

// Whether a line of the old databank goes into the new one, as it stands (CR LF ended).
using LineKeep = std::function<bool(std::string_view line)>;
// RebuildThroughSwap that keeps or drops lines as they stand: kept lines go over in runs of
// bytes, which makes the rebuild of a large databank cost little more than its copy.
Rebuilt RebuildKeeping(const std::string& path, const Platform::FileInfo& bank,
                       const std::string& swap, const LineKeep& keeps, const std::string& tail);

// Appends the line as it stands, ended with CR LF.
inline void AppendLine(std::string& out, std::string_view line) {
  out.append(line);
  out.append("\r\n");
}

}  // namespace Data
