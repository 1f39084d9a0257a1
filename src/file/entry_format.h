#pragma once

// What the module's readers and log texts share about interface files. Internal to the module.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "common/platform.h"
#include "format/lines.h"
#include "zav/text.h"

namespace File {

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
