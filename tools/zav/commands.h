#pragma once

// The subcommands of `zav`, one function each: the arguments after the command's name in,
// the exit status out. Failures are thrown as Zav::Failure.

#include "cli.h"

namespace Zav {

// Databanks (databank_commands.cpp)
int Get(Arguments& args);
int Set(Arguments& args);
int Remove(Arguments& args);
int List(Arguments& args);

// The registry (registry_commands.cpp)
int Apps(Arguments& args);
int Pulse(Arguments& args);
int LocalId(Arguments& args);

// Messages (message_commands.cpp)
int Send(Arguments& args);
int Peek(Arguments& args);
int Receive(Arguments& args);
int Watch(Arguments& args);

// Logs (log_command.cpp)
int Log(Arguments& args);

// The drive's health (doctor.cpp) and a drive to try things on (demo.cpp)
int Doctor(Arguments& args);
int Demo(Arguments& args);

}  // namespace Zav
