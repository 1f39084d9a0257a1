#pragma once

#include <string>

// A record of two texts copied as a whole: a databank entry (key, value) or a source
// record (Source, Text). Two empty texts mean "nothing".
struct TextPair {
  std::string first;
  std::string second;

  bool operator==(const TextPair&) const = default;
  bool empty() const { return first.empty() && second.empty(); }
};
