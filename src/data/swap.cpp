// The swap-file lock: one file per databank in the databank temporary folder whose existence
// means that some process is rebuilding that databank. AllocateSwap only waits until the file
// is gone; the rebuild takes the lock by creating the file (see rebuild.cpp).
//
// A swap file can be left behind by a program that died. This store's own lock is a lock file
// (Platform::TakeLockFile) that names its program: one whose program is known to have died
// goes at once, one whose program cannot be told (another computer) after the time-out, and
// one whose program lives never. An empty swap file that can be deleted (nobody on this
// computer holds it open) is left over too and goes at once. Programs of the older way
// rename the databank itself to the swap path, so a swap file with entries may hold the only
// full copy of the databank: after the time-out it is never just deleted, it goes back (see
// RecoverSwap).

#include <cmath>
#include <optional>
#include <string_view>

#include "common/platform.h"
#include "common/stopwatch.h"
#include "format/lines.h"
#include "data/state.h"
#include "zav/data.h"
#include "zav/layout.h"
#include "zav/leftovers.h"
#include "zav/log.h"
#include "zav/text.h"

namespace Data {

namespace {

constexpr double kWaitingEvery = 1.0;  // seconds between waiting texts

std::string SwapPathFor(const std::string& name, const std::string& fileName) {
  return State().tempFolder + "\\" + Layout::SwapFileName(name, fileName);
}

std::string SwapPath(const std::string& name) {
  return SwapPathFor(name, Platform::StoredName(name));
}

// The swap path by the databank's name as given. For a databank that is missing: paths are
// found without regard to case, so this finds the swap file that a program of the older way
// made when it renamed the databank away under its stored name.
std::string GivenNameSwapPath(const std::string& name) {
  const size_t last = name.rfind('\\');
  return SwapPathFor(name, last == std::string::npos ? name : name.substr(last + 1));
}

// The facts of the swap file whose lock text is `text`, after `waited` seconds of waiting (0
// before the first look found it).
Layout::Leftover SwapSeen(const std::string& swap, const std::string& text, double waited) {
  // A look at the name, made only while a program waits on it: a symbolic link goes at once.
  // Empty only when it is so now, not merely gone since the read: a lock made meanwhile must
  // not be deleted.
  const Platform::FileInfo info = Platform::Stat(swap);
  const Layout::Looked looked{info.exists, info.link, info.length, info.modified};
  // A swap file is judged by the wait on it, never by its own time.
  return Layout::FactsOf(Layout::Kind::kSwapFile, looked, Data::HolderOfLockText(text), 0,
                         waited);
}

// A swap file whose program is known to have died: a lock file naming a dead program, or an
// empty file that nobody holds open (its deletion fails while one does); deleted. So is a
// symbolic link under the swap file's name.
bool LeftOverLock(const std::string& swap, const std::string& text) {
  const Layout::Leftover seen = SwapSeen(swap, text, 0);
  return Layout::RecoveryOf(seen) == Layout::Recovery::kRemove && Data::RemoveLeftover(swap, seen);
}

// The swap file's restore against the databank's lines as they stand now.
Layout::SwapRestore RestoreAgainst(const std::string& path) {
  Layout::SwapRestore restore;
  Platform::File file(path, Platform::File::Mode::Read);
  Platform::LineReader reader(file);
  std::string_view line;
  int64_t offset;
  while (reader.Next(line, offset)) restore.Held(line);
  return restore;
}

// Brings a timed-out swap file's entries back and removes it; false while a living program
// holds it (or it cannot be read). With the databank missing the swap file is put back in its
// place; otherwise the databank may be a copy that the dead program had only begun, or one
// that others wrote to since: every entry of the swap file whose key the databank lacks is
// appended to it. Nothing the databank holds is replaced, and doing it twice adds nothing.
// A symbolic link put in the swap file's place meanwhile is neither moved nor read.
// The swap file's entries that the databank at `path` lacks (SwapRestore), as they stand in
// it; false when the swap file cannot be read.
bool MissingFrom(const std::string& path, const std::string& swap, std::string& missing) {
  const Layout::SwapRestore restore = RestoreAgainst(path);
  Platform::File file(swap, Platform::File::Mode::ReadToCopy);
  if (!file.IsOpen()) return false;
  Platform::LineReader reader(file);
  std::string_view line;
  int64_t offset;
  while (reader.Next(line, offset)) {
    if (restore.Restores(line)) (missing += line) += "\r\n";
  }
  return !file.ReadFailed();
}

bool RecoverSwap(const std::string& path, const std::string& swap) {
  const bool stands = Platform::Stat(path).exists;
  std::string missing;
  if (stands && !MissingFrom(path, swap, missing)) return false;
  switch (Layout::RestoreStepOf(stands, !missing.empty())) {
    case Layout::RestoreStep::kPutBack:
      return Platform::RenameWithoutLock(swap, path);
    case Layout::RestoreStep::kAppendLacking:
      // On the disk before the swap file, their only other copy, goes.
      if (!Platform::AppendToFile(path, missing, true)) return false;
      break;
    case Layout::RestoreStep::kDiscard:
      break;
  }
  return Platform::DeleteWithoutLock(swap);
}

// How a swap file is looked for. A lock of this store is made under the exact name that its
// rebuild looked for, so rebuilds and writers look for that name: one stat. Only a databank
// that is missing is looked for in any spelling, which on Linux costs a listing of the folder:
// a program of the older way may have renamed it away under another.
enum class Look { ExactName, AnySpelling };

bool SwapStands(const std::string& swap, Look look) {
  return look == Look::ExactName ? Platform::ExactFileExists(swap) : Platform::Stat(swap).exists;
}

// Brings a swap file that has been waited on for `waited` seconds back or removes it, as its
// recovery says; kLeave while its holder lives or it is not stale yet. False when it should go
// and cannot.
bool Recover(const std::string& swap, const std::string& path, const std::string& text,
             double waited, Layout::Recovery& recovery) {
  const Layout::Leftover seen = SwapSeen(swap, text, waited);
  recovery = Layout::RecoveryOf(seen);
  if (recovery == Layout::Recovery::kRemove) return Data::RemoveLeftover(swap, seen);
  if (recovery == Layout::Recovery::kRestore) return RecoverSwap(path, swap);
  return true;
}

// How long a stale lock whose removal fails is tried again before the wait gives up on it.
constexpr double kRemovalRetrySeconds = 1.0;

// Ends a wait on a swap file that still stands: the reason names it and its holder.
bool GiveUp(const std::string& swap, const std::string& text, Look look) {
  if (!SwapStands(swap, look)) return true;
  Platform::GiveUpOn(swap, text);
  return false;
}

// Waits while the swap file stands; a stale one is brought back (RecoverSwap). False when the
// wait ended with the file still there (the reason: Platform::WaitFailure): a living program
// held it for the whole bound (Platform::WaitSeconds), or a stale one could not be brought back.
bool AwaitSwap(const std::string& swap, const std::string& path, Look look) {
  std::optional<Platform::Stopwatch> waiting;  // from the first look that found the file
  double refusedAt = -1;  // the first failed removal of the stale lock, on the timer (-1: none)
  Platform::Stopwatch sinceWaitingText(0);     // a waiting mark rounded up may stand ahead
  Platform::Deadline deadline(Platform::WaitSeconds());
  std::string seen;                            // the lock's text when the wait began
  std::string text;
  bool alive = false;  // the text names a living program
  // The lock's text is read now and then, not at every look: on Windows a lock held open by a
  // reader stays in the way of its next owner after its deletion.
  for (int looks = 0; SwapStands(swap, look); ++looks) {
    if (looks % 64 == 0) {
      text = Platform::ReadLockFile(swap);
      alive = Data::HolderOfLockText(text) == Layout::Holder::kAlive;
    }
    // Removed at once; one that comes back again and again still ends the wait.
    if (LeftOverLock(swap, text)) {
      if (deadline.Passed(Layout::kStaleAfterSeconds + 1)) return GiveUp(swap, text, look);
      continue;
    }
    Platform::Yield(1);
    const double now = Platform::Timer();
    // Another program's lock that took the place of the one waited for has its own time.
    if (Platform::IsLockText(text) && text != seen) {
      seen = text;
      waiting.reset();
    }
    if (!waiting) waiting.emplace(now);
    if (sinceWaitingText.Elapsed(now) > kWaitingEvery) {
      if (State().logging) Log::LogDatabankIO("!!! Swap conflict [" + swap + "] Waiting...");
      sinceWaitingText = Platform::Stopwatch(std::nearbyint(now));
    }
    const double waited = waiting->Elapsed(now);
    // A swap file that a living program holds is waited for up to the bound, and never
    // removed: the wait ends, and the caller's write fails without writing. Any other gets
    // the time it takes to be judged stale, even under a shorter bound.
    Layout::Recovery recovery = Layout::Recovery::kLeave;
    if (Layout::SwapWaitOver(waited)) {
      // A stale lock that cannot go yet (a network server may keep a vanished client's hold
      // on it for a moment) is tried again at the next looks for a second. Another waiter may
      // have removed it first and a program taken the lock since: that one is waited for.
      const bool recovered = Recover(swap, path, text, waited, recovery);
      if (!recovered) {
        const std::string judged = text;
        text = Platform::ReadLockFile(swap);
        if (text != judged) {
          refusedAt = -1;
          alive = Data::HolderOfLockText(text) == Layout::Holder::kAlive;
        } else if (refusedAt < 0) {
          refusedAt = now;
        } else if (Platform::Stopwatch(refusedAt).Elapsed(now) > kRemovalRetrySeconds) {
          return GiveUp(swap, text, look);
        }
      }
      if (recovered && recovery != Layout::Recovery::kLeave) {
        Log::LogDatabankIO("!!! Swap conflict [" + swap + "] TIMEOUT. File removed.");
      }
    }
    const double judging = alive ? 0 : Layout::kStaleAfterSeconds + 1;
    if (Platform::GivenUpOn(swap, text) || deadline.Passed(judging)) return GiveUp(swap, text, look);
  }
  // Gone at the last look: free, even if another program takes it again at once (its rebuild
  // is the next one to wait for, not a reason to give up).
  return true;
}

// AwaitSwap, remembering a lock that a living program kept through the whole time-out.
bool WaitForSwap(const std::string& swap, const std::string& path, Look look) {
  const bool free = AwaitSwap(swap, path, look);
  State().heldSwap = free ? std::string() : swap;
  return free;
}

}  // namespace

std::string AllocateSwap(const std::string& name) {
  const std::string swap = SwapPath(name);
  WaitForSwap(swap, ResolveDatabankPath(name), Look::ExactName);
  if (State().logging) {
    Log::LogDatabankIO("Database [" + name + "] ==>> allocated swap [" + swap + "]");
  }
  return swap;
}

// Every write looks, so the look costs one stat: the lock's name is made from the databank's
// name as given (not its stored name, which costs two more), and only that exact name is
// looked for. Windows, where the look is needed, matches names in any case anyway; on Linux a
// lock under another spelling is missed, and the rebuild's hold on the databank still keeps
// the writer out while it copies.
bool RebuildUnderWay(const std::string& name) {
  const std::string swap = GivenNameSwapPath(name);
  // This program's own lock is the one its write holds (TakeWritersLock).
  return Platform::ExactFileExists(swap) && Platform::ReadLockFile(swap) != Platform::LockText();
}

bool RebuildLockStands(const std::string& name) {
  const std::string swap = GivenNameSwapPath(name);
  if (!Platform::ExactFileExists(swap)) return false;
  const std::string text = Platform::ReadLockFile(swap);
  return Platform::IsLockText(text) && text != Platform::LockText();
}

// Waits for the very file the look found: a wait on another spelling could end at once and
// leave the writer looking again and again.
bool AwaitRebuild(const std::string& name) {
  return WaitForSwap(GivenNameSwapPath(name), ResolveDatabankPath(name), Look::ExactName);
}

// Several writers may find the lock free at one moment; one creation wins, and the others wait
// for the winner's rebuild and try again, instead of giving up on a write that nothing stands
// in the way of. A lock just deleted may refuse its creation for a moment without standing
// (on Windows while another program still has it open), so a failure with no lock in sight is
// tried again a few times before it counts. Bounded by the wait's bound, so a lock taken over
// and over ends the tries.
Platform::File TakeSwap(const std::string& swap, const std::string& path) {
  constexpr int kUnseenTries = 100;  // about a millisecond apart
  Platform::Deadline deadline(Platform::WaitSeconds());
  for (int unseen = 0;;) {
    Platform::File lock = Platform::File::Lock(swap, Platform::LockText());
    if (lock.IsOpen()) return lock;
    const bool stands = Platform::ExactFileExists(swap);
    if (deadline.Passed(Layout::kStaleAfterSeconds + 1)) {
      if (stands) Platform::GiveUpOn(swap, Platform::ReadLockFile(swap));
      return lock;
    }
    if (stands) {
      // The wait just before gave up on this very lock: one time-out is all a write waits.
      if (State().heldSwap == swap || !WaitForSwap(swap, path, Look::ExactName)) return lock;
    } else if (++unseen >= kUnseenTries) {
      return lock;  // the lock cannot be made here: the folder or its rights
    } else {
      Platform::Yield(1);
    }
  }
}

Platform::File TakeWritersLock(const std::string& name, const std::string& path) {
  return TakeSwap(GivenNameSwapPath(name), path);
}

void ReleaseWritersLock(Platform::File& lock, const std::string& name) {
  if (lock.IsOpen()) Platform::ReleaseLockFile(lock, GivenNameSwapPath(name));
}

bool AwaitMissingDatabank(const std::string& name) {
  const std::string path = ResolveDatabankPath(name);
  return Platform::Stat(path).exists ||
         WaitForSwap(GivenNameSwapPath(name), path, Look::AnySpelling);
}

}  // namespace Data
