// The looks at a leftover on the disk that decide its recovery, and the read-only reads of a
// databank file that Mendra and `zav doctor` make. See zav/leftovers.h.

#include "zav/leftovers.h"

#include <string_view>

#include "common/platform.h"
#include "zav/root.h"

namespace Data {

using Layout::Holder;
using Layout::Leftover;
using Layout::Recovery;

Holder HolderOfLockText(const std::string& text) {
  if (!Platform::IsLockText(text)) return Holder::kNone;
  // A lock with this program's own text is one it failed to delete when it was done: it holds
  // none while it looks at one.
  if (text == Platform::LockText()) return Holder::kDead;
  switch (Platform::OwnerOfLock(text)) {
    case Platform::LockOwner::Alive:
      return Holder::kAlive;
    case Platform::LockOwner::Dead:
      return Holder::kDead;
    case Platform::LockOwner::Unknown:
      break;
  }
  return Holder::kUnknown;
}

bool RemoveLeftover(const std::string& path, const Leftover& judged) {
  const std::string text = Platform::ReadLockFile(path);
  const Platform::FileInfo info = Platform::Stat(path);
  Leftover now = judged;
  now.holder = HolderOfLockText(text);
  now.empty = info.exists && info.length == 0;
  now.link = info.link;
  return Layout::RecoveryOf(now) == Recovery::kRemove && Platform::BreakLockFile(path, text);
}

bool PutBack(const std::string& path, const std::string& owner) {
  return !Platform::Stat(owner).exists && Platform::RenameWithoutLock(path, owner);
}

bool Discard(const std::string& path) {
  const std::string text = Platform::ReadLockFile(path);
  const Holder holder = HolderOfLockText(text);
  return (holder == Holder::kNone || holder == Holder::kDead) &&
         Platform::BreakLockFile(path, text);
}

Leftover Examine(const std::string& path, int64_t now, double waitedSeconds) {
  const Platform::FileInfo info = Platform::Stat(path);
  if (!info.exists) return {};
  const Layout::Looked looked{true, info.link, info.length, info.modified};
  return Layout::FactsOf(Layout::Parse(Platform::StoredName(path)).kind, looked,
                 HolderOfLockText(Platform::ReadLockFile(path)), now, waitedSeconds);
}

std::vector<std::pair<std::string, std::string>> ReadDatabankFile(const std::string& path) {
  std::vector<std::pair<std::string, std::string>> entries;
  Layout::ReadersView view;
  Platform::ReadLines(path, [&](std::string_view line) {
    if (auto seen = view.Sees(line)) entries.push_back(std::move(*seen));
  });
  return entries;
}

std::vector<std::pair<std::string, std::string>> ReadRootDatabank() {
  return ReadDatabankFile(ZAV::kRootDatabank);
}

}  // namespace Data
