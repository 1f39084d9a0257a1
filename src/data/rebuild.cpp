// The standard method of SetValue: the databank is rebuilt under its swap-file lock. Creating
// the swap file takes the lock; the databank is held against writers while its lines are
// copied into a new file beside it; that file replaces the databank in one rename; deleting
// the swap file releases the lock. At every moment the databank's path holds a whole
// databank, old or new: readers never find it missing or half written, a program killed at
// any step leaves the old one (or the new one), and a failed step costs nothing. Writers that
// come during the copy wait for the new file, so no append or in-place write is lost.

#include "common/platform.h"
#include "common/stopwatch.h"
#include "zav/text.h"
#include "zav/data.h"
#include "data/entry_line.h"
#include "data/scan.h"
#include "data/state.h"
#include "data/writing.h"

namespace Data {

namespace {

constexpr size_t kFlushAt = 64 * 1024;
constexpr int kHoldTries = 1000;  // one pause of about a millisecond between tries
constexpr float kHoldSeconds = 1.0f;  // and no longer than this by the timer
// The new databank is written beside the old one under this name, so that one rename on the
// same drive puts it in place.
const char* const kFreshEnd = ".MEB.TMP";

// Lines the rebuild drops: blank lines, lines with an empty key or an empty value, and every
// entry line of the key being written.
bool Dropped(std::string_view line, const std::string& key) {
  const auto entry = SplitEntryLine(line);
  if (!entry) return Text::TrimView(line).empty();
  return entry->key.empty() || entry->value.empty() || Text::SameText(entry->key, key);
}

// Copies the lines of `from` into `to` as `copy` turns them out, and then `tail`. `length`:
// the size `from` had a moment ago (-1: unknown).
bool CopyLines(Platform::File& from, Platform::File& to, const LineCopy& copy,
               const std::string& tail, int64_t length) {
  std::string& out = State().copyBuffer;
  out.clear();
  ScratchBytes bytes;
  if (!ReadWhole(from, *bytes, length)) return false;
  Lines lines((*bytes).View());
  std::string_view line;
  int64_t offset;
  while (lines.Next(line, offset)) {
    copy(line, out);
    if (out.size() >= kFlushAt) {
      if (!to.Write(out)) return false;
      out.clear();
    }
  }
  out += tail;
  return out.empty() || to.Write(out);
}

// The databank held against writers for the copy (see Platform::File::Mode::ReadHeld). A
// program that is appending or inscribing holds it for a moment: the hold is tried again for
// about a second while the databank is there.
Platform::File HoldDatabank(const std::string& path) {
  const Platform::Stopwatch stopwatch;
  for (int tries = 1;; ++tries) {
    Platform::File held(path, Platform::File::Mode::ReadHeld);
    if (held.IsOpen()) return held;
    if (tries >= kHoldTries || stopwatch.Elapsed() >= kHoldSeconds) return held;
    if (!Platform::Stat(path).exists) return held;
    Platform::Yield(1);
  }
}

// The new file beside the databank. No other program makes it while this one holds the swap
// lock, so a file already there was left by a rebuild that died, and goes. It is made under
// its exact name, which spares the search for the name in other cases.
Platform::File CreateFresh(const std::string& fresh) {
  Platform::File bank(fresh, Platform::File::Mode::CreateExclusive);
  if (!bank.IsOpen() && Platform::Stat(fresh).exists && Platform::DeleteFile(fresh)) {
    bank = Platform::File(fresh, Platform::File::Mode::CreateExclusive);
  }
  return bank;
}

// Puts the new file in the databank's place in one step. Windows replaces no file that is
// open, even by the program replacing it: then the hold is let go first, and readers that
// have the databank open for a moment are waited for.
bool PutInPlace(const std::string& fresh, const std::string& path, Platform::File& held) {
  if (Platform::ReplaceFile(fresh, path)) return true;
  held.Close();
  for (int tries = 1; tries < kHoldTries; ++tries) {
    if (Platform::ReplaceFile(fresh, path)) return true;
    Platform::Yield(1);
  }
  return false;
}

}  // namespace

Rebuilt RebuildWithout(const std::string& name, const std::string& path, const std::string& key,
                       const std::string& value) {
  Rebuilt result;
  if (!AwaitMissingDatabank(name)) return result;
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
  // Appending and inscribing refuse a read-only databank; so does the rebuild.
  const Platform::FileInfo bankInfo = Platform::Stat(path);
  if (bankInfo.readOnly) return result;
  Platform::File lock(swap, Platform::File::Mode::CreateExclusive);
  if (!lock.IsOpen()) return result;  // another program rebuilds it: the databank stays
  result.swapChannel = lock.Channel();
  const std::string fresh = path + kFreshEnd;
  bool replaced = false;
  {
    Platform::File held = HoldDatabank(path);
    if (held.IsOpen()) {
      Platform::File bank = CreateFresh(fresh);
      result.bankChannel = bank.Channel();
      const bool copied =
          bank.IsOpen() && CopyLines(held, bank, copy, tail, bankInfo.length) && !held.ReadFailed();
      bank.Close();
      replaced = copied && PutInPlace(fresh, path, held);
    }
  }
  if (!replaced && Platform::Stat(fresh).exists) Platform::DeleteFile(fresh);
  // The lock goes last: until then programs that follow the swap-file rule wait.
  lock.Close();
  Platform::DeleteFile(swap);
  result.ok = replaced;
  return result;
}

}  // namespace Data
