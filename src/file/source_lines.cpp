// The source line "SET SOURCE = <source>" that opens a message and names its sender.

#include "zav/text.h"
#include "zav/file.h"
#include "file/state.h"

namespace File {

namespace {

const std::string kSourceLineHead = "SET SOURCE = ";
const std::string kMarker = "SET SOURCE";
const std::string kLineBreak = "\r\n";

// One CR LF off the front, then one off the end; nothing is trimmed.
void RemoveOuterLineBreaks(std::string& text) {
  if (Text::StartsWith(text, kLineBreak)) text.erase(0, kLineBreak.size());
  if (Text::EndsWith(text, kLineBreak)) text.erase(text.size() - kLineBreak.size());
}

// A marked text split at its first line break: the source is what stands between the first
// "=" and the line break, the text what follows the line break. A marked text without a line
// break is a source line alone, so its end ends the source and no text follows.
TextPair SplitMarkedText(const std::string& text) {
  const size_t equals = text.find('=');
  size_t lineEnd = text.find(kLineBreak);
  if (lineEnd == std::string::npos) lineEnd = text.size();
  const size_t sourceStart = equals == std::string::npos ? 0 : equals + 1;
  TextPair record;
  if (sourceStart <= lineEnd) {
    record.first = Text::Trim(std::string_view(text).substr(sourceStart, lineEnd - sourceStart));
  }
  const size_t restStart = lineEnd + kLineBreak.size();
  if (restStart < text.size()) record.second = Text::Trim(std::string_view(text).substr(restStart));
  RemoveOuterLineBreaks(record.second);
  return record;
}

}  // namespace

std::string AddSourceLine(std::string& source, const std::string& text, LocalIdSource localId) {
  if (Text::TrimView(text).empty()) return {};
  const auto trimmed = Text::TrimView(source);
  if (trimmed.empty() || trimmed == "0.0.0.0") source = localId();
  return kSourceLineHead + source + kLineBreak + text;
}

TextPair ParseSourceLine(const std::string& text, LocalIdSource localId) {
  TextPair record;
  if (Text::EqualNoCase(std::string_view(text).substr(0, kMarker.size()), kMarker)) {
    record = SplitMarkedText(text);
  } else {
    record = {localId(), text};
  }
  State().lastSource = record;
  return record;
}

TextPair LastSourceRecord() { return State().lastSource; }

std::string StripOuterLineBreaks(std::string& text) {
  RemoveOuterLineBreaks(text);
  return Text::Trim(text);
}

}  // namespace File
