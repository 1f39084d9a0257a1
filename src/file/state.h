#pragma once

// Module state of the interface files, alive for the whole run. Only the module's own files
// include this header.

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

  Platform::Bytes removal;  // the read of an interface file whose top entry is removed

  TextPair lastSource;  // the record of the latest ParseSourceLine (Source, Text)
};

FileState& State();

// Writes one text to the module's usage log "VOK_use.log". Callers test the switch first.
void LogUse(const std::string& text);

}  // namespace File
