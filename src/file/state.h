#pragma once

// Module state of the interface files, alive for the whole run. Only the module's own files
// include this header.

#include <cstdint>
#include <string>

#include "common/bytes.h"
#include "zav/text_pair.h"

namespace File {

struct FileState {
  bool logging = false;  // InterfaceLogging: off until ResetInterfaceLog

  std::string tempFolder;  // swap copies and names that begin with "\"; empty: not started
  bool startupGuard = false;
  std::string lastName;  // one-entry memo of ResolveInterfacePath
  std::string lastPath;
  int programFolderChanges = 0;  // Platform::ProgramFolderChanges when the memo was made

  Platform::Bytes removal;  // the read of an interface file whose top entry is removed

  // Where this program's last entry ended: the file (its identity) and its length then. A file
  // found so at the next append still ends with that entry's line end.
  uint64_t endedIdentity = 0;
  int64_t endedLength = -1;

  TextPair lastSource;  // the record of the latest ParseSourceLine (Source, Text)
};

FileState& State();

// Writes one text to the module's usage log "VOK_use.log". Callers test the switch first.
void LogUse(const std::string& text);

}  // namespace File
