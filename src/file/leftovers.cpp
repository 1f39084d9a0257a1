// Entries that a removal of the top entry, killed part-way, left outside the interface file.
// Programs of the older way move the file to a swap copy "VOK.<name>.<n>.<r>.TMP" in the
// interface temporary folder and copy all but its top entry back; one that died leaves the
// copy, with the file missing, part copied back or whole. On Windows this store's own removal
// moves the held file aside to "<new file>.OLD" before the new file takes its place; a kill
// between the two renames leaves that beside the file. A swap copy, once older than seven
// seconds (the system's rule for a stale swap file), comes back at the next removal: moved
// back whole when the file is missing, otherwise the entries after its top entry that the file
// lacks are appended and it goes. A finished removal's top entry is not brought back, and
// bringing back twice adds nothing. A symbolic link under a leftover's name is removed, and
// nothing it points to is read or moved.
//
// A file moved aside comes back at once: its remover's hold keeps every other program from
// renaming it while the remover lives, so a claim that succeeds finds a dead remover's file.
// Its removal finished only if the file begins with the new file the remover wrote (writers
// only append); otherwise a sender made the file anew in the moment between the renames, and
// the top entry, which no receiver was given, comes back too.

#include <set>
#include <string_view>
#include <vector>

#include "common/bytes.h"
#include "common/platform.h"
#include "data/scan.h"
#include "file/copies.h"
#include "file/entry_format.h"
#include "file/state.h"
#include "zav/layout.h"
#include "zav/leftovers.h"
#include "zav/text.h"

namespace File {

namespace {

// The facts that decide what becomes of the leftover `file`, of the kind `kind`.
Layout::Leftover Judged(const std::string& file, Layout::Kind kind) {
  const Platform::FileInfo info = Platform::Stat(file);
  const Layout::Looked looked{info.exists, info.link, info.length, info.modified};
  return Layout::FactsOf(kind, looked, Layout::Holder::kNone, Platform::SecondsSinceEpoch(), 0);
}

// The entries of an interface text, each from its separator line up to the next one, with
// CR LF line ends whatever ends its lines in the text.
std::vector<std::string> EntriesOf(std::string_view bytes) {
  std::vector<std::string> entries;
  Layout::Lines lines(bytes);
  Layout::EntryReader<Layout::Lines> reader(lines);
  for (Layout::Entry entry; reader.Next(entry);) entries.push_back(entry.Whole());
  return entries;
}

// What of `rest` the file does not hold yet: the remainder when the file is a beginning of it
// (a copy back cut anywhere, even inside an entry), otherwise each entry of it that the file
// holds fewer times (entries that other programs appended meanwhile stand among them).
std::string Lacking(std::string_view file, std::string_view rest) {
  if (file.size() <= rest.size() && rest.compare(0, file.size(), file) == 0) {
    return std::string(rest.substr(file.size()));
  }
  const auto held = EntriesOf(file);
  std::multiset<std::string> unmatched(held.begin(), held.end());
  std::string lacking;
  for (const std::string& entry : EntriesOf(rest)) {
    const auto match = unmatched.find(entry);
    if (match != unmatched.end()) {
      unmatched.erase(match);
    } else {
      lacking += entry;
    }
  }
  return lacking;
}

bool StartsWith(std::string_view text, std::string_view start) {
  return text.size() >= start.size() && text.compare(0, start.size(), start) == 0;
}

bool ReadFileAt(const std::string& path, std::string& bytes,
                Platform::File::Mode mode = Platform::File::Mode::Read) {
  Platform::File file(path, mode);
  Platform::Bytes read;
  if (!file.IsOpen() || !Platform::ReadWhole(file, read)) return false;
  bytes.assign(read.View());
  return true;
}

// A swap copy of the file `name` in `folder` (moved aside, for Kind::kAsideCopy), the first
// such name not taken.
std::string FreeName(const std::string& folder, const std::string& name, Layout::Kind kind) {
  for (uint32_t attempt = 1;; ++attempt) {
    std::string free = folder + "\\" + Layout::SwapCopyName(name, attempt, 0);
    if (kind == Layout::Kind::kAsideCopy) free = Layout::AsideName(free);
    if (!Platform::PathTaken(free)) return free;
  }
}

// `leftover`, of the kind `kind`, lies in `folder`, named for the file `name`.
void BringBack(const std::string& path, const std::string& name, const std::string& leftover,
               const std::string& folder, Layout::Kind kind) {
  if (!Platform::Stat(path).exists && Platform::RenameWithoutLock(leftover, path)) return;
  // Claimed under a new name of the same kind first, so that two programs never both bring it
  // back; one killed after the claim leaves a leftover that is found again.
  const std::string claimed = FreeName(folder, name, kind);
  if (!Platform::RenameWithoutLock(leftover, claimed)) return;
  std::string copy, file;
  // Never through a symbolic link put under the claimed name: its bytes would be appended.
  if (!ReadFileAt(claimed, copy, Platform::File::Mode::ReadToCopy)) return;
  if (Platform::Stat(path).exists && !ReadFileAt(path, file)) return;
  std::string mendedRest, mendedWhole;
  const std::string_view rest = Layout::WithCrLfLineEnds(Layout::SplitTopEntry(copy).rest, mendedRest);
  const bool unfinished = kind == Layout::Kind::kAsideCopy && !StartsWith(file, rest);
  const std::string lacking =
      Lacking(file, unfinished ? Layout::WithCrLfLineEnds(copy, mendedWhole) : rest);
  // On the disk before the leftover, their only other copy, goes.
  if (!lacking.empty() && !Platform::AppendToFile(path, lacking, true)) return;
  Platform::DeleteWithoutLock(claimed);
}

// Brings back the leftovers of the kind `kind` for the file at `path` that lie in `folder`.
void BringBackFrom(const std::string& path, const std::string& folder, Layout::Kind kind) {
  const std::string name = path.substr(path.find_last_of('\\') + 1);
  for (const std::string& file : Platform::FilesIn(folder)) {
    const Layout::Parsed parsed = Layout::Parse(file);
    if (parsed.kind != kind || !Text::EqualNoCase(parsed.owner, name)) continue;
    const std::string leftover = folder + "\\" + file;
    const Layout::Leftover judged = Judged(leftover, kind);
    switch (Layout::RecoveryOf(judged)) {
      case Layout::Recovery::kRestore:
        BringBack(path, name, leftover, folder, kind);
        break;
      case Layout::Recovery::kRemove:  // a symbolic link under a leftover's name
        Data::RemoveLeftover(leftover, judged);
        break;
      case Layout::Recovery::kLeave:
        break;
    }
  }
}

}  // namespace

void BringBackLeftovers(const std::string& path) {
  if (!State().tempFolder.empty()) BringBackFrom(path, State().tempFolder, Layout::Kind::kSwapCopy);
  BringBackFrom(path, Platform::FolderOf(path), Layout::Kind::kAsideCopy);
}

}  // namespace File
