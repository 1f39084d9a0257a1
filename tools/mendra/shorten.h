#pragma once

// How Mendra shortens a databank without changing what any reader of it sees.

#include <string>
#include <string_view>
#include <unordered_set>

namespace Mendra {

// Takes the lines of a databank from the top and keeps, for every key, the line that readers
// use: the first one. It is written in the short form "key=value", both trimmed. Left out:
// lines without "=" and blank lines (readers pass over them), lines with an empty key, the
// later lines of a key, and every line of a key whose first value is empty (readers take
// such a key as absent, and the next read would remove all its lines).
class Shortener {
 public:
  void Add(std::string_view line);
  // The kept lines, each ended by CR LF.
  const std::string& Text() const { return text_; }

 private:
  std::unordered_set<std::string> keysSeen_;  // trimmed and upper-cased
  std::string text_;
};

// Rewrites the databank through its swap file, as every rebuild of a databank does: waits for
// the swap file, renames the databank to it (taking the lock), writes the shortened databank
// at its own path and deletes the swap file. False, with the databank left as it was, when
// the databank is missing or could not be rewritten.
bool ShortenDatabank(const std::string& name);

}  // namespace Mendra
