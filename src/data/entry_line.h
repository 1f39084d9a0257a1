#pragma once

// An entry line taken apart: "key=value", split at the first "=" (a value may itself hold
// "=", base64 ends in it). Every reader of databank lines splits them here.

#include <optional>
#include <string_view>

#include "zav/text.h"

namespace Data {

struct EntryLine {
  std::string_view key;        // trimmed
  std::string_view value;      // trimmed
  std::string_view valuePart;  // all after the first "=", blanks included
};

// The parts of an entry line; nothing for a line without "=". Views into `line`.
inline std::optional<EntryLine> SplitEntryLine(std::string_view line) {
  const size_t equals = line.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  const std::string_view valuePart = line.substr(equals + 1);
  return EntryLine{Text::TrimView(line.substr(0, equals)), Text::TrimView(valuePart), valuePart};
}

}  // namespace Data
