// Serial numbers: finding the first free number of a list (probing through Query, remembered
// in the serial cache while the file is unchanged), appending to a list, and writing a value
// under a given number.

#include "common/platform.h"
#include "zav/text.h"
#include "zav/data.h"
#include "data/image.h"
#include "data/serial_lists.h"
#include "data/state.h"
#include "data/writing.h"
#include "zav/log.h"

namespace Data {

namespace {

struct FreeNumber {
  int32_t number = 1;
  bool listEnds = false;  // no number above it holds a value
};

const SerialSlot* CachedFree(const std::string& name, const std::string& prefix,
                             const std::string& stamp) {
  for (const auto& slot : State().serialCache.slots) {
    if (slot.name == name && slot.stamp == stamp && slot.prefix == prefix) return &slot;
  }
  return nullptr;
}

// `stamp` is the file's stamp now, empty while the file is missing: such a slot never matches,
// since the cache is looked up for existing files only.
// What was remembered for the list before is dropped: a write that keeps the file's stamp
// would leave it matching.
void RememberFree(const std::string& name, const std::string& prefix, const FreeNumber& free,
                  const std::string& stamp) {
  auto& cache = State().serialCache;
  for (auto& older : cache.slots) {
    if (older.name == name && older.prefix == prefix) older = {};
  }
  SerialSlot& slot = cache.NextSlot();
  slot.name = name;
  slot.stamp = stamp;
  slot.prefix = prefix;
  slot.number = free.number;
  slot.listEnds = free.listEnds;
}

FreeNumber FirstFree(const std::string& name, const std::string& prefix) {
  const std::string path = ResolveDatabankPath(name);
  const std::string stamp = CurrentStamp(path);
  if (!stamp.empty()) {
    if (const SerialSlot* hit = CachedFree(name, prefix, stamp)) {
      return {hit->number, hit->listEnds};
    }
  }
  FreeNumber free;
  while (!Query(name, SerialKey(prefix, free.number)).empty()) ++free.number;
  // Query removes entries with an empty value: the stamp is taken after the probes.
  RememberFree(name, prefix, free, KeepingStamp(Platform::Stat(path)));
  return free;
}

// The first free number of the file as it stands, and whether the list ends there. Read once
// after an append that did not know what lies above the number it wrote: after filling a gap
// the number above may be taken.
FreeNumber FreeInFile(const std::string& path, const std::string& prefix) {
  const auto values = ReadSerialValues(path, prefix);
  FreeNumber free;
  bool above = false;
  for (const auto& [number, value] : values) {
    if (value.empty()) continue;
    if (number == free.number) {
      ++free.number;
    } else if (number > free.number) {
      above = true;
    }
  }
  free.listEnds = !above;
  return free;
}

}  // namespace

int32_t NextSerialNumber(const std::string& name, const std::string& prefix) {
  return FirstFree(name, prefix).number;
}

bool TryAppendSerial(const std::string& name, const std::string& prefix, const std::string& value) {
  if (State().logging) {
    Log::LogDatabankIO("Database " + name + " Append serial [" + prefix + "] [" + value + "]");
  }
  const FreeNumber free = FirstFree(name, prefix);
  const std::string path = ResolveDatabankPath(name);
  // A blank value stores nothing, and a write that was refused or failed stored nothing
  // either: then the number stays free. Whether the write stored the value is what it
  // reports; the file's stamp cannot tell, since a value inscribed in place keeps the length
  // and, within the same second, the time.
  const bool stored =
      TrySetValue(name, SerialKey(prefix, free.number), value) && !Text::TrimView(value).empty();
  FreeNumber next = free;
  if (stored) {
    next = free.listEnds ? FreeNumber{free.number + 1, true} : FreeInFile(path, prefix);
  }
  // The stamp right after this process's own write: the list's end is known from what was
  // written, not from a read that a change in the same moment could leave behind.
  RememberFree(name, prefix, next, CurrentStamp(path));
  return stored || Text::TrimView(value).empty();
}

void AppendSerial(const std::string& name, const std::string& prefix, const std::string& value) {
  TryAppendSerial(name, prefix, value);
}

bool TrySimpleAddSerial(const std::string& name, const std::string& prefix,
                        const std::string& value, int32_t number) {
  const std::string path = ResolveDatabankPath(name);
  const std::string key = Text::Trim(prefix) + Text::Number(number);
  const bool logging = State().logging;
  // The line is appended as it stands: a line break or "=" would write other entries.
  if (SpillsIntoOtherEntries(key, value)) {
    if (logging) {
      Log::LogDatabankIO("Database " + name + " SimpleAddSerial [" + OnOneLine(prefix) +
                         "] ==>> REFUSED: line break or \"=\" would add other entries");
    }
    return false;
  }
  // A line appended behind an old entry of the key would never be read.
  const bool removed = TryRemoveEntry(name, key);
  bool appended = false;
  int channel = 0;
  if (removed) {
    // Another program may have appended a line without its line end in the meantime.
    bool heldUp = false;
    Platform::File bank = OpenForSearch(name, path, heldUp);
    const KeyLine line = FindKeyLine(bank, path, key);
    appended = !heldUp && AppendEntryLine(bank, path, key + "=" + value, line.lastLineOpen);
    channel = bank.Channel();
    ForgetImage(path);
  }
  if (!logging) return appended;
  if (!appended) {
    Log::LogDatabankIO("Database " + name + " SimpleAddSerial [" + prefix + "] ==>> Write failed." +
                       (removed ? "" : " Databank unchanged."));
    return false;
  }
  Log::LogDatabankIO("Database " + name + " serial " + Text::Number(channel) +
                     " SimpleAddSerial [" + prefix + "], [" + value + "]");
  return true;
}

void SimpleAddSerial(const std::string& name, const std::string& prefix, const std::string& value,
                     int32_t number) {
  TrySimpleAddSerial(name, prefix, value, number);
}

}  // namespace Data
