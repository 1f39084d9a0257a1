#include "capi/kept.h"

#include <map>

namespace CApi {

namespace {

std::map<std::string, std::string>& Kept() {
  static std::map<std::string, std::string> kept;
  return kept;
}

}  // namespace

std::optional<std::string> TakeKept(const std::string& slot) {
  const auto found = Kept().find(slot);
  if (found == Kept().end()) return std::nullopt;
  std::string text = std::move(found->second);
  Kept().erase(found);
  return text;
}

void GiveOrKeep(const std::string& slot, const Out& out, const std::string& text) {
  if (out.Fits(text)) return out.Give(text);
  // Nothing taken needs keeping: the next call looks at the file again.
  if (!text.empty()) Kept()[slot] = text;
  TooSmall(out, text);
}

}  // namespace CApi
