#include "shorten.h"

#include "common/platform.h"
#include "common/text.h"
#include "data/data.h"

namespace Mendra {

void Shortener::Add(std::string_view line) {
  if (line.find('=') == std::string_view::npos) return;
  const std::string key = Data::KeyOfLine(line);
  if (key.empty()) return;
  if (!keysSeen_.insert(Text::Upper(key)).second) return;
  const std::string value = Data::ValueOfLine(line);
  if (value.empty()) return;
  text_ += key + "=" + value + "\r\n";
}

namespace {

Shortener ReadShortened(const std::string& path) {
  Shortener shortener;
  Platform::File file(path, Platform::File::Mode::Read);
  Platform::LineReader reader(file);
  std::string_view line;
  int64_t offset;
  while (reader.Next(line, offset)) shortener.Add(line);
  return shortener;
}

// One write, so that the new file stands complete a moment after it appears.
bool WriteNew(const std::string& path, const std::string& text) {
  Platform::File file(path, Platform::File::Mode::Append);
  return file.IsOpen() && (text.empty() || file.Write(text));
}

}  // namespace

bool ShortenDatabank(const std::string& name) {
  const std::string path = Data::ResolveDatabankPath(name);
  if (path.empty() || !Platform::Stat(path).exists) return false;
  const std::string swap = Data::AllocateSwap(name);
  if (!Platform::RenameFile(path, swap)) return false;
  const Shortener shortener = ReadShortened(swap);
  if (!WriteNew(path, shortener.Text())) {
    // Put the old databank back rather than lose it.
    Platform::DeleteFile(path);
    Platform::RenameFile(swap, path);
    return false;
  }
  Platform::DeleteFile(swap);
  return true;
}

}  // namespace Mendra
