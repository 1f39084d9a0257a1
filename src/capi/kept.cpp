#include "capi/kept.h"

#include <map>

namespace CApi {

namespace {

std::map<std::string, Taken>& Kept() {
  static std::map<std::string, Taken> kept;
  return kept;
}

// Nothing taken needs keeping: the next call looks at the file again.
void Keep(const std::string& slot, const Taken& taken) {
  if (!taken.text.empty()) Kept()[slot] = taken;
}

}  // namespace

std::optional<Taken> TakeKept(const std::string& slot) {
  const auto found = Kept().find(slot);
  if (found == Kept().end()) return std::nullopt;
  Taken taken = std::move(found->second);
  Kept().erase(found);
  return taken;
}

void GiveOrKeep(const std::string& slot, const Out& out, const Taken& taken) {
  if (out.Fits(taken.text)) return out.Give(taken.text);
  Keep(slot, taken);
  TooSmall(out, taken.text);
}

void GiveBothOrKeep(const std::string& slot, const Out& text, const Out& sender,
                    const Taken& taken) {
  try {
    GiveBoth(text, taken.text, sender, taken.sender);
  } catch (const Refusal&) {
    Keep(slot, taken);
    throw;
  }
}

}  // namespace CApi
