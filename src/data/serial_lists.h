#pragma once

// What the serial-list operations share: serial keys, reading a databank line by line, and
// the view of a list that Query would give. Only the store's own files include this header.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "common/platform.h"
#include "data/scan.h"

namespace Data {

// The prefix as passed followed by the number in decimal.
std::string SerialKey(std::string_view prefix, int32_t number);

// The number n >= 1 for which a key part names the serial key prefix + n under the rule by
// which keys match (trimmed, without regard to case, canonical decimal); 0 for any other key.
int32_t SerialNumberOfKey(std::string_view keyPart, std::string_view prefix);

// Containment as the line searches use it: a non-empty text that holds the part anywhere,
// without regard to case. An empty part is held by every non-empty text.
bool HoldsText(std::string_view text, std::string_view part);

// True when a normal file stands at a resolved databank path.
bool DatabankExists(const std::string& path);

// Reads the file line by line, handing each line to `onLine`. Returns the channel on which
// the file was read, 0 when it could not be opened.
template <class OnLine>
int ForEachLine(const std::string& path, OnLine&& onLine) {
  Platform::File file(path, Platform::File::Mode::Read);
  if (!file.IsOpen()) return 0;
  ScratchBytes bytes;
  ReadWhole(file, *bytes);
  Layout::Lines lines((*bytes).View());
  std::string_view line;
  int64_t offset;
  while (lines.Next(line, offset)) onLine(line);
  return file.Channel();
}

// The trimmed value of every serial number of the prefix that the file names, taken from the
// first line of its key, as Query reads it. A number whose value is empty counts as free.
std::map<int32_t, std::string> ReadSerialValues(const std::string& path, std::string_view prefix);

}  // namespace Data
