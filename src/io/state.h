#pragma once

// Module state of messaging, alive for the whole run. Only the module's own files include this
// header.

#include <string>

#include "zav/root.h"

namespace IO {

struct IOState {
  bool logging = false;    // ConsoleLogging: off until ResetConsoleLog
  std::string lastSender;  // the source of the last message ReceiveIOMessage took
};

IOState& State();

// The root databank, which names the message input file and the applications' files.
inline const std::string kRootDatabank = ZAV::kRootDatabank;
// The computer identifier that names no particular computer.
inline const std::string kNoComputer = "0.0.0.0";

// Writes one text to the module's usage log "Console_use.log". Callers test the switch first.
void LogConsole(const std::string& text);

}  // namespace IO
