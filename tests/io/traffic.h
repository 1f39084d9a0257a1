#pragma once

// The numbered messages that the messenger sends and the two-process test expects. Every tenth
// message goes out from "0.0.0.0" and so carries the sending computer's local ID.

#include <string>

namespace Traffic {

inline const std::string kLocalId = "10.0.0.9";

inline std::string SourceOf(int number) {
  if (number % 10 == 0) return "0.0.0.0";
  return "10.1." + std::to_string(number / 256) + "." + std::to_string(number % 256);
}

inline std::string SenderOf(int number) { return number % 10 == 0 ? kLocalId : SourceOf(number); }

// Two lines, so that an entry split by another write would show.
inline std::string TextOf(int number) {
  return "Message " + std::to_string(number) + "\r\nsecond line of " + std::to_string(number);
}

}  // namespace Traffic
