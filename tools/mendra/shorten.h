#pragma once

// How Mendra shortens a databank without changing what any reader of it sees: it keeps, in
// the short form "key=value", only the lines that readers see with a value (Layout::ReadersView).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Mendra {

// The databank's length now and the length it would have once shortened, read without writing
// anything; nothing when the databank cannot be read.
struct Lengths {
  int64_t now = 0;
  int64_t shortened = 0;
};
std::optional<Lengths> MeasureShortening(const std::string& path);

// Rewrites the databank through its swap file, as every rebuild of a databank does: waits for
// the swap file, renames the databank to it (taking the lock), writes the shortened databank
// at its own path and deletes the swap file. False, with the databank left as it was, when
// the databank is missing or any step of the rewrite failed.
bool ShortenDatabank(const std::string& name);

}  // namespace Mendra
