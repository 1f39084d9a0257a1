#pragma once

// Interface files: entries that one application appends and another reads and consumes from
// the top, and the source line that names a message's sender.
//
// An interface file is a text file of entries. Each entry is a header line
// "--- Entry by VOK Default on mm-dd-yyyy hh:mm:ss<fraction>" followed by the entry's text
// lines, all ended by CR LF. Writers append; a reader takes the top (oldest) entry and then
// removes it. Any line that begins with "---" starts an entry.
//
// A file is named by a text: a name with a ":" is a full path, a name without one lies in the
// program folder. The calls that take `std::string& path` write the resolved path back into
// the caller's variable; each has a form for a path the caller does not need back. No call
// throws; a call that fails writes or removes nothing and returns an empty text or false. With
// logging on (ResetInterfaceLog) every call records what it did in "VOK_use.log" in the
// program folder.

#include "zav/version.h"

#include <string>
#include <string_view>

#include "zav/host.h"
#include "zav/text_pair.h"

namespace File {

// ---- Logging ("VOK_use.log") -----------------------------------------------------------------

// Whether the interface-file calls write their log; off until ResetInterfaceLog.
bool InterfaceLogging();
// Clears "VOK_use.log" in the program folder (keepOld: it becomes "VOK_use.log.x", replacing
// the old copy; otherwise it is deleted) and turns the interface-file logging on for the rest
// of the run.
void ResetInterfaceLog(bool keepOld);

// ---- Start-up and paths ----------------------------------------------------------------------

// Finds the interface temporary folder (where swap copies go) as Data::FindTemporaryFolder
// does, and writes it under "Temporary path" into C:\FileLoc when that did not hold it. Run
// by the first interface-file call of a program.
void InitInterfaceFileAccess();
// The path a file name stands for (a name without ":" goes into the program folder). Reads
// no file (the first call of a program starts interface-file access); never fails.
std::string ResolveInterfacePath(const std::string& name);

// ---- Entries ---------------------------------------------------------------------------------

// Appends one entry (header line, then the text and CR LF) to the file, creating a missing
// file. Writes nothing when the path or the text is empty or only blanks, when the text would
// forge another entry (EntryTextProblem), or the file cannot be opened. False when the entry
// could not be written whole (a full disk): it is then ended as far as the disk lets it, so that
// it stays apart from the next entry. False, too, when nothing was written.
bool WriteInterfaceEntry(std::string& path, const std::string& text);
inline bool WriteInterfaceEntry(const std::string& path, const std::string& text) {
  std::string resolved = path;
  return WriteInterfaceEntry(resolved, text);
}

// Why the text cannot be an entry's text, empty when it can: a line of it that begins with
// "---" would start another entry for every reader, with a header and a source line of the
// writer's choosing. Lines end at CR LF, a lone CR or a lone LF, as readers end them. Texts of
// several lines are welcome otherwise. Touches no file.
std::string EntryTextProblem(std::string_view text);

// The text lines of the top entry, each followed by CR LF, without the header; empty when the
// file is missing, empty or cannot be read. Reads the file; removes nothing.
std::string ReadInterfaceFile(std::string& path);
inline std::string ReadInterfaceFile(const std::string& path) {
  std::string resolved = path;
  return ReadInterfaceFile(resolved);
}
// The same read, telling also what the file was when it was opened (`seen.exists` false when
// it could not be): a length and a time that go with the entry read, without another look.
std::string ReadInterfaceFile(std::string& path, Platform::FileInfo& seen);

// Removes the top entry: holds the file against writers and other removals, writes every entry
// after the top one to a new file beside it and puts that file in its place with one rename, so
// that the file is never missing and a program killed at any step loses no entry. When the
// file cannot be held (about 2 s of writers) or a step fails, the file keeps every entry.
// Nothing for a missing or empty file.
void DeleteTopEntry(std::string& path);
inline void DeleteTopEntry(const std::string& path) {
  std::string resolved = path;
  DeleteTopEntry(resolved);
}

// DeleteTopEntry with its outcome: true when the top entry has left the file; false when the
// file was missing or empty or the entry could not be removed, and then the file keeps its
// entries. A reader that must not hand out an entry twice uses this one.
bool RemoveTopEntry(std::string& path);
inline bool RemoveTopEntry(const std::string& path) {
  std::string resolved = path;
  return RemoveTopEntry(resolved);
}

// Reading and removing the top entry in one step: `text` receives the text of the very entry
// that this call took out of the file (as ReadInterfaceFile gives it), empty when it took none.
// Two receivers on one file never take the same entry. Logs the "Read" text and the "Deleted
// top entry" text, as a read followed by a removal does.
bool TakeTopEntry(std::string& path, std::string& text);

// A free name for the swap copy of a resolved, existing interface file: the interface
// temporary folder, "\VOK.", the file's name, ".", an attempt counter and a random number in
// hexadecimal, ".TMP". Looks at each candidate; creates nothing.
std::string MakeSwapCopyName(const std::string& path);

// ---- Source lines ----------------------------------------------------------------------------
// A message's text begins with the source line "SET SOURCE = <computer>" and CR LF.

// Where the local ID comes from when a text lacks its source: STATUS::GetLocalID for a program,
// asked only when it is needed. The interface files lie below the STATUS registry, so the
// caller hands it down.
using LocalIdSource = std::string (*)();

// The text marked with its source line: "SET SOURCE = ", the source, CR LF and the text;
// empty when the text is blank. A source that is blank or "0.0.0.0" becomes the local ID
// (`localId`, e.g. STATUS::GetLocalID, which reads the STATUS databank), in the caller's
// variable too.
std::string AddSourceLine(std::string& source, const std::string& text, LocalIdSource localId);
inline std::string AddSourceLine(const std::string& source, const std::string& text,
                                 LocalIdSource localId) {
  std::string completed = source;
  return AddSourceLine(completed, text, localId);
}

// Splits a text that begins with "SET SOURCE" (in any case) into its source (first) and the
// text after the source line (second, trimmed, one outer CR LF removed); any other text gives
// the local ID (`localId`) and the whole text. The record is also kept as LastSourceRecord().
TextPair ParseSourceLine(const std::string& text,
                         LocalIdSource localId);  // first: Source, second: Text
// The record ParseSourceLine returned last in this program; empty before the first.
TextPair LastSourceRecord();

// Takes one CR LF off the front and one off the end of the text (in the caller's variable)
// and returns the result trimmed of blanks. Touches no file.
std::string StripOuterLineBreaks(std::string& text);
inline std::string StripOuterLineBreaks(const std::string& text) {
  std::string stripped = text;
  return StripOuterLineBreaks(stripped);
}

}  // namespace File
