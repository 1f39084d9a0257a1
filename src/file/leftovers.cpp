// Entries that a removal of the top entry, killed part-way, left outside the interface file.
// Programs of the older way move the file to a swap copy "VOK.<name>.<n>.<r>.TMP" in the
// interface temporary folder and copy all but its top entry back; one that died leaves the
// copy, with the file missing, part copied back or whole. On Windows this store's own removal
// moves the held file aside to "<new file>.OLD" before the new file takes its place; a kill
// between the two renames leaves that beside the file. A swap copy, once older than seven
// seconds (the system's rule for a stale swap file), comes back at the next removal: moved
// back whole when the file is missing, otherwise the entries after its top entry that the file
// lacks are appended and it goes. A finished removal's top entry is not brought back, and
// bringing back twice adds nothing.
//
// A file moved aside comes back at once: its remover's hold keeps every other program from
// renaming it while the remover lives, so a claim that succeeds finds a dead remover's file.
// Its removal finished only if the file begins with the new file the remover wrote (writers
// only append); otherwise a sender made the file anew in the moment between the renames, and
// the top entry, which no receiver was given, comes back too.

#include <chrono>
#include <set>
#include <string_view>
#include <vector>

#include "common/bytes.h"
#include "common/platform.h"
#include "data/scan.h"
#include "zav/text.h"
#include "file/copies.h"
#include "file/entry_format.h"
#include "file/state.h"

namespace File {

namespace {

constexpr int64_t kStaleAfter = 7;  // seconds
const char* const kAsideEnd = ".OLD";

bool IsAside(const char* end) { return std::string_view(end) == kAsideEnd; }

bool IsHex(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789ABCDEFabcdef") == std::string_view::npos;
}

// Whether `name` is "VOK.<base>.<hex>.<hex>.TMP" followed by `end`, without regard to case.
bool IsCopyOf(std::string_view name, const std::string& base, const std::string& end) {
  const std::string head = "VOK." + base + ".";
  const std::string tail = ".TMP" + end;
  if (name.size() <= head.size() + tail.size() ||
      !Text::EqualNoCase(name.substr(0, head.size()), head) ||
      !Text::EqualNoCase(name.substr(name.size() - tail.size()), tail)) {
    return false;
  }
  const std::string_view numbers =
      name.substr(head.size(), name.size() - head.size() - tail.size());
  const size_t dot = numbers.find('.');
  return dot != std::string_view::npos && IsHex(numbers.substr(0, dot)) &&
         IsHex(numbers.substr(dot + 1));
}

bool Stale(const std::string& file) {
  const int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count();
  return Platform::Stat(file).modified < now - kStaleAfter;
}

// The entries of an interface text, each from its separator line up to the next one, with
// CR LF line ends whatever ends its lines in the text.
std::vector<std::string> EntriesOf(std::string_view bytes) {
  std::vector<std::string> entries;
  Data::Lines lines(bytes);
  EntryReader<Data::Lines> reader(lines);
  for (Entry entry; reader.Next(entry);) entries.push_back(entry.Whole());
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

bool ReadFileAt(const std::string& path, std::string& bytes) {
  Platform::File file(path, Platform::File::Mode::Read);
  Platform::Bytes read;
  if (!file.IsOpen() || !Platform::ReadWhole(file, read)) return false;
  bytes.assign(read.View());
  return true;
}

// "<folder>\VOK.<name>.<counter>.0.TMP<end>", the first such name not taken.
std::string FreeName(const std::string& folder, const std::string& name, const char* end) {
  for (int attempt = 1;; ++attempt) {
    std::string free = folder + "\\VOK." + name + "." + std::to_string(attempt) + ".0.TMP" + end;
    if (!Platform::PathTaken(free)) return free;
  }
}

// `leftover` lies in `folder`, named for the file `name` and ending in `end` after ".TMP".
void BringBack(const std::string& path, const std::string& name, const std::string& leftover,
               const std::string& folder, const char* end) {
  if (!Platform::Stat(path).exists && Platform::RenameFile(leftover, path)) return;
  // Claimed under a new name of the same kind first, so that two programs never both bring it
  // back; one killed after the claim leaves a leftover that is found again.
  const std::string claimed = FreeName(folder, name, end);
  if (!Platform::RenameFile(leftover, claimed)) return;
  std::string copy, file;
  if (!ReadFileAt(claimed, copy)) return;
  if (Platform::Stat(path).exists && !ReadFileAt(path, file)) return;
  std::string mendedRest, mendedWhole;
  const std::string_view rest = WithCrLfLineEnds(SplitTopEntry(copy).rest, mendedRest);
  const bool unfinished = IsAside(end) && !StartsWith(file, rest);
  const std::string lacking =
      Lacking(file, unfinished ? WithCrLfLineEnds(copy, mendedWhole) : rest);
  // On the disk before the leftover, their only other copy, goes.
  if (!lacking.empty() && !Platform::AppendToFile(path, lacking, true)) return;
  Platform::DeleteFile(claimed);
}

void BringBackFrom(const std::string& path, const std::string& folder, const char* end) {
  const std::string name = path.substr(path.find_last_of('\\') + 1);
  for (const std::string& file : Platform::FilesIn(folder)) {
    const std::string leftover = folder + "\\" + file;
    if (IsCopyOf(file, name, end) && (IsAside(end) || Stale(leftover))) {
      BringBack(path, name, leftover, folder, end);
    }
  }
}

}  // namespace

void BringBackLeftovers(const std::string& path) {
  if (!State().tempFolder.empty()) BringBackFrom(path, State().tempFolder, "");
  BringBackFrom(path, Platform::FolderOf(path), kAsideEnd);
}

}  // namespace File
