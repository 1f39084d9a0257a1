#pragma once

// Interface files: entries that one application appends and another reads and consumes from
// the top, and the source line that names a message's sender.

#include <string>

#include "common/text_pair.h"

namespace File {

// ---- Logging ("VOK_use.log") -----------------------------------------------------------------
bool InterfaceLogging();
void ResetInterfaceLog(bool keepOld);

// ---- Start-up and paths ----------------------------------------------------------------------
void InitInterfaceFileAccess();
std::string ResolveInterfacePath(const std::string& name);

// ---- Entries (path: in and out, it holds the resolved path afterwards) ----------------------
// False when the entry could not be written whole (it is then ended, so that it stays apart
// from the next entry, as far as the disk lets it).
bool WriteInterfaceEntry(std::string& path, const std::string& text);
std::string ReadInterfaceFile(std::string& path);
void DeleteTopEntry(std::string& path);
std::string MakeSwapCopyName(const std::string& path);

// DeleteTopEntry with its outcome. True when the top entry has left the file; false when the
// file was missing or empty or the entry could not be removed, and then the file keeps its
// entries.
bool RemoveTopEntry(std::string& path);
// Reading and removing the top entry in one step, for the messaging module: `text` receives the
// text of the very entry that this call took out of the file (as ReadInterfaceFile gives it),
// empty when it took none. Two receivers on one file never take the same entry. Logs the
// "Read" text and the "Deleted top entry" text, as a read followed by a removal does.
bool TakeTopEntry(std::string& path, std::string& text);

// ---- Source lines ----------------------------------------------------------------------------
std::string AddSourceLine(std::string& source, const std::string& text);  // source: in and out
TextPair ParseSourceLine(const std::string& text);  // first: Source, second: Text
TextPair LastSourceRecord();
std::string StripOuterLineBreaks(std::string& text);  // text: in and out

}  // namespace File
