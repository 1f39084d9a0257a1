#include "data/state.h"

#include <array>

#include "zav/text.h"

namespace Data {

DataState& State() {
  static DataState state;
  return state;
}

const std::string& StampOf(const Platform::FileInfo& info) {
  auto& s = State();
  for (const StampSlot& k : s.stamps) {
    if (k.modified == info.modified && k.length == info.length &&
        k.modifiedNs == info.modifiedNs && k.identity == info.identity) {
      return k.stamp;
    }
  }
  StampSlot& k = s.stamps[s.nextStamp];
  s.nextStamp = (s.nextStamp + 1) % s.stamps.size();
  k.modified = info.modified;
  k.length = info.length;
  k.modifiedNs = info.modifiedNs;
  k.identity = info.identity;
  // The time and length as the system writes a stamp, then what the host tells beyond them:
  // the fraction of the second and which file it is (a rebuild puts another file in place).
  k.stamp = Text::Trim(Platform::GeneralDateTime(info.modified) + " " + Text::Number(info.length)) +
            " " + std::to_string(info.modifiedNs) + " " + std::to_string(info.identity);
  return k.stamp;
}

namespace {

// Path, key and, when given, value of a slot, each compared trimmed and exactly. A slot whose
// path is empty or ends with "\" holds nothing.
bool SlotHolds(const ValueSlot& slot, std::string_view path, std::string_view key,
               const std::string_view* value) {
  const auto slotPath = Text::TrimView(slot.path);
  if (slotPath.empty() || slotPath.back() == '\\') return false;
  return slotPath == Text::TrimView(path) && Text::TrimView(slot.key) == Text::TrimView(key) &&
         (!value || Text::TrimView(slot.value) == Text::TrimView(*value));
}

}  // namespace

ValueSlot* FindValue(Ring<ValueSlot>& cache, std::string_view path, std::string_view stamp,
                     std::string_view key, const std::string_view* value) {
  const auto wantedStamp = Text::TrimView(stamp);
  if (wantedStamp.empty()) return nullptr;
  for (auto& slot : cache.slots) {
    if (SlotHolds(slot, path, key, value) && Text::TrimView(slot.stamp) == wantedStamp) {
      return &slot;
    }
  }
  return nullptr;
}

bool HoldsValue(const Ring<ValueSlot>& cache, std::string_view path, std::string_view key,
                std::string_view value) {
  for (const auto& slot : cache.slots) {
    if (SlotHolds(slot, path, key, &value)) return true;
  }
  return false;
}

void ForgetValue(std::string_view path, std::string_view key) {
  const auto wantedPath = Text::TrimView(path);
  for (auto* cache : {&State().readCache, &State().writeCache}) {
    for (auto& slot : cache->slots) {
      if (Text::EqualNoCase(Text::TrimView(slot.path), wantedPath) &&
          Text::SameText(slot.key, key)) {
        slot = ValueSlot{};
      }
    }
  }
}

std::string CurrentStamp(const std::string& path) {
  const Platform::FileInfo info = Platform::Stat(path);
  return info.exists ? StampOf(info) : std::string();
}

std::string KeepingStamp(const Platform::FileInfo& info) {
  return info.exists && Platform::ChangeWouldShow(info) ? StampOf(info) : std::string();
}

}  // namespace Data
