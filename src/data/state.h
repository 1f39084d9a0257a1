#pragma once

// Module state of the databank store, alive for the whole run. Only the store's own files
// include this header.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/platform.h"
#include "zav/text_pair.h"
#include "data/cache.h"
#include "data/image.h"
#include "data/scan.h"

namespace Data {

// Read and write cache: the resolved path (trimmed), the file stamp, key and value.
// `settled`: the stamp was taken once any later change of the file would change it. A slot
// filled before that is confirmed by a read of the file until it settles (see Query).
struct ValueSlot {
  std::string path, stamp, key, value;
  bool settled = true;
};

struct LineSlot {
  std::string name, stamp;
  int32_t line = 0;
  TextPair entry;
};

// The first free serial number of a prefix in a databank, valid while the file keeps the stamp.
// listEnds: no number above it holds a value either, so an append may store number + 1 as the
// next free one without looking at the file again.
struct SerialSlot {
  std::string name, stamp, prefix;
  int32_t number = 0;
  bool listEnds = false;
};

struct CountSlot {
  std::string name, stamp;
  int32_t count = 0;
};

// The stamp text of one file state (StampOf).
struct StampSlot {
  int64_t modified = -1;
  int64_t length = -1;
  int32_t modifiedNs = -1;
  uint64_t identity = 0;
  std::string stamp;
};

struct DataState {
  bool logging = false;

  std::string tempFolder;  // empty: the module has not been started
  std::string runPath;
  int programFolderChanges = 0;  // Platform::ProgramFolderChanges when runPath was taken
  bool startupGuard = false;
  std::string lastName;  // one-entry memo of ResolveDatabankPath
  std::string lastPath;
  // The swap file that the last wait for a swap file gave up on: a living program held it
  // through the whole time-out. Taking the lock right after does not wait for it again.
  std::string heldSwap;
  // The databank whose last write appended (LastWriteAppended); empty when none did.
  std::string lastAppended;

  Ring<ValueSlot> readCache;
  Ring<ValueSlot> writeCache;
  Ring<LineSlot> lineCache;
  Ring<SerialSlot> serialCache;
  Ring<CountSlot> countCache;
  // The stamps of the last few file states: every cache lookup takes a stamp, and a program
  // goes back and forth between a few files (the spy's tick: the STATUS databank, then the
  // root databank).
  std::array<StampSlot, 4> stamps;
  size_t nextStamp = 0;
  Images images;

  // Buffers kept from call to call, so that reads and rebuilds do not hand their room back to
  // the system and ask for it again each time.
  Bytes scratch;            // the scanner's shared read buffer (ScratchBytes)
  bool scratchLent = false;
  std::string copyBuffer;         // a rebuild's lines on their way to the new file
};

DataState& State();

// The text that identifies one state of a file: its modification time in the host's general
// form, one blank and its length. Compared as texts. Valid until the next call.
const std::string& StampOf(const Platform::FileInfo& info);

// The first slot that matches path, stamp and key, and the value when one is given (each
// compared trimmed and exactly), or nullptr. A slot whose path is empty or ends with "\"
// never matches, nor does any slot while the stamp cannot be taken (an empty stamp).
ValueSlot* FindValue(Ring<ValueSlot>& cache, std::string_view path, std::string_view stamp,
                     std::string_view key, const std::string_view* value = nullptr);

// Whether some slot holds this path, key and value, whatever its stamp: only then can
// FindValue with the value find a slot, and the stamp is worth taking.
bool HoldsValue(const Ring<ValueSlot>& cache, std::string_view path, std::string_view key,
                std::string_view value);

// Empties every read- and write-cache slot of this path and key (both without regard to case
// and outer blanks): after a write, no older value of the key may be found before the new one.
void ForgetValue(std::string_view path, std::string_view key);

// Whether a cached answer found under the file's stamp `info` still tells the file's value
// (see Query); confirms it against the file when it was cached in the moment of a change.
bool StillHolds(ValueSlot& slot, const std::string& path, const Platform::FileInfo& info,
                const std::string& key);

// The stamp of the file as it is now; empty when no file exists.
std::string CurrentStamp(const std::string& path);

// The stamp under which what is read of the file from now on may be kept: its stamp once any
// later change would change it, otherwise empty (a slot with an empty stamp never matches).
std::string KeepingStamp(const Platform::FileInfo& info);

}  // namespace Data
