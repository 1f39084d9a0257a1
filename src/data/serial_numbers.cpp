// Serial numbers: finding the first free number of a list (probing through Query, remembered
// in the serial cache while the file is unchanged), appending to a list, and writing a value
// under a given number.

#include "common/platform.h"
#include "common/text.h"
#include "data/data.h"
#include "data/serial_lists.h"
#include "data/state.h"
#include "log/log.h"

namespace Data {

namespace {

struct FreeNumber {
  int32_t number = 1;
  bool listEnds = false;  // no number above it holds a value
};

// The stamp of the databank file as it is now; empty while the file is missing, so that such
// a slot never matches (the cache is looked up for existing files only).
std::string CurrentStamp(const std::string& path) {
  const Platform::FileInfo info = path.empty() ? Platform::FileInfo{} : Platform::Stat(path);
  return info.exists ? StampOf(info) : std::string();
}

const SerialSlot* CachedFree(const std::string& name, const std::string& prefix,
                             const std::string& stamp) {
  for (const auto& slot : State().serialCache.slots) {
    if (slot.name == name && slot.stamp == stamp && slot.prefix == prefix) return &slot;
  }
  return nullptr;
}

void RememberFree(const std::string& name, const std::string& prefix, const FreeNumber& free) {
  SerialSlot& slot = State().serialCache.NextSlot();
  slot.name = name;
  slot.stamp = CurrentStamp(ResolveDatabankPath(name));
  slot.prefix = prefix;
  slot.number = free.number;
  slot.listEnds = free.listEnds;
}

FreeNumber FirstFree(const std::string& name, const std::string& prefix) {
  const std::string path = ResolveDatabankPath(name);
  if (DatabankExists(path)) {
    if (const SerialSlot* hit = CachedFree(name, prefix, CurrentStamp(path))) {
      return {hit->number, hit->listEnds};
    }
  }
  FreeNumber free;
  while (!Query(name, SerialKey(prefix, free.number)).empty()) ++free.number;
  RememberFree(name, prefix, free);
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

void AppendSerial(const std::string& name, const std::string& prefix, const std::string& value) {
  if (State().logging) {
    Log::LogDatabankIO("Database " + name + " Append serial [" + prefix + "] [" + value + "]");
  }
  const FreeNumber free = FirstFree(name, prefix);
  SetValue(name, SerialKey(prefix, free.number), value);

  FreeNumber next = free;  // a blank value stores nothing: the number stays free
  if (!Text::TrimView(value).empty()) {
    next = free.listEnds ? FreeNumber{free.number + 1, true}
                         : FreeInFile(ResolveDatabankPath(name), prefix);
  }
  RememberFree(name, prefix, next);
}

void SimpleAddSerial(const std::string& name, const std::string& prefix, const std::string& value,
                     int32_t number) {
  const std::string path = ResolveDatabankPath(name);
  const std::string key = Text::Trim(prefix) + Text::Number(number);
  RemoveEntry(name, key);
  Platform::File file(path, Platform::File::Mode::Append);
  file.Write(key + "=" + value + "\r\n");
  const int channel = file.Channel();
  file.Close();
  if (State().logging) {
    Log::LogDatabankIO("Database " + name + " serial " + Text::Number(channel) +
                       " SimpleAddSerial [" + prefix + "], [" + value + "]");
  }
}

}  // namespace Data
