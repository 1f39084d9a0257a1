#pragma once

// Interface files: entries that one application appends and another reads and consumes from
// the top, and the source line that names a message's sender.

#include <string>

#include "zav/text_pair.h"

namespace File {

// ---- Logging ("VOK_use.log") -----------------------------------------------------------------
bool InterfaceLogging();
void ResetInterfaceLog(bool keepOld);

// ---- Start-up and paths ----------------------------------------------------------------------
void InitInterfaceFileAccess();
std::string ResolveInterfacePath(const std::string& name);

// ---- Entries (path: in and out, it holds the resolved path afterwards) ----------------------
void WriteInterfaceEntry(std::string& path, const std::string& text);
std::string ReadInterfaceFile(std::string& path);
void DeleteTopEntry(std::string& path);
std::string MakeSwapCopyName(const std::string& path);

// DeleteTopEntry with its outcome, for the messaging module, which must not hand out a message
// it could not remove. True when the top entry has left the file; false when the file was
// missing or empty or the entry could not be removed, and then the file keeps its entries.
bool RemoveTopEntry(std::string& path);

// ---- Source lines ----------------------------------------------------------------------------
std::string AddSourceLine(std::string& source, const std::string& text);  // source: in and out
TextPair ParseSourceLine(const std::string& text);  // first: Source, second: Text
TextPair LastSourceRecord();
std::string StripOuterLineBreaks(std::string& text);  // text: in and out

}  // namespace File
