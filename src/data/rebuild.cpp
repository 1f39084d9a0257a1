// The standard method of SetValue: the databank is rebuilt through its swap file. The rename
// to the swap path takes the lock; the rebuilt file replaces the old one; deleting the swap
// file releases the lock. When any step fails the old databank is put back, so that a failed
// write never costs the databank an entry.

#include "common/platform.h"
#include "zav/text.h"
#include "zav/data.h"
#include "data/writing.h"

namespace Data {

namespace {

constexpr size_t kFlushAt = 64 * 1024;
constexpr int kRenameTries = 250;        // one pause of about a millisecond between tries
constexpr float kRenameSeconds = 0.25f;  // and no longer than this by the timer

// Lines the rebuild drops: blank lines, lines with an empty key or an empty value, and every
// entry line of the key being written.
bool Dropped(std::string_view line, const std::string& key) {
  const auto trimmed = Text::TrimView(line);
  if (trimmed.empty() || trimmed.front() == '=' || trimmed.back() == '=') return true;
  const size_t equals = line.find('=');
  return equals != std::string_view::npos && Text::SameKey(line.substr(0, equals), key);
}

// Copies the lines of `from` into `to` as `copy` turns them out, and then `tail`.
bool CopyLines(Platform::File& from, Platform::File& to, const LineCopy& copy,
               const std::string& tail) {
  // Kept from call to call: a fresh buffer of this size for every rebuild would be handed
  // back to the system and asked for again each time.
  static std::string out;
  out.clear();
  Platform::LineReader reader(from);
  std::string_view line;
  int64_t offset;
  while (reader.Next(line, offset)) {
    copy(line, out);
    if (out.size() >= kFlushAt) {
      if (!to.Write(out)) return false;
      out.clear();
    }
  }
  out += tail;
  return out.empty() || to.Write(out);
}

// Renames the databank to its swap path, which takes the lock. A program searching the
// databank holds it open for that moment (for writing, under a shared lock), which refuses the
// rename: it is tried again for about a quarter of a second while the databank is still
// there. A timer that goes back (midnight) ends the tries at once.
bool TakeLock(const std::string& path, const std::string& swap) {
  const float start = Platform::Timer();
  for (int tries = 1;; ++tries) {
    if (Platform::RenameFile(path, swap)) return true;
    const float elapsed = Platform::Timer() - start;
    if (tries >= kRenameTries || elapsed < 0 || elapsed >= kRenameSeconds) return false;
    if (!Platform::Stat(path).exists) return false;
    Platform::Yield(1);
  }
}

// Puts the old databank back from the swap file after a failed rebuild. When that is not
// possible the swap file stays: it holds the only full copy.
void PutBack(const std::string& path, const std::string& swap) {
  if (Platform::Stat(path).exists) Platform::DeleteFile(path);
  Platform::RenameFile(swap, path);
}

}  // namespace

Rebuilt RebuildWithout(const std::string& name, const std::string& path, const std::string& key,
                       const std::string& value) {
  Rebuilt result;
  const std::string swap = AllocateSwap(name);
  const std::string entry = Text::TrimView(value).empty()
                                ? std::string()
                                : Text::Trim(key) + "=" + Text::Trim(value) + "\r\n";

  if (!Platform::Stat(path).exists) {
    // Nothing to rebuild and no lock taken: a removal is done, a value starts a new file.
    if (entry.empty()) {
      result.ok = true;
      return result;
    }
    Platform::File bank(path, Platform::File::Mode::Append);
    result.bankChannel = bank.Channel();
    result.ok = bank.Write(entry);
    return result;
  }

  return RebuildThroughSwap(
      path, swap,
      [&](std::string_view line, std::string& out) {
        if (!Dropped(line, key)) AppendLine(out, line);
      },
      entry);
}

Rebuilt RebuildThroughSwap(const std::string& path, const std::string& swap, const LineCopy& copy,
                           const std::string& tail) {
  Rebuilt result;
  if (!TakeLock(path, swap)) return result;  // the databank stays as it was
  bool copied = false;
  {
    Platform::File bank(path, Platform::File::Mode::Append);
    Platform::File old(swap, Platform::File::Mode::Read);
    result.bankChannel = bank.Channel();
    result.swapChannel = old.Channel();
    copied = bank.IsOpen() && old.IsOpen() && CopyLines(old, bank, copy, tail) && !old.ReadFailed();
  }
  if (!copied) {
    PutBack(path, swap);
    return result;
  }
  Platform::DeleteFile(swap);
  result.ok = true;
  return result;
}

}  // namespace Data
