// Finding a key's line for writing, appending a line and inscribing a value in place. The
// positions used for inscribing are the byte offsets that reading reported, so files with
// LF-only or CR-only line ends are written at the right place.

#include <vector>

#include "common/platform.h"
#include "common/text.h"
#include "data/writing.h"

namespace Data {

KeyLine FindKeyLine(const std::string& path, const std::string& key, int64_t length) {
  KeyLine result;
  Platform::File file(path, Platform::File::Mode::Read);
  if (!file.IsOpen()) return result;
  Platform::LineReader reader(file);
  std::string_view line;
  int64_t offset = 0;
  int64_t lastEnd = -1;
  while (reader.Next(line, offset)) {
    lastEnd = offset + static_cast<int64_t>(line.size());
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    if (Text::SameKey(line.substr(0, equals), key)) {
      result.found = true;
      result.storedValue = std::string(line.substr(equals + 1));
      result.fieldStart = offset + static_cast<int64_t>(equals) + 1;
      result.fieldWidth = static_cast<int64_t>(line.size() - equals - 1);
      return result;
    }
  }
  result.lastLineOpen = lastEnd >= 0 && lastEnd == length;
  return result;
}

bool AppendEntryLine(const std::string& path, const std::string& line, bool endLastLineFirst) {
  Platform::File file(path, Platform::File::Mode::Append);
  return file.Write((endLastLineFirst ? "\r\n" : "") + line + "\r\n");
}

Inscribed InscribeField(const std::string& path, int64_t start, const std::string& field) {
  Inscribed result;
  Platform::File file(path, Platform::File::Mode::ReadWrite);
  if (!file.IsOpen()) return result;
  // All of the field is read before anything is written: a field that no longer lies inside
  // the file (shortened by another process) is left alone rather than padded out.
  std::vector<char> stored(field.size());
  for (size_t i = 0; i < field.size(); ++i) {
    if (!file.ReadByteAt(start + static_cast<int64_t>(i), stored[i])) return result;
  }
  for (size_t i = 0; i < field.size(); ++i) {
    if (stored[i] == field[i]) continue;
    if (!file.WriteByteAt(start + static_cast<int64_t>(i), field[i])) return result;
    ++result.bytes;
  }
  result.ok = true;
  return result;
}

}  // namespace Data
