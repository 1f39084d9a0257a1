// Searches that read a databank to its end: the entry of a serial list that holds a value,
// its number, and the key of the last entry whose value holds a piece of text.

#include "zav/text.h"
#include "zav/data.h"
#include "format/lines.h"
#include "data/serial_lists.h"
#include "data/state.h"
#include "zav/log.h"

namespace Data {

namespace {

// Reads the databank to its end and gives the trimmed key of the last entry line for which
// matches(trimmed key, text after the first "=") holds; a line without "=" names no key.
// `channel` tells on which channel the file was read, 0 when it was not.
template <class Matches>
std::string LastMatchingKey(const std::string& path, Matches&& matches, int& channel) {
  std::string result;
  channel = 0;
  if (!DatabankExists(path)) return result;
  channel = ForEachLine(path, [&](std::string_view line) {
    const auto entry = Layout::SplitEntryLine(line);
    if (entry && matches(entry->key, entry->valuePart)) result = entry->key;
  });
  return result;
}

}  // namespace

std::string FindSerial(const std::string& name, const std::string& prefix,
                       const std::string& value) {
  const std::string_view wantedValue = Text::TrimView(value);
  const std::string_view wantedPrefix = Text::TrimView(prefix);
  int channel = 0;
  const std::string result = LastMatchingKey(
      ResolveDatabankPath(name),
      [&](std::string_view key, std::string_view valuePart) {
        return Text::EqualNoCase(Text::TrimView(valuePart), wantedValue) &&
               HoldsText(key, wantedPrefix);
      },
      channel);
  if (State().logging) {
    Log::LogDatabankIO("Database " + name + " serial " + Text::Number(channel) +
                       " FindSerial ==>> [" + result + "]");
  }
  return result;
}

int32_t FindSerialNumber(const std::string& name, const std::string& prefix,
                         const std::string& value) {
  const std::string key = FindSerial(name, prefix, value);
  if (key.size() <= prefix.size()) return 0;
  return Text::LeadingInt32(std::string_view(key).substr(prefix.size()));
}

std::string FindEntry(const std::string& name, const std::string& text) {
  const std::string_view wanted = Text::TrimView(text);
  int channel = 0;
  // The value part is searched as it stands, blanks included.
  const std::string result = LastMatchingKey(
      ResolveDatabankPath(name),
      [&](std::string_view, std::string_view valuePart) { return HoldsText(valuePart, wanted); },
      channel);
  if (State().logging) {
    Log::LogDatabankIO("Database " + name + " serial " + Text::Number(channel) + " FindEntry [" +
                       text + "] ==>> [" + result + "]");
  }
  return result;
}

}  // namespace Data
