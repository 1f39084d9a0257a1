#pragma once

// The line rules of the system's two text files, touching no file: a databank's entry lines
// ("key=value", split at the first "="), the key rule that matches a line to a key, and an
// interface file's entries (a line that begins with "---" starts one). Every reader of
// databank lines and interface entries in the library, Mendra and `zav doctor` goes by these.
// Lines end as every reader of the system ends them (CR LF, a lone LF or a lone CR; the last
// line needs no end), and each line comes with its byte offset from 0.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "zav/layout.h"
#include "zav/text.h"

namespace Layout {

// ---- Databank lines --------------------------------------------------------------------------

// An entry line taken apart: "key=value", split at the first "=" (a value may itself hold
// "=", base64 ends in it).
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

// ---- Interface entries -----------------------------------------------------------------------

// One entry of an interface file: a separator line and the lines up to the next one. Lines
// that stand before the first separator line come as an entry without one.
struct Entry {
  bool headed = false;  // begins with a separator line
  std::string header;   // that line, without its line end
  std::string text;     // the lines after it, each followed by CR LF

  // The entry as it stands in a file whose lines all end with CR LF.
  std::string Whole() const { return headed ? header + "\r\n" + text : text; }
};

// The one reader of interface-file entries. `Lines` hands out the lines of a file or a text
// with their byte offsets, ended as every reader of the system ends them (CR LF, a lone LF or
// a lone CR; the last line needs no end): the file's line reader or the lines of a text held
// whole. An entry ends where the next separator line begins: that line is read with it, and
// nothing after it.
template <class Lines>
class EntryReader {
 public:
  explicit EntryReader(Lines& lines) : lines_(lines) {}

  // The next entry; false when no line is left.
  bool Next(Entry& entry) {
    entry = Entry();
    std::string_view line;
    int64_t offset = 0;
    if (pending_) {
      entry.headed = true;
      entry.header = std::move(pendingHeader_);
      pending_ = false;
    } else if (lines_.Next(line, offset)) {
      entry.headed = IsSeparatorLine(line);
      if (!entry.headed) entry.text.reserve(line.size() + 2);
      (entry.headed ? entry.header : entry.text).assign(line);
      if (!entry.headed) entry.text.append("\r\n");
    } else {
      return false;
    }
    while (lines_.Next(line, offset)) {
      if (IsSeparatorLine(line)) {
        pending_ = true;
        pendingHeader_.assign(line);
        pendingOffset_ = offset;
        break;
      }
      entry.text.reserve(entry.text.size() + line.size() + 2);  // no doubling for a long line
      entry.text.append(line).append("\r\n");
    }
    return true;
  }

  // Where the entry after the one last returned begins, known without reading further; -1
  // when the lines ran out.
  int64_t NextAt() const { return pending_ ? pendingOffset_ : -1; }

 private:
  Lines& lines_;
  bool pending_ = false;  // the separator line that ended the last entry starts the next
  std::string pendingHeader_;
  int64_t pendingOffset_ = 0;
};

// The top entry of an interface file: the text lines of its first entry, each followed by CR
// LF and the separator line left out, with the lines before the first separator line in
// front of them. `restAt` is where the second entry begins (-1 when there is none).
struct TopEntry {
  std::string text;
  int64_t restAt = -1;
};
template <class Lines>
TopEntry ReadTopEntry(Lines& lines) {
  TopEntry top;
  EntryReader<Lines> entries(lines);
  Entry entry;
  if (!entries.Next(entry)) return top;
  top.text = std::move(entry.text);
  if (!entry.headed && entries.Next(entry)) top.text += entry.text;
  top.restAt = entries.NextAt();
  return top;
}

// A whole interface file taken apart: the top entry's text and the rest from the second
// separator line on as it stands in the bytes (empty when there is no second separator).
struct EntrySplit {
  std::string top;
  std::string_view rest;
};
EntrySplit SplitTopEntry(std::string_view bytes);

// The text with every line ended by CR LF: the text itself when it is so already, or else a
// mended copy kept in `mended`.
std::string_view WithCrLfLineEnds(std::string_view text, std::string& mended);

}  // namespace Layout
