#include "data/state.h"

#include "common/text.h"

namespace Data {

DataState& State() {
  static DataState state;
  return state;
}

std::string StampOf(const Platform::FileInfo& info) {
  return Text::Trim(Platform::GeneralDateTime(info.modified) + " " + Text::Number(info.length));
}

const ValueSlot* FindValue(const Ring<ValueSlot>& cache, std::string_view path,
                           std::string_view stamp, std::string_view key) {
  const auto wantedPath = Text::TrimView(path);
  const auto wantedStamp = Text::TrimView(stamp);
  const auto wantedKey = Text::TrimView(key);
  for (const auto& slot : cache.slots) {
    const auto slotPath = Text::TrimView(slot.path);
    if (slotPath.empty() || slotPath.back() == '\\') continue;
    if (slotPath == wantedPath && Text::TrimView(slot.stamp) == wantedStamp &&
        Text::TrimView(slot.key) == wantedKey) {
      return &slot;
    }
  }
  return nullptr;
}

}  // namespace Data
