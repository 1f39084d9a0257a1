#include "shorten.h"

#include "zav/data.h"
#include "zav/text.h"

namespace Mendra {

void Shortener::Add(std::string_view line, std::string& out) {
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
  Shortener shortener;
  return Data::RewriteDatabank(
      name, [&](std::string_view line, std::string& out) { shortener.Add(line, out); });
}

}  // namespace Mendra
