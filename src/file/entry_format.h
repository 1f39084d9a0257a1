#pragma once

// What the module's readers and log texts share about interface files. Internal to the module.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "common/platform.h"
#include "zav/text.h"

namespace File {

// A line whose first three characters are "---" starts a new entry; nothing else of the
// header is ever read back.
inline bool IsSeparatorLine(std::string_view line) { return Text::StartsWith(line, "---"); }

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

// A channel number as the log texts quote it, after one blank.
inline std::string ChannelText(int channel) {
  std::string text(1, ' ');
  text += Text::Number(channel);
  return text;
}

// A file's channel number as the log texts quote it. A file that could not be opened is quoted
// with the number it would have got.
inline std::string ChannelText(const Platform::File& file) {
  return ChannelText(file.IsOpen() ? file.Channel() : Platform::LowestFreeChannel());
}

}  // namespace File
