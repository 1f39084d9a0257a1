#include "shorten.h"

#include "common/platform.h"
#include "common/text.h"
#include "data/data.h"
#include "data/image.h"
#include "data/writing.h"

namespace Mendra {

void Shortener::Add(std::string_view line, std::string& out) {
  if (line.find('=') == std::string_view::npos) return;
  const std::string key = Data::KeyOfLine(line);
  if (key.empty()) return;
  if (!keysSeen_.insert(Text::Upper(key)).second) return;
  const std::string value = Data::ValueOfLine(line);
  if (value.empty()) return;
  out += key;
  out += '=';
  out += value;
  out += "\r\n";
}

bool ShortenDatabank(const std::string& name) {
  const std::string path = Data::ResolveDatabankPath(name);
  if (path.empty() || !Platform::Stat(path).exists) return false;
  const std::string swap = Data::AllocateSwap(name);
  Shortener shortener;
  const auto copy = [&](std::string_view line, std::string& out) { shortener.Add(line, out); };
  const bool rebuilt = Data::RebuildThroughSwap(path, swap, copy, "").ok;
  Data::ForgetImage(path);
  return rebuilt;
}

}  // namespace Mendra
