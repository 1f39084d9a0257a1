#pragma once

// The format layer: the rules of the system's files as pure functions, touching no file and
// asking nothing of the host. The names of the files the system makes beside its databanks and
// interface files, how a name is told back, when such a file counts as abandoned and what the
// library does with one it finds; the lines of databanks and interface files; where the files
// are. The library, Mendra and `zav doctor` all go by these rules, so that what the doctor
// reports is what the next program will do. The looks at leftovers on the disk are the data
// module's (zav/leftovers.h).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "zav/version.h"

namespace Layout {

// ---- Names -----------------------------------------------------------------------------------

// The kinds of file the system makes on disk.
enum class Kind {
  kOther,          // a databank, an interface file, or anything else
  kSwapFile,       // "MEB.<parent>.<file>.TMP" in the temporary folder: the lock of a rebuild
  kSwapCopy,       // "VOK.<file>.<n>.<r>.TMP": the copy a removal of the top entry made of its
                   // interface file (in the temporary folder), or the new file it writes
                   // beside the interface file before that takes its place
  kAsideCopy,      // a swap copy + ".OLD" beside the interface file: the old file moved aside
                   // while the new one takes its place (Windows)
  kFreshDatabank,  // "<databank file>.MEB.TMP" beside the databank: a rebuild's new databank
  kWritersLock,    // "VOK.<file>.LCK" beside the interface file: the writers' turn
  kLockInMaking,   // "<lock>.<pid>.lock" beside a lock file (Linux): the lock's text, written
                   // under a name of this process's own before it is linked to the lock's name
  kDeleting,       // "<file>.<pid>.DEL" (the process ID in hexadecimal) beside a deleted file
                   // (Windows): the file moved aside, which frees its name at once, and then
                   // deleted there
};

// The folder name that a databank's swap file carries: "Root" for the name C:\FileLoc exactly
// as given (case counts), otherwise the name of the last folder in the name, or "Root" when
// the name has no folder. Touches no file.
std::string SwapParent(const std::string& databankName);

// "MEB.<parent>.<file>.TMP": the swap file's name (without folder) for the databank named
// `databankName` whose file is called `fileName` (empty when the databank is missing). Touches
// no file.
std::string SwapFileName(const std::string& databankName, const std::string& fileName);

// "VOK.<file>.<counter>.<random>.TMP", the numbers in upper-case hexadecimal: a swap copy's
// name (without folder) for the interface file called `fileName`. Touches no file.
std::string SwapCopyName(const std::string& fileName, uint32_t counter, uint32_t random);

// The name a file moved aside takes: the new file's path (or name) followed by ".OLD".
std::string AsideName(const std::string& newFile);

// The new databank a rebuild writes beside the databank at `databankPath`: the path followed
// by ".MEB.TMP".
std::string FreshDatabankName(const std::string& databankPath);

// "VOK.<file>.LCK": the writers' lock (without folder) of the interface file called `fileName`.
std::string WritersLockName(const std::string& fileName);

// "<lock>.<pid>.lock": the name under which the process `pid` writes the text of the lock file
// `lock` (a path or a name) before it links it to the lock's name.
std::string LockInMakingName(const std::string& lock, uint64_t pid);

// "<file>.<pid>.DEL", the process ID in upper-case hexadecimal: the name to which the process
// `pid` moves the file `file` (a path or a name) to delete it.
std::string DeletingName(const std::string& file, uint64_t pid);

// What a file name (without folder) tells: its kind and the name of the file it belongs to.
// `owner` is the databank's or interface file's name; for a swap file it is "<parent>.<file>"
// as the name carries them (a folder name with dots cannot be told from the file's), which
// SwapFileName with the candidate's name matches. Names are told without regard to case; the
// numbers of a swap copy must be hexadecimal. Kind::kOther (and no owner) for any other name.
struct Parsed {
  Kind kind = Kind::kOther;
  std::string owner;
};
Parsed Parse(const std::string& fileName);

// Whether the leftover called `leftoverName` (without folder) belongs to the databank or
// interface file named `givenName`, as the root databank or a program names it: a swap file
// carries the name's folder and file as SwapFileName makes them from the name as given, any
// other leftover the file's name. Names are told without regard to case. Touches no file.
bool IsLeftoverOf(const std::string& leftoverName, const std::string& givenName);

// ---- Staleness -------------------------------------------------------------------------------

// Seconds that a swap file must stand while a program waits on it, and that a swap copy must
// have stood since its last change, before it counts as abandoned.
inline constexpr double kStaleAfterSeconds = 7.0;

// Whether a swap file that a program has waited on for `waitedSeconds` is abandoned: the wait
// lasted more than kStaleAfterSeconds. A swap file's own time tells nothing: a databank renamed
// to it keeps the time of its last write.
bool SwapWaitOver(double waitedSeconds);

// Whether a swap copy last changed at `modified` is abandoned at `now` (both seconds since
// 1970-01-01 UTC): it is older than kStaleAfterSeconds.
bool SwapCopyStale(int64_t modified, int64_t now);

// ---- The STATUS databank's size ---------------------------------------------------------------

// Longer than this many bytes, the STATUS databank makes every program stop at its start and
// start Mendra to shorten it.
inline constexpr int64_t kLongestSoundStatus = 30720;

// ---- Recovery --------------------------------------------------------------------------------

// Who holds a file that carries a lock's text: nobody (the file carries no lock text), a
// program known to have died, one known to live, or one that cannot be told (another computer).
enum class Holder { kNone, kDead, kAlive, kUnknown };

// What the library does with a leftover it finds.
enum class Recovery {
  kLeave,    // it stays: its owner lives, or it is not abandoned yet
  kRemove,   // it is deleted: it holds nothing that is not elsewhere
  kRestore,  // it goes back: moved into the place of its missing file, or the entries that
             // file lacks are appended to it, and then it is deleted
};

// The facts that decide a leftover's recovery.
struct Leftover {
  Kind kind = Kind::kOther;
  bool empty = false;  // the file holds no byte
  Holder holder = Holder::kNone;
  bool stale = false;    // its kind's staleness rule holds (SwapWaitOver, SwapCopyStale)
  bool link = false;     // the name is a symbolic link (a reparse point on Windows)
};

// What a look at a leftover's name found: whether something stands there, whether that is a
// symbolic link, and the length and last change (seconds since 1970-01-01 UTC) of what it
// names.
struct Looked {
  bool exists = false;
  bool link = false;
  int64_t length = 0;
  int64_t modified = 0;
};

// The facts of a leftover of the kind `kind` from a look at its name and the holder its lock
// text names (Holder::kNone when it carries none or was not read): empty when it stands with
// no byte and no lock text; stale from `waitedSeconds` for a swap file (SwapWaitOver), from
// its last change against `now` for every other kind (SwapCopyStale). Kind::kOther when
// nothing stands there. Every look of the library and the doctor at a leftover goes by this.
Leftover FactsOf(Kind kind, const Looked& looked, Holder holder, int64_t now, double waitedSeconds);

// The library's recovery of a leftover:
// - a symbolic link under a leftover's name, of any kind: removed at once (the link, never
//   what it points to). The system makes no links: one there was put by someone who can write
//   the folder, and what it points to must never reach a shared file;
// - a swap file that a dead program holds, or an empty one without a lock's text: removed at
//   once; one a living program holds: left; any other, once waited out: restored;
// - a swap copy, once stale: restored; a file moved aside: restored at once;
// - a rebuild's new databank: removed (by the next rebuild of its databank);
// - a lock in the making, a file being deleted: left. Their process removes them a moment
//   later; one that a dead process left holds nothing that any program reads;
// - a writers' lock of a dead program: removed; of one that cannot be told, once stale: removed;
//   any other: left;
// - anything else: left.
Recovery RecoveryOf(const Leftover& leftover);

// How a swap file to restore goes back (the library's recovery and `zav doctor --fix` alike):
// moved into the place of its databank when that is missing; deleted when the databank holds
// every entry it would give back (SwapRestore); otherwise what the databank lacks is appended
// to it first, and then it is deleted. (A swap copy goes back by the same steps, the entries
// after its top entry weighed by the removal that brings it back.)
enum class RestoreStep { kPutBack, kDiscard, kAppendLacking };
RestoreStep RestoreStepOf(bool fileStands, bool fileLacksEntries);

// The entries that a swap file gives back to a databank that stands: each of its entry lines
// with a key and a value whose key the databank lacks (without regard to case). Nothing the
// databank holds is replaced, and giving back twice adds nothing. Fed the databank's lines
// first (Held), then asked of the swap file's (Restores).
class SwapRestore {
 public:
  void Held(std::string_view databankLine);
  bool Restores(std::string_view swapLine) const;

 private:
  std::unordered_set<std::string> present_;  // upper-cased
};

// ---- Databank and interface lines -----------------------------------------------------------

// The trimmed text before the line's first "="; empty when there is none.
std::string KeyOfLine(std::string_view line);
// The trimmed text after the line's first "="; the whole line trimmed when there is none.
std::string ValueOfLine(std::string_view line);

// A line whose first three characters are "---" starts a new entry of an interface file;
// nothing else of the header is ever read back.
inline bool IsSeparatorLine(std::string_view line) {
  return line.size() >= 3 && line.substr(0, 3) == "---";
}

// A databank as its readers see it, fed its lines in order: a key (without regard to case) has
// the value of its first entry line, and an entry whose value is empty reads as none (a Query
// removes it). Later entries of a key, and lines without "=", are read by nobody.
class ReadersView {
 public:
  // The key (as written) and value of the line when it is its key's first entry; nothing
  // otherwise. The value may be empty.
  std::optional<std::pair<std::string, std::string>> Sees(std::string_view line);
  // Appends "key=value" and CR LF to `out` when readers see the line with a value: a databank
  // rewritten of these lines alone reads as before.
  void Keep(std::string_view line, std::string& out);

 private:
  std::unordered_set<std::string> keys_;  // upper-cased
};

// ---- Where the files are ---------------------------------------------------------------------

// Where the temporary folder came from: the root databank's "Temporary path", one of the
// variables ZAV, TEMP and TMP (looked at in that order), or, when none names one, the program
// folder.
enum class TemporarySource { kRootDatabank, kVariable, kProgramFolder };
struct TemporaryFolder {
  std::string folder;
  TemporarySource source = TemporarySource::kProgramFolder;
  std::string variable;  // the variable that named it, for TemporarySource::kVariable
};
// The programs' temporary folder, from the root databank's "Temporary path" (`rootValue`, empty
// when it holds none), the variables as `variable` gives them, and the program folder.
TemporaryFolder FindTemporaryFolder(const std::string& rootValue,
                                    const std::function<std::string(const char*)>& variable,
                                    const std::string& programFolder);

// The system path of the databank or interface file named `name`: a name without a drive
// (without ":") stands in the program folder; a path that then begins with "\" (a program
// folder that is not known) stands in the temporary folder.
std::string PathOfName(const std::string& name, const std::string& programFolder,
                       const std::string& temporaryFolder);

// The name of the STATUS databank: the root databank's "STATUS" (`rootValue`), or, when it
// holds none, "STATUS" in the databank temporary folder (which the programs then write back).
std::string StatusDatabankName(const std::string& rootValue, const std::string& temporaryFolder);

// "<application> running": the STATUS key that tells whether an application runs ("Yes",
// "No"). RunningApplication gives the application of such a key, or empty for any other key.
std::string RunningKey(const std::string& application);
std::string RunningApplication(const std::string& key);

// Whether the root databank's key names a file that programs write: the STATUS databank, the
// settings, the message input, an interface file or an outbox.
bool RootKeyNamesFile(const std::string& key);

}  // namespace Layout
