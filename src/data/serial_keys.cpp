// Serial keys and the list view shared by the serial-list operations.

#include <limits>

#include "zav/text.h"
#include "format/lines.h"
#include "data/serial_lists.h"

namespace Data {

std::string SerialKey(std::string_view prefix, int32_t number) {
  return std::string(prefix) + Text::Number(number);
}

int32_t SerialNumberOfKey(std::string_view keyPart, std::string_view prefix) {
  // Query trims prefix + number as a whole: the prefix loses its leading blanks only.
  const size_t firstShown = prefix.find_first_not_of(' ');
  // Trailing blanks stay part of the base: " Item " becomes "Item ", so the key "item 12" gives 12
  // and "item12" gives 0.
  const std::string_view base =
      firstShown == std::string_view::npos ? std::string_view() : prefix.substr(firstShown);
  const std::string_view key = Text::TrimView(keyPart);
  // A key no longer than the base is refused first, so digits below is never empty and front() is
  // valid.
  if (key.size() <= base.size() || !Text::EqualNoCase(key.substr(0, base.size()), base)) {
    return 0;
  }
  const std::string_view digits = key.substr(base.size());
  // SerialKey writes no leading zero, so "07" names no serial key. Ten digits, the length of
  // 2147483647, cannot overflow the int64_t sum.
  if (digits.front() == '0' || digits.size() > 10) return 0;
  int64_t number = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return 0;
    number = number * 10 + (c - '0');
  }
  // Ten digits can still exceed the range: 4000000000 gets this far and must not reach the cast.
  if (number > std::numeric_limits<int32_t>::max()) return 0;
  return static_cast<int32_t>(number);
}

bool HoldsText(std::string_view text, std::string_view part) {
  return !text.empty() && Text::ContainsNoCase(text, part);
}

bool DatabankExists(const std::string& path) {
  return !path.empty() && Platform::Stat(path).exists;
}

std::map<int32_t, std::string> ReadSerialValues(const std::string& path, std::string_view prefix) {
  std::map<int32_t, std::string> values;
  ForEachLine(path, [&](std::string_view line) {
    const auto entry = Layout::SplitEntryLine(line);
    if (!entry) return;
    const int32_t number = SerialNumberOfKey(entry->key, prefix);
    // emplace keeps the first line of a number, even one with an empty value; later duplicates are
    // ignored.
    if (number > 0) values.emplace(number, entry->value);
  });
  return values;
}

}  // namespace Data
