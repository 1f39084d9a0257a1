#pragma once

#include "zav/version.h"

#include <string>

// A record of two texts copied as a whole: a databank entry (key, value) or a source
// record (Source, Text). Two empty texts mean "nothing".
struct TextPair {
  std::string first;
  std::string second;

  // Written out rather than defaulted, so that a program compiled for an older C++ meets only
  // the clear message of "zav/version.h".
  bool operator==(const TextPair& other) const {
    return first == other.first && second == other.second;
  }
  bool empty() const { return first.empty() && second.empty(); }
};
