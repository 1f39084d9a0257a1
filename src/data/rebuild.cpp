// The standard method of SetValue: the databank is rebuilt under its swap-file lock. Creating
// the swap file takes the lock; the databank is held against writers while its lines are
// copied into a new file beside it; that file replaces the databank in one rename; deleting
// the swap file releases the lock. At every moment the databank's path holds a whole
// databank, old or new: readers never find it missing or half written, a program killed at
// any step, or a power cut, leaves the old one (or the new one), and a failed step costs
// nothing. Writers that
// come during the copy wait for the new file, so no append or in-place write is lost.

#include <functional>

#include "common/platform.h"
#include "common/stopwatch.h"
#include "zav/text.h"
#include "zav/data.h"
#include "format/lines.h"
#include "data/scan.h"
#include "data/state.h"
#include "data/writing.h"
#include "zav/layout.h"

namespace Data {

namespace {

constexpr int kHoldTries = 1000;  // one pause of about a millisecond between tries
constexpr float kHoldSeconds = 1.0f;  // and no longer than this by the timer

// Lines the rebuild keeps: all but blank lines, lines with an empty key or an empty value, and
// the entry lines of the key being written.
bool Kept(std::string_view line, const Layout::KeyMatcher& key) {
  size_t equals;
  if (key.Matches(line, equals)) return false;
  const auto entry = Layout::SplitEntryLine(line);
  if (!entry) return !Text::TrimView(line).empty();
  return !entry->key.empty() && !entry->value.empty();
}

// Whether a CR LF stands at `at`.
bool CrLfAt(std::string_view text, size_t at) {
  return at + 1 < text.size() && text[at] == '\r' && text[at + 1] == '\n';
}

// The kept lines of `text`, each ended with CR LF. Lines that already end so go over in runs,
// as the bytes they are, so that a databank that keeps most of its lines costs a few copies.
void CopyKeptLines(std::string_view text, const LineKeep& keeps, std::string& out) {
  size_t runStart = 0;
  size_t runEnd = 0;  // kept lines from runStart to here are still to go over
  const auto endRun = [&] {
    out.append(text.substr(runStart, runEnd - runStart));
    runStart = runEnd = 0;
  };
  Layout::Lines lines(text);
  std::string_view line;
  int64_t offset;
  while (lines.Next(line, offset)) {
    if (!keeps(line)) continue;
    const auto at = static_cast<size_t>(offset);
    if (CrLfAt(text, at + line.size())) {
      if (at != runEnd) {
        endRun();
        runStart = at;
      }
      runEnd = at + line.size() + 2;
    } else {
      endRun();
      AppendLine(out, line);
    }
  }
  endRun();
}

// The new databank's text: what `copy` makes of the old one's, then `tail`.
using TextCopy = std::function<void(std::string_view text, std::string& out)>;

// Reads `from` whole (`length`: its size a moment ago) and writes the new databank to `to` in
// one write. The buffer of the new text keeps its room up to the size a kept buffer keeps.
bool CopyText(Platform::File& from, Platform::File& to, const TextCopy& copy,
              const std::string& tail, int64_t length) {
  std::string& out = State().copyBuffer;
  out.clear();
  bool written = false;
  {
    ScratchBytes bytes;
    if (ReadWhole(from, *bytes, length)) {
      copy((*bytes).View(), out);
      out += tail;
      written = out.empty() || to.Write(out);
    }
  }
  if (out.capacity() > Platform::kKeptRoom) std::string().swap(out);
  return written;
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
// lock, so a file already there was left by a rebuild that died, and goes (a symbolic link
// put there goes too, even one that points nowhere). It is made under its exact name, which
// spares the search for the name in other cases.
Platform::File CreateFresh(const std::string& fresh) {
  Platform::File bank(fresh, Platform::File::Mode::CreateExclusive);
  if (!bank.IsOpen() && Platform::PathTaken(fresh) && Platform::DeleteWithoutLock(fresh)) {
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

// The rebuild under the swap-file lock (see the top of this file); the new databank's text is
// what `copy` makes of the old one's, then `tail`.
Rebuilt Rebuild(const std::string& path, const Platform::FileInfo& bank, const std::string& swap,
                const TextCopy& copy, const std::string& tail) {
  Rebuilt result;
  // Appending and inscribing refuse a read-only databank, and a symbolic link at its name (their
  // opens refuse it); so does the rebuild, which would copy the file it points to into the
  // shared folder. The hold below refuses a link put there after this look.
  if (bank.readOnly || bank.link) return result;
  Platform::File lock = TakeSwap(swap, path);
  if (!lock.IsOpen()) return result;  // a living program kept the lock: the databank stays
  // Beside the databank, so that one rename on the same drive puts it in place.
  const std::string fresh = Layout::FreshDatabankName(path);
  bool replaced = false;
  {
    // The new file first, then the old one that is read: they take their channels in the
    // order of the system's rebuild, the new databank's and then the swap file's.
    Platform::File made = CreateFresh(fresh);
    Platform::File held = HoldDatabank(path);
    result.bankChannel = made.Channel();
    result.swapChannel = held.Channel();
    if (held.IsOpen()) {
      // The new file is on the disk before it takes the databank's place: a journaling file
      // system keeps the rename through a power cut or a crash of the system, and without
      // the sync the name could then stand for an empty or zero-filled file. One rename puts
      // it in place, on a network folder too, so this sync is the one the rule needs.
      // The new file takes the old one's access first: it must not open a private databank
      // to the folder's other users, even for the moment before it is written.
      const bool copied = made.IsOpen() && made.TakeAccessOf(held) &&
                          CopyText(held, made, copy, tail, bank.length) && !held.ReadFailed() &&
                          made.Sync();
      made.Close();
      // A program on another computer may have judged this lock left over and broken it: the
      // new file goes in place only while the lock is still this program's.
      replaced = copied && Platform::ReadLockFile(swap) == Platform::LockText() &&
                 PutInPlace(fresh, path, held);
    }
  }
  if (!replaced && Platform::Stat(fresh).exists) Platform::DeleteWithoutLock(fresh);
  // The lock goes last: until then programs that follow the swap-file rule wait.
  Platform::ReleaseLockFile(lock, swap);
  result.ok = replaced;
  return result;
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

  const Platform::FileInfo bank = Platform::Stat(path);
  if (!bank.exists) {
    // Nothing to rebuild and no lock taken: a removal is done, a value starts a new file. The
    // folder must be there to show that the databank is not: one that cannot be reached (its
    // network client gone) shows no file either, and the key may still stand in it.
    if (entry.empty()) {
      result.ok = Platform::PathTaken(Platform::FolderOf(path));
      return result;
    }
    Platform::File created(path, Platform::File::Mode::Append);
    result.bankChannel = created.Channel();
    result.ok = created.Write(entry);
    return result;
  }

  const Layout::KeyMatcher matcher(key);
  return RebuildKeeping(
      path, bank, swap, [&](std::string_view line) { return Kept(line, matcher); }, entry);
}

Rebuilt RebuildThroughSwap(const std::string& path, const Platform::FileInfo& bank,
                           const std::string& swap, const LineCopy& copy, const std::string& tail) {
  return Rebuild(
      path, bank, swap,
      [&](std::string_view text, std::string& out) {
        Layout::Lines lines(text);
        std::string_view line;
        int64_t offset;
        while (lines.Next(line, offset)) copy(line, out);
      },
      tail);
}

Rebuilt RebuildKeeping(const std::string& path, const Platform::FileInfo& bank,
                       const std::string& swap, const LineKeep& keeps, const std::string& tail) {
  return Rebuild(
      path, bank, swap,
      [&](std::string_view text, std::string& out) { CopyKeptLines(text, keeps, out); }, tail);
}

}  // namespace Data
