#pragma once

// How Mendra shortens a databank without changing what any reader of it sees.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

namespace Mendra {

// Takes the lines of a databank from the top and keeps, for every key, the line that readers
// use: the first one. It is written in the short form "key=value", both trimmed, ended by
// CR LF. Left out:
// lines without "=" and blank lines (readers pass over them), lines with an empty key, the
// later lines of a key, and every line of a key whose first value is empty (readers take
// such a key as absent, and the next read would remove all its lines).
class Shortener {
 public:
  // Appends the line's short form to `out` when the line is kept.
  void Add(std::string_view line, std::string& out);

 private:
  std::unordered_set<std::string> keysSeen_;  // trimmed and upper-cased
};

// The databank's length now and the length it would have once shortened, read without writing
// anything; nothing when the databank cannot be read.
struct Lengths {
  int64_t now = 0;
  int64_t shortened = 0;
};
std::optional<Lengths> MeasureShortening(const std::string& path);

// Rewrites the databank through its swap file, as every rebuild of a databank does: waits for
// the swap file, renames the databank to it (taking the lock), writes the shortened databank
// at its own path and deletes the swap file. False, with the databank left as it was, when
// the databank is missing or any step of the rewrite failed.
bool ShortenDatabank(const std::string& name);

}  // namespace Mendra
