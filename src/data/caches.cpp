// Emptying the store's five caches: all of them, or the slots that belong to one databank or
// one key. The ring positions decide where the next fill goes; InvalidateCaches leaves them.

#include "zav/text.h"
#include "zav/data.h"
#include "data/image.h"
#include "data/state.h"

namespace Data {

namespace {

// True when any of the columns, trimmed, equals the wanted text without regard to case.
// Compared in place: the waits invalidate once a second, and copies would be made for every
// column of every slot.
template <class... Columns>
bool AnyEquals(std::string_view wanted, const Columns&... columns) {
  return (Text::EqualNoCase(Text::TrimView(columns), wanted) || ...);
}

}  // namespace

void ClearCaches() {
  auto& s = State();
  s.readCache.Clear();
  s.writeCache.Clear();
  s.lineCache.Clear();
  s.serialCache.Clear();
  s.countCache.Clear();
  s.stamps = {};
  ForgetImages();
}

void InvalidateCaches(const std::string& text) {
  auto& s = State();
  const std::string_view wanted = Text::TrimView(text);
  ForgetImagesNaming(wanted);
  for (size_t i = 0; i < 4; ++i) {
    auto& read = s.readCache.slots[i];
    if (AnyEquals(wanted, read.path, read.key)) read = {};
    auto& line = s.lineCache.slots[i];
    if (AnyEquals(wanted, line.name, line.entry.first)) line = {};
    auto& write = s.writeCache.slots[i];
    if (AnyEquals(wanted, write.path, write.key)) write = {};
    auto& serial = s.serialCache.slots[i];
    if (AnyEquals(wanted, serial.name, serial.prefix)) serial = {};
    auto& count = s.countCache.slots[i];
    if (AnyEquals(wanted, count.name)) count = {};
  }
}

}  // namespace Data
