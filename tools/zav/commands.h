#pragma once

// The subcommands of `zav`, one function each: the arguments after the command's name in,
// the exit status out. Failures are thrown as ZavCli::Failure.

#include "cli.h"

namespace ZavCli {

// Databanks (databank_commands.cpp)
Ending Get(Arguments& args);
Ending Set(Arguments& args);
Ending Remove(Arguments& args);
Ending List(Arguments& args);

// The registry (registry_commands.cpp)
Ending Apps(Arguments& args);
Ending Pulse(Arguments& args);
Ending LocalId(Arguments& args);

// Messages (message_commands.cpp)
Ending Send(Arguments& args);
Ending Peek(Arguments& args);
Ending Receive(Arguments& args);
Ending Watch(Arguments& args);

// Logs (log_command.cpp)
Ending Log(Arguments& args);

// The drive's health (doctor.cpp) and a drive to try things on (demo.cpp)
Ending Doctor(Arguments& args);
Ending Demo(Arguments& args);

}  // namespace ZavCli
