#pragma once

// What the module's readers and log texts share about interface files. Internal to the module.

#include <string>
#include <string_view>

#include "common/platform.h"
#include "zav/text.h"

namespace File {

// A line whose first three characters are "---" starts a new entry; nothing else of the
// header is ever read back.
inline bool IsSeparatorLine(std::string_view line) { return Text::StartsWith(line, "---"); }

// A whole interface file taken apart: the top entry's text lines, each followed by CR LF
// (separator lines left out), and the rest from the second separator line on as it stands in
// the bytes (empty when there is no second separator).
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
