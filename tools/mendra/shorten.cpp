/*
 * Measuring and rewriting pass the lines through the same Shortener, so the predicted length
 * follows the rules of the real rewrite.
 */
#include "shorten.h"

#include "zav/data.h"
#include "zav/host.h"
#include "zav/text.h"

namespace Mendra {

void Shortener::Add(std::string_view line, std::string& out) {
  const std::string key = Data::KeyOfLine(line);
  if (key.empty()) return;
  // The key is noted before its value is looked at: after "A=", a later "a=1" is dropped too, as
  // readers take the key as absent.
  if (!keysSeen_.insert(Text::Upper(key)).second) return;
  const std::string value = Data::ValueOfLine(line);
  if (value.empty()) return;
  out += key;
  out += '=';
  out += value;
  out += "\r\n";
}

std::optional<Lengths> MeasureShortening(const std::string& path) {
  const Platform::FileInfo info = Platform::Stat(path);
  if (!info.exists) return std::nullopt;
  Shortener shortener;
  std::string kept;
  if (!Platform::ReadLines(path, [&](std::string_view line) { shortener.Add(line, kept); })) {
    return std::nullopt;
  }
  return Lengths{info.length, static_cast<int64_t>(kept.size())};
}

bool ShortenDatabank(const std::string& name) {
  // A fresh Shortener for each pass; one already used would drop every key it had seen.
  Shortener shortener;
  return Data::RewriteDatabank(
      name, [&](std::string_view line, std::string& out) { shortener.Add(line, out); });
}

}  // namespace Mendra
