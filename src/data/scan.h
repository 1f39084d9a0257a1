#pragma once

// Reading a databank at memory speed: the whole file in one read into a buffer that is kept
// from call to call, lines split with memchr and no allocation per line, and the store's key
// rule checked so that a line of another key is rejected at its first byte. Lines end as the
// platform's line reader ends them (CR LF, a lone LF or a lone CR; the last line needs no
// end), and each line comes with its byte offset from 0.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/bytes.h"
#include "common/platform.h"

namespace Data {

using Platform::Bytes;
using Platform::ReadWhole;

// The buffer of reads whose bytes are not kept, lent for one read at a time. A read that
// starts while the buffer is lent (a search inside a search) gets a buffer of its own.
class ScratchBytes {
 public:
  ScratchBytes();
  ~ScratchBytes();
  ScratchBytes(const ScratchBytes&) = delete;
  ScratchBytes& operator=(const ScratchBytes&) = delete;
  Bytes& operator*() { return *bytes_; }

 private:
  Bytes own_;
  Bytes* bytes_;
};

// The lines of a text, in order. Line ends are found 64 bytes at a time: one mask of the CR
// and LF bytes of each block, so that a line costs a bit scan and no call, and a text with one
// kind of line end never makes a line search the rest of the text for the other kind.
class Lines {
 public:
  explicit Lines(std::string_view text) : text_(text) {}
  bool Next(std::string_view& line, int64_t& offset);
  // True when the last line returned ran to the end of the text without a line end.
  bool LastLineOpen() const { return lastLineOpen_; }

 private:
  size_t NextEnd();  // the first CR or LF at or after pos_, or the text's size
  void Load(size_t at);
  std::string_view text_;
  size_t pos_ = 0;
  size_t block_ = 0;   // where the block of `ends_` starts
  uint64_t ends_ = 0;  // bit i: a CR or LF at block_ + i
  bool loaded_ = false;
  bool lastLineOpen_ = false;
};

// A key as databank lines are matched against it: a line is an entry of the key when the
// text before its first "=", trimmed, equals the trimmed key without regard to case.
class KeyMatcher {
 public:
  explicit KeyMatcher(std::string_view key);
  // True when the line is an entry of the key; `equals` is then where its first "=" stands.
  bool Matches(std::string_view line, size_t& equals) const;

 private:
  std::string key_;  // trimmed and upper-cased
  bool possible_;    // a key that holds "=" names no line's key part
};

// The first entry line of the key in a whole text, as Query looks for it: true when there is
// one, with `field` the text after its first "=" (untrimmed). The text is searched for the key
// without regard to case, in place; a place found counts when only blanks stand between it and
// the start of its line and blanks and "=" follow it. So the lines before the key cost no work
// of their own, and nothing after it is looked at.
bool FindFirstEntry(std::string_view text, std::string_view key, std::string_view& field);

}  // namespace Data
