#pragma once

// The databank store: key/value text files shared by every ZAV application.
//
// A databank is a text file of lines "key = value" ended by CR LF. Keys match trimmed and
// without regard to case; the first line of a key wins; a key whose value is empty counts as
// absent. A databank is named by a text (`name` below): a name with a ":" is a full path
// (C:\Shared\STATUS), a name without one lies in the program folder, and a full name that
// begins with "\" lies in the databank temporary folder. Reads are answered from small caches
// while the file keeps its stamp (time and length), so a change by any program is seen.
//
// No call reports an error by throwing: a read that fails gives an empty text, 0 or an empty
// TextPair; a write that fails leaves the databank with every entry it had. With logging on
// (ResetDatabankLog) every call records what it did in "Database_IO.log" in the program folder.

#include "zav/version.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "zav/text_pair.h"

namespace Data {

// ---- Logging ("Database_IO.log") -------------------------------------------------------------

// Whether the databank calls write their log; off until ResetDatabankLog.
bool DatabankLogging();
// Clears "Database_IO.log" in the program folder (keepOld: it becomes "Database_IO.log.x",
// replacing the old copy; otherwise it is deleted) and turns the databank logging on for the
// rest of the run. A delete or rename that fails still turns it on.
void ResetDatabankLog(bool keepOld);

// ---- Naming and start-up --------------------------------------------------------------------

// Finds the databank temporary folder (FindTemporaryFolder) and, when the root databank
// C:\FileLoc did not hold it, writes it there under "Temporary path". Called by the first
// databank call of a program; calling it again finds the folder again.
void InitDatabankAccess();
// The path of the file a databank name stands for (see the top of this header). Reads no
// file (the first call of a program starts databank access, which reads C:\FileLoc); never
// fails.
std::string ResolveDatabankPath(const std::string& name);
// The databank temporary folder (swap files; names that begin with "\"); empty until started.
std::string DatabankTempFolder();
// A temporary folder as a module's start-up looks for it: "Temporary path" of the root
// databank, else the variable ZAV, TEMP or TMP, else the program folder. `fromRoot` tells
// whether the root databank held it. Reads C:\FileLoc, writes nothing. The databank store
// and the interface files each keep their own folder found this way.
std::string FindTemporaryFolder(bool& fromRoot);

// ---- Reading ---------------------------------------------------------------------------------

// The value of the key's first entry, trimmed; empty when the databank or the key is missing
// or the file cannot be read. Reads the databank (or answers from the cache while its stamp is
// unchanged). A first entry whose value is empty is removed from the file (RemoveEntry).
std::string Query(const std::string& name, const std::string& key);
// The trimmed text before the line's first "="; empty when there is none. Touches no file.
std::string KeyOfLine(std::string_view line);
// The trimmed text after the line's first "="; the whole line trimmed when there is none.
std::string ValueOfLine(std::string_view line);

// ---- Swap-file lock --------------------------------------------------------------------------

// The path of the databank's swap file, the lock a program holds while it rebuilds the whole
// file: the databank temporary folder, "\MEB.", the databank's folder name ("Root" for
// C:\FileLoc), ".", its file name, ".TMP". Waits while a file stands there; one still there
// after seven seconds is taken as stale and deleted (when it cannot be deleted, the wait ends
// and the path is returned all the same). Never creates the file; reads no contents.
std::string AllocateSwap(const std::string& name);

// ---- Writing ---------------------------------------------------------------------------------

// Stores the value under the key: over the old value in place when it fits, as a new line at
// the end when the key is new, otherwise by rebuilding the file under its swap-file lock. A
// blank value removes the key. A missing databank file is created. Refused (nothing written)
// when the key holds a line break or "=", or the value a line break. On failure the databank
// keeps every entry it had, and the write cache is not filled. Writes the databank (and its
// swap file while it rebuilds).
void SetValue(const std::string& name, const std::string& key, const std::string& value);
// Removes every entry line of the key (SetValue with an empty value); rebuilds the databank
// under its swap-file lock. Does nothing to a missing databank.
void RemoveEntry(const std::string& name, const std::string& key);

// SetValue and RemoveEntry with their outcome. True when the databank holds the value
// afterwards (written now or already there; for a blank value or TryRemoveEntry, the key has
// no entry left). False when nothing was written: a blank name or key, a key or value that
// SetValue refuses, a databank that cannot be written (no access, a full disk, looking only),
// or a rebuild that could not take the swap-file lock or complete (a read-only databank is
// never rebuilt); the databank then keeps every entry it had. SetValue and RemoveEntry are
// these calls with the outcome dropped.
bool TrySetValue(const std::string& name, const std::string& key, const std::string& value);
bool TryRemoveEntry(const std::string& name, const std::string& key);

// Turns one line of a databank into what the rewritten databank holds in its place: appends
// the new text (each line ended by CR LF) to `out`, or nothing to leave the line out.
using LineCopy = std::function<void(std::string_view line, std::string& out)>;

// Rewrites an existing databank line by line under its swap-file lock, as every rebuild of a
// databank does: waits for the swap file (AllocateSwap) and creates it, writes the new
// databank beside the old one from what `copy` makes of each line, puts it in the old one's
// place in one rename, and deletes the swap file. True when the databank holds the new text;
// false when it is missing or any step failed, and then it keeps every line it had. Other
// programs find the databank whole, old or new, at every moment.
bool RewriteDatabank(const std::string& name, const LineCopy& copy);

// ---- Cache maintenance -----------------------------------------------------------------------

// Empties every cache of the store in this program (reads, writes, lines, line counts, serial
// numbers). Touches no file.
void ClearCaches();
// Empties the cache slots whose databank path, databank name or key equals the text (trimmed,
// without regard to case): for a change another program may make within the same second and
// length. Touches no file.
void InvalidateCaches(const std::string& text);
// The memory that the images of unchanged databanks may take together in this program, in
// bytes (64 MiB unless set): Query answers any key of a databank kept there without reading
// the file, and a write to a large one finds its key's line without reading the file. An image
// costs its file's bytes and about 16 bytes a line; the least recently used goes first, and a
// databank larger than the budget is read on every change. 0 keeps none.
void SetImageBudget(int64_t bytes);

// ---- Line access -----------------------------------------------------------------------------

// The entry on a line of the file, counted from 1: key and value, both trimmed. The empty pair
// when there is no such line, the line holds no "=" or an empty key, or the file is missing.
// Reads the databank (cached while its stamp is unchanged).
TextPair QueryByLineNumber(const std::string& name, int32_t lineNumber);
// The number of lines of the file, a final empty line not counted; 0 for a missing or empty
// file. Reads the databank (cached while its stamp is unchanged).
int32_t CountLines(const std::string& name);
// Every entry of the databank in one pass over the file, in the order of its lines: for each
// line that QueryByLineNumber gives a pair other than the empty pair, `visit` gets the line's
// number and the same key and value, as views valid for that call only. Walking a databank
// line by line with QueryByLineNumber reads the file once per line; this reads it once, and
// holds the file and nothing more. False when the file is missing, empty or cannot be read.
// Neither uses nor fills the caches and writes no log.
using EntryVisitor =
    std::function<void(int32_t lineNumber, std::string_view key, std::string_view value)>;
bool ForEachEntry(const std::string& name, const EntryVisitor& visit);

// ---- Serial lists ----------------------------------------------------------------------------
// A serial list is the values under the keys prefix + 1, prefix + 2, ... up to the first
// number whose value is empty. Each call reads the databank; the writing ones write it.

// The first free number of the list, at least 1 (1 for a missing databank).
int32_t NextSerialNumber(const std::string& name, const std::string& prefix);
// Stores the value under the first free number (SetValue). A blank value stores nothing.
void AppendSerial(const std::string& name, const std::string& prefix, const std::string& value);
// Stores the value under prefix + number: removes the key's old entry, then appends the line.
// Writes nothing when the old entry cannot be removed, or when the prefix holds a line break
// or "=" or the value a line break.
void SimpleAddSerial(const std::string& name, const std::string& prefix, const std::string& value,
                     int32_t number);
// The key of the last entry whose value equals the value (trimmed, without regard to case)
// and whose key contains the prefix; empty when there is none.
std::string FindSerial(const std::string& name, const std::string& prefix,
                       const std::string& value);
// The number in that key after the prefix; 0 when there is none.
int32_t FindSerialNumber(const std::string& name, const std::string& prefix,
                         const std::string& value);
// Takes the value out of the list and moves the last value into its place, so that the list
// keeps no gap. Changes nothing when no entry of the list holds the value. A last value that
// cannot be moved into the place stays under its own key.
void RemoveSerial(const std::string& name, const std::string& prefix, const std::string& value);
// Removes every entry whose key contains the prefix, in one rebuild under the swap-file lock;
// when the rebuild cannot complete the databank keeps every entry.
void RemoveAllSerials(const std::string& name, const std::string& prefix);
// The key of the last entry whose value contains the text (without regard to case); empty
// when there is none. Reads the databank.
std::string FindEntry(const std::string& name, const std::string& text);

// The serial-list writes with their outcome, as TrySetValue tells it. TryAppendSerial: true
// when the value is stored under the first free number (a blank value, which stores nothing,
// too). TrySimpleAddSerial: true when the line was appended. TryRemoveSerial: true when the
// value's entry has left the list, or the list holds none. TryRemoveAllSerials: true when no
// entry whose key contains the prefix is left, a missing databank included. False when a step
// was refused or failed; the databank then keeps every value it had. The calls above are these
// with the outcome dropped.
bool TryAppendSerial(const std::string& name, const std::string& prefix, const std::string& value);
bool TrySimpleAddSerial(const std::string& name, const std::string& prefix,
                        const std::string& value, int32_t number);
bool TryRemoveSerial(const std::string& name, const std::string& prefix, const std::string& value);
bool TryRemoveAllSerials(const std::string& name, const std::string& prefix);

// ---- Flags and soft deletion -----------------------------------------------------------------

// Makes sure the databank exists and carries "INTERNAL FLAG = EXISTS!" and "TDS" (when it was
// created): a missing file is written with those two lines; an existing one gets whichever
// is missing. Writes nothing where something other than a normal file stands at the path.
void CreateDatabank(const std::string& name);
// Deletes the databank's file, unless its "Unreal delete" is "YES": then only its
// "INTERNAL FLAG" becomes "DELETED!" and the file keeps every entry. Nothing for a missing file.
void DeleteDatabank(const std::string& name);

// ---- Text and file-name helpers --------------------------------------------------------------

// The number after the text's leading letters ("Item12" gives 12), rounded to 32 bits; 0 when
// there is none or it does not fit. Touches no file.
int32_t ParseNumberAfterLetters(const std::string& text);
// The first name folder + "\" + 1, 2, 3, ... at which no file exists (looks at each); the
// file is not created, so the name is free only at that moment. `folder` is in and out: it
// gets the "\" when it lacked one.
std::string MakeUniqueFileName(std::string& folder);
// The same for a folder the caller does not need back.
inline std::string MakeUniqueFileName(const std::string& folder) {
  std::string completed = folder;
  return MakeUniqueFileName(completed);
}

}  // namespace Data
