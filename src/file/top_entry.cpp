// Consuming the top entry of an interface file. The file is held (no writer, no other removal
// and no rename gets in meanwhile), read whole, and everything from its second separator line
// on goes to a new file beside it, which then takes the file's place in one rename. Other
// programs find the file whole at every moment, old or new. A removal killed at any step leaves
// the file as it was or without its top entry, never both and never neither: at most a new
// file that never took its place stays beside it, a copy of entries that are still in the file.
// A writer that comes while the file is held waits, and its entry goes into the new file.

#include "common/bytes.h"
#include "common/platform.h"
#include "zav/text.h"
#include "file/copies.h"
#include "file/entry_format.h"
#include "zav/file.h"
#include "file/state.h"
#include "zav/layout.h"

namespace File {

namespace {

// "<folder>\VOK.<stored name>.<counter>.<random>.TMP" for the given counter.
std::string CopyName(const std::string& folder, const std::string& storedName, uint32_t attempt) {
  const int32_t random = Text::RoundToInt32(Platform::Random() * 4095).value_or(0);
  return folder + "\\" + Layout::SwapCopyName(storedName, attempt, static_cast<uint32_t>(random));
}

// The first such name not taken.
std::string FreeCopyName(const std::string& folder, const std::string& path) {
  const std::string storedName = Platform::StoredName(path);
  for (uint32_t attempt = 1;; ++attempt) {
    const std::string name = CopyName(folder, storedName, attempt);
    if (!Platform::PathTaken(name)) return name;
  }
}

// The new file, beside the old one so that a rename can put it in its place, with the access
// of the file `held` has open. It is made exclusively under the first such name that can be
// made: a taken name fails at once, and the folder is looked at only when a name could not be
// made for another reason.
bool WriteNewFile(const std::string& path, const Platform::File& held, std::string_view bytes,
                  std::string& name, std::string& channel) {
  const std::string folder = Platform::FolderOf(path);
  const std::string storedName = Platform::StoredName(path);
  Platform::File file;
  for (uint32_t attempt = 1; !file.IsOpen(); ++attempt) {
    name = CopyName(folder, storedName, attempt);
    file = Platform::File(name, Platform::File::Mode::CreateExclusive);
    if (!file.IsOpen() && !Platform::PathTaken(name)) break;
  }
  channel = ChannelText(file);
  // On the disk before it takes the file's place: a journaling file system keeps the rename
  // through a power cut, and without the sync the name could then stand for an empty file.
  const bool written = file.IsOpen() && file.TakeAccessOf(held) && file.Write(bytes) && file.Sync();
  const bool made = file.IsOpen();
  file.Close();
  if (made && !written) Platform::DeleteWithoutLock(name);
  return written;
}

struct Removal {
  bool found = false;  // the file was there, holding something
  bool removed = false;
  std::string channelOld, channelNew, newFile;
};

// The file is read in one read of the length its hold found, into a buffer kept from removal to
// removal, and the new file is written straight from it. The hold's open also tells whether
// the file is there and holds anything, so no look at it comes first.
Removal Remove(const std::string& path, std::string& taken) {
  Removal removal;
  Platform::File held(path, Platform::File::Mode::Hold);
  removal.channelOld = ChannelText(held);
  // A file that cannot be held (a writer kept it) is looked at: the removal is then reported
  // as failed, with the name a swap copy would have.
  const Platform::FileInfo seen = held.IsOpen() ? held.Seen() : Platform::Stat(path);
  removal.found = seen.exists && seen.length > 0;
  Platform::Bytes& bytes = State().removal;
  if (!removal.found || !Platform::ReadWhole(held, bytes, held.Seen().length) ||
      bytes.View().empty()) {
    removal.channelNew = ChannelText(Platform::LowestFreeChannel());
    bytes.Trim(Platform::kKeptRoom);
    return removal;
  }
  const Layout::EntrySplit parts = Layout::SplitTopEntry(bytes.View());
  std::string mended;
  if (WriteNewFile(path, held, Layout::WithCrLfLineEnds(parts.rest, mended), removal.newFile,
                   removal.channelNew)) {
    removal.removed = Platform::ReplaceHeldFile(held, path, removal.newFile);
    if (!removal.removed) Platform::DeleteWithoutLock(removal.newFile);
  }
  if (removal.removed) taken = parts.top;
  bytes.Trim(Platform::kKeptRoom);
  return removal;
}

std::string TurnLockOf(const std::string& path) {
  const size_t slash = path.find_last_of('\\');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  return Platform::FolderOf(path) + "\\" + Layout::WritersLockName(name);
}

}  // namespace

WritersTurn TakeWritersTurn(const std::string& path) {
  const std::string lock = TurnLockOf(path);
  WritersTurn turn;
  turn.lock = Platform::TakeLockFile(lock);
  turn.refused = !turn.lock.IsOpen() && Platform::PathTaken(lock);
  return turn;
}

void EndWritersTurn(WritersTurn& turn, const std::string& path) {
  Platform::ReleaseLockFile(turn.lock, TurnLockOf(path));
}

namespace {

bool Take(std::string& path, std::string& text, bool logRead) {
  const Platform::OneCall call;
  text.clear();
  Platform::Randomize(Platform::Timer());
  path = ResolveInterfacePath(path);
  WritersTurn turn = TakeWritersTurn(path);
  if (turn.refused) return false;  // a living program keeps the turn: the entry stays
  BringBackLeftovers(path);
  const Removal removal = Remove(path, text);
  EndWritersTurn(turn, path);
  if (!removal.found) return false;
  if (State().logging) {
    if (logRead && !text.empty()) LogUse("Read (" + path + "," + removal.channelOld + "): [" + text + "]");
    LogUse("Deleted top entry from " + path + "," + removal.channelOld + ", swap " +
           (removal.newFile.empty() ? MakeSwapCopyName(path) : removal.newFile) + "," +
           removal.channelNew);
  }
  return removal.removed;
}

}  // namespace

bool TakeTopEntry(std::string& path, std::string& text) { return Take(path, text, true); }

bool RemoveTopEntry(std::string& path) {
  std::string text;
  return Take(path, text, false);
}

void DeleteTopEntry(std::string& path) { RemoveTopEntry(path); }

std::string MakeSwapCopyName(const std::string& path) {
  return FreeCopyName(State().tempFolder, path);
}

}  // namespace File
