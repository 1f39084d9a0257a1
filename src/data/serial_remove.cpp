// Removing from serial lists: one value, whose place the list's last value takes so that the
// list keeps no gap, or every entry whose key holds the prefix, through the swap file.

#include "zav/text.h"
#include "zav/data.h"
#include "format/lines.h"
#include "data/image.h"
#include "data/serial_lists.h"
#include "data/state.h"
#include "data/writing.h"
#include "zav/log.h"

namespace Data {

namespace {

// The number of the list entry (1 to last) that holds the value, as Query reads the list: the
// entry that FindSerial named when it is one of the list's, otherwise the highest one that
// holds it; 0 when none does. FindSerial may name a key that only contains the prefix (such
// as OldItem3); moving the last value there would drop it from the list and keep the value.
int32_t HolderOf(const std::string& path, const std::string& prefix, const std::string& value,
                 const std::string& foundKey, int32_t last) {
  const auto values = ReadSerialValues(path, prefix);
  const auto holds = [&](int32_t number) {
    const auto it = values.find(number);
    return it != values.end() && Text::EqualNoCase(it->second, Text::TrimView(value));
  };
  const int32_t found = SerialNumberOfKey(foundKey, prefix);
  if (found <= last && holds(found)) return found;
  int32_t number = last;
  while (number > 0 && !holds(number)) --number;
  return number;
}

// Lines that RemoveAllSerials keeps: those without "=", and entries whose trimmed key does not
// hold the prefix.
bool KeepsOutOfList(std::string_view line, std::string_view prefix) {
  const auto entry = Layout::SplitEntryLine(line);
  return !entry || !HoldsText(entry->key, prefix);
}

}  // namespace

bool TryRemoveSerial(const std::string& name, const std::string& prefix, const std::string& value) {
  const int32_t last = NextSerialNumber(name, prefix) - 1;
  if (last <= 0) return true;
  const std::string foundKey = FindSerial(name, prefix, value);
  const int32_t number = HolderOf(ResolveDatabankPath(name), prefix, value, foundKey, last);
  if (number == 0) return true;  // not in the list: nothing to remove

  const std::string lastKey = SerialKey(prefix, last);
  if (last == 1) return TryRemoveEntry(name, lastKey);
  const std::string key =
      SerialNumberOfKey(foundKey, prefix) == number ? foundKey : SerialKey(prefix, number);
  // The last value leaves its key only once it stands in the gap: otherwise it would be lost.
  return TrySetValue(name, key, Query(name, lastKey)) && TryRemoveEntry(name, lastKey);
}

void RemoveSerial(const std::string& name, const std::string& prefix, const std::string& value) {
  TryRemoveSerial(name, prefix, value);
}

bool TryRemoveAllSerials(const std::string& name, const std::string& prefix) {
  const bool logging = State().logging;
  const std::string path = ResolveDatabankPath(name);
  // A missing databank may stand in an older program's swap file: it comes back first.
  const bool there = AwaitMissingDatabank(name);
  const std::string swap = AllocateSwap(name);
  const Platform::FileInfo bank = path.empty() ? Platform::FileInfo{} : Platform::Stat(path);
  if (!there || swap.empty() || !bank.exists) {
    if (logging) {
      Log::LogDatabankIO("Database " + name + " serial 0 RemoveAllSerials [" + prefix +
                         "] DATABANK NOT FOUND!!");
    }
    // A databank that is not there holds no entry of the list; one held up may hold them all.
    return there && !swap.empty() && !Platform::PathTaken(path);
  }
  const std::string_view wanted = Text::TrimView(prefix);
  const Rebuilt rebuilt = RebuildKeeping(
      path, bank, swap, [&](std::string_view line) { return KeepsOutOfList(line, wanted); }, "");
  ForgetImage(path);
  if (!logging) return rebuilt.ok;
  Log::LogDatabankIO("Database " + name + " serial " + Text::Number(rebuilt.bankChannel) +
                     " RemoveAllSerials [" + prefix + "]");
  Log::LogDatabankIO("Swap serial " + Text::Number(rebuilt.swapChannel) + " RemoveAllSerials");
  if (!rebuilt.ok) {
    Log::LogDatabankIO("Database " + name + " RemoveAllSerials [" + prefix +
                       "] ==>> Write failed. Databank unchanged.");
  }
  return rebuilt.ok;
}

void RemoveAllSerials(const std::string& name, const std::string& prefix) {
  TryRemoveAllSerials(name, prefix);
}

}  // namespace Data
