#pragma once

// What `zav` tells of itself: the usage, summary, description and options of each command.
// These texts are the one source of `zav --help`, `zav help COMMAND`, the manual page and the
// shell completion (tools/manuals makes the last two from them at build time).

#include <string>
#include <vector>

#include "program_arguments.h"

namespace ZavCli {

struct OptionHelp {
  const char* name;     // "--wait SECONDS": the option and, after a blank, its value
  const char* meaning;  // one sentence
};

// What the shell completion offers for a command's operands.
enum class Operands { kNone, kFiles, kCommands, kLogs };

struct CommandHelp {
  const char* name;
  const char* arguments;    // the operands after the options: "BANK KEY"
  const char* summary;      // one line, in zav --help
  const char* description;  // paragraphs, for zav help COMMAND and the manual page
  std::vector<OptionHelp> options;
  Operands operands;
};

const std::vector<CommandHelp>& CommandHelps();
const CommandHelp* FindCommandHelp(const std::string& name);
// "zav receive [--wait SECONDS] [--app NAME] [--json]"
std::string Usage(const CommandHelp& command);
// All that zav help COMMAND and zav COMMAND --help print.
std::string CommandHelpText(const CommandHelp& command);

// What zav --help prints under its usage line: the commands and the notes below.
const Cli::ProgramText& ZavProgram();
// The paragraphs that hold for every command: names of databanks and files, standard input,
// the output, the drives. Each paragraph ends with a blank line.
extern const char* const kNotes;
// "0  done\n1  nothing to show: ...": the exit statuses, one a line.
std::string ExitStatusLines();

}  // namespace ZavCli
