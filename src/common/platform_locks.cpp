// Lock files: a file made exclusively that names the program holding it. Exclusive creation is
// carried by every file system, network ones included, where advisory locks stay with one
// computer (sshfs) and Windows' sharing modes stay with Wine; the text tells a waiter whether
// the holder still runs, or at least whether the lock has stood unchanged for the system's
// seven seconds.

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/platform.h"
#include "common/platform_host.h"
#include "common/stopwatch.h"
#include "zav/layout.h"

namespace Platform {

namespace {

constexpr std::string_view kHead = "ZAV lock ";
// A lock whose holder cannot be told is stale once it has stood unchanged as long as a swap file
// may.
constexpr double kUnchangedFor = Layout::kStaleAfterSeconds;
constexpr size_t kLockTextMost = 512;

// The lock files this program holds now (TakeLockFile). The program has one thread: a lock it
// holds itself is its caller's, and waiting for it would never end.
std::vector<std::string>& Held() {
  static std::vector<std::string> held;
  return held;
}

std::string_view Owner(std::string_view text) {
  text.remove_prefix(kHead.size());
  while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.remove_suffix(1);
  return text;
}

// The blank-separated words of a text.
std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  for (size_t at = 0; at < text.size();) {
    const size_t end = std::min(text.find(' ', at), text.size());
    if (end > at) words.emplace_back(text.substr(at, end - at));
    at = end + 1;
  }
  return words;
}

bool IsProcessNumber(std::string_view word) {
  constexpr size_t kMostDigits = 20;
  return !word.empty() && word.size() <= kMostDigits &&
         word.find_first_not_of("0123456789") == std::string_view::npos;
}

// A text from the shared folder as a message may quote it: on one line, control bytes as "?",
// cut short when long.
std::string Shown(std::string_view text) {
  constexpr size_t kMostShown = 80;
  while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.remove_suffix(1);
  std::string shown(text.substr(0, kMostShown));
  for (char& c : shown) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  }
  return text.size() > kMostShown ? shown + "..." : shown;
}

// A lock is made holding its whole text, line end and all (see CreateLock). A text without
// it, empty, cut short or zero-filled, is what a power cut or a crash of the system left of a
// lock whose data never reached the disk (or, on Windows, a lock in the moment between its
// making and its text): nobody can tell its holder. Such a lock is left over once the file
// has stood unchanged for the system's seven seconds, by its own stamp: a waiter that went by
// its own patience alone would give up before that, and the lock would stand for ever.
bool Whole(std::string_view text) {
  return IsLockText(text) && text.size() >= 2 && text.substr(text.size() - 2) == "\r\n";
}

bool LeftByACut(const FileInfo& info, std::string_view text) {
  if (Whole(text)) return false;
  const double age =
      static_cast<double>(CurrentHost().FileClockNow()) / 1e9 - static_cast<double>(info.modified);
  return info.exists && age > kUnchangedFor;
}

// A lock as one look saw it. A lock taken again is a new file, with another identity or stamp,
// even when its holder's text is the same.
struct Sighting {
  std::string text;
  uint64_t identity = 0;
  int64_t modified = 0;
  int64_t modifiedNs = 0;
  bool operator==(const Sighting&) const = default;
};

// Since when each lock in this program's way has stood as it was first seen. A wait may be
// shorter than the system's seven seconds (the writers' turn); the next wait for the same lock
// goes on counting, so that a lock whose holder cannot be told is judged left over in the end.
struct Standing {
  Sighting seen;
  Stopwatch since;
};

std::map<std::string, Standing>& Standings() {
  static std::map<std::string, Standing> standings;
  return standings;
}

double StandingFor(const std::string& path, const Sighting& sighting) {
  auto [at, first] = Standings().try_emplace(path, Standing{sighting, Stopwatch()});
  if (!first && !(at->second.seen == sighting)) at->second = Standing{sighting, Stopwatch()};
  return at->second.since.Elapsed();
}

}  // namespace

const std::string& LockText() {
  static const std::string text = std::string(kHead) + CurrentHost().ProcessOwner() + "\r\n";
  return text;
}

bool IsLockText(std::string_view text) {
  return text.substr(0, kHead.size()) == kHead && text.find('=') == std::string_view::npos;
}

LockOwner OwnerOfLock(std::string_view text) {
  if (!IsLockText(text)) return LockOwner::Unknown;
  return CurrentHost().OwnerState(std::string(Owner(text)));
}

std::string HolderOfLock(std::string_view text) {
  // kind, computer, boot, process, start
  const std::vector<std::string> words = IsLockText(text) ? Words(Owner(text)) : Words("");
  if (words.size() == 5 && IsProcessNumber(words[3])) {
    return "process " + words[3] + " on " + Shown(words[1]);
  }
  const std::string what = text.empty() ? "an empty lock" : "\"" + Shown(text) + "\"";
  return "a program that cannot be told (" + what + ")";
}

// A lock is never a symbolic link: nothing of the file one points to is judged or kept.
std::string ReadLockFile(const std::string& path) {
  File file(path, File::Mode::ReadToCopy);
  std::string text(kLockTextMost, '\0');
  const int64_t got = file.IsOpen() ? file.Read(text.data(), static_cast<int64_t>(text.size())) : 0;
  text.resize(static_cast<size_t>(got));
  return text;
}

bool BreakLockFile(const std::string& path, std::string_view judged) {
  // Another program may have broken it and taken the lock since the judgement: its text
  // differs then (another process, or this one's own lock taken again).
  return ReadLockFile(path) == judged && DeleteWithoutLock(path);
}

namespace {

// How a lock in the way is judged: whether it is left over, and whether the wait has lasted
// long enough to give up on it.
struct Judgement {
  bool leftOver = false;
  bool givingUp = false;
};

Judgement Judge(const std::string& path, const std::string& text, Deadline& deadline) {
  // This program's own text: a lock it could not delete when it was done (it holds none while
  // it waits for one). A whole text naming a program of this computer is judged by that
  // program alone; only a lock whose holder cannot be told is judged by its stamp, which takes
  // another look at the file.
  LockOwner owner = text == LockText() ? LockOwner::Dead : OwnerOfLock(text);
  bool exists = true;
  double unchanged = 0;
  if (owner == LockOwner::Unknown || !Whole(text)) {
    const FileInfo info = Stat(path);
    exists = info.exists;
    unchanged = StandingFor(path, {text, info.identity, info.modified, info.modifiedNs});
    if (LeftByACut(info, text)) owner = LockOwner::Dead;
  }
  Judgement judgement;
  judgement.leftOver = exists && (owner == LockOwner::Dead ||
                                  (owner == LockOwner::Unknown && unchanged > kUnchangedFor));
  const double judging = owner == LockOwner::Unknown ? kUnchangedFor + 1 : 0;
  judgement.givingUp = GivenUpOn(path, text) || deadline.Passed(judging);
  return judgement;
}

// The pause between two looks at a lock in the way: about a network round trip at first, so
// that a lock let go is noticed at once; longer while the same holder keeps it (a long rebuild),
// so that waiters do not crowd the file server, but never long.
constexpr int kFirstPauseMs = 1;
constexpr int kLongestPauseMs = 8;

}  // namespace

File TakeLockFile(const std::string& path) {
  if (std::find(Held().begin(), Held().end(), path) != Held().end()) return File();
  // One bound for the whole wait, however often the lock passes from program to program; a
  // holder that cannot be told gets the time it takes to judge its lock left over.
  Deadline deadline(WaitSeconds());
  constexpr int kUnseenTries = 100;  // a lock that cannot be made, with nothing in the way
  int pause = kFirstPauseMs;
  std::string holder;  // the text of the lock in the way at the last look
  for (int unseen = 0;;) {
    File lock = File::Lock(path, LockText());
    if (lock.IsOpen()) {
      Held().push_back(path);
      Standings().erase(path);
      return lock;
    }
    // While the lock stands, each look reads its text only, and its name once after each pause:
    // the making of a lock (a new file and a link) is tried again once the name is free.
    for (bool standing = true; standing;) {
      const std::string text = ReadLockFile(path);
      if (text.empty() && !PathTaken(path)) {
        // Let go meanwhile, or it cannot be made with nothing in the way.
        if (!PathTaken(FolderOf(path)) || ++unseen >= kUnseenTries) return lock;
        Yield(kFirstPauseMs);
        break;
      }
      const Judgement judgement = Judge(path, text, deadline);
      if (judgement.leftOver && BreakLockFile(path, text)) {
        Standings().erase(path);
        break;
      }
      if (judgement.givingUp) {
        GiveUpOn(path, text);
        return lock;
      }
      pause = text == holder ? std::min(pause * 2, kLongestPauseMs) : kFirstPauseMs;
      holder = text;
      Yield(pause);
      standing = ExactFileExists(path);
    }
  }
}

// The lock's own handle tells whether its name still holds it, without reading its text; where
// the file system cannot tell files apart, or keeps a deleted name while it is open (Windows),
// the text does, once the handle is closed.
void ReleaseLockFile(File& lock, const std::string& path) {
  if (!lock.IsOpen()) return;
  auto& held = Held();
  held.erase(std::remove(held.begin(), held.end(), path), held.end());
  const Answer deleted = CurrentHost().DeleteLock(lock.handle_, path);
  lock.Close();
  if (deleted == Answer::Unknown && ReadLockFile(path) == LockText()) DeleteWithoutLock(path);
}

}  // namespace Platform
