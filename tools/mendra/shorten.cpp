/*
 * Measures a shortening and carries it out through the same Layout::ReadersView, so both keep the
 * same lines and the measured length holds for the rewrite as long as nobody changes the databank
 * in between.
 */
#include "shorten.h"

#include "zav/data.h"
#include "zav/host.h"
#include "zav/layout.h"

namespace Mendra {

std::optional<Lengths> MeasureShortening(const std::string& path) {
  const Platform::FileInfo info = Platform::Stat(path);
  if (!info.exists) return std::nullopt;
  Layout::ReadersView view;
  std::string kept;
  if (!Platform::ReadLines(path, [&](std::string_view line) { view.Keep(line, kept); })) {
    return std::nullopt;
  }
  return Lengths{info.length, static_cast<int64_t>(kept.size())};
}

bool ShortenDatabank(const std::string& name) {
  Layout::ReadersView view;
  return Data::RewriteDatabank(
      name, [&](std::string_view line, std::string& out) { view.Keep(line, out); });
}

}  // namespace Mendra
