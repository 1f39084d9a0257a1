// zav: the ZAV system's command line. One program with a subcommand for each thing a person
// or a script wants from a ZAV drive: databank values, the registry, messages, logs, a check
// of the drive and a demo drive.

#include <cstdio>
#include <string>
#include <vector>

#include "commands.h"
#include "help.h"
#include "zav/host.h"

namespace {

// When a command writes to the drive. Until it starts writing (ZavCli::StartWriting) it only
// looks, so that a command refused on its way writes nothing.
enum class Writes {
  kNever,
  kAlways,
  kWithOperand,  // pulse: reads without one, writes the one given
  kOnItsOwn,     // doctor (--fix) and demo judge for themselves
};

struct Command {
  const char* name;
  ZavCli::Ending (*run)(ZavCli::Arguments&);
  bool needsDrive;  // stopped while drive C: has no folder
  Writes writes;
};

const Command kCommands[] = {
    {"get", ZavCli::Get, true, Writes::kNever},
    {"set", ZavCli::Set, true, Writes::kAlways},
    {"rm", ZavCli::Remove, true, Writes::kAlways},
    {"list", ZavCli::List, true, Writes::kNever},
    {"apps", ZavCli::Apps, true, Writes::kNever},
    {"pulse", ZavCli::Pulse, true, Writes::kWithOperand},
    {"local-id", ZavCli::LocalId, true, Writes::kNever},
    {"send", ZavCli::Send, true, Writes::kAlways},
    {"peek", ZavCli::Peek, true, Writes::kNever},
    {"receive", ZavCli::Receive, true, Writes::kAlways},
    {"watch", ZavCli::Watch, true, Writes::kNever},
    {"log", ZavCli::Log, true, Writes::kNever},
    {"doctor", ZavCli::Doctor, false, Writes::kOnItsOwn},
    {"demo", ZavCli::Demo, false, Writes::kOnItsOwn},
};

const Command* Find(const std::string& name) {
  for (const Command& command : kCommands) {
    if (name == command.name) return &command;
  }
  return nullptr;
}

bool IsOption(const std::string& word) { return word.size() > 1 && word[0] == '-'; }

bool WillWrite(const Command& command, const std::vector<std::string>& words) {
  if (command.writes == Writes::kAlways) return true;
  if (command.writes != Writes::kWithOperand) return false;
  for (const std::string& word : words) {
    if (!IsOption(word) || (word[1] >= '0' && word[1] <= '9')) return true;
  }
  return false;
}

// Drive C:, where the root databank lies, has no folder at all (no home, no variable).
bool DriveCHasNoFolder() {
  for (const Platform::Drive& drive : Platform::MappedDrives()) {
    if (drive.letter == 'C' && drive.folder.empty()) return true;
  }
  return false;
}

// Why the command cannot start on these drives; empty when it can. The layer has told what is
// wrong with each drive. A command that only reads goes on where a drive cannot be written (or
// its folder is missing: the files it reads are then missing, and it says which).
std::string DriveRefusal(const Command& command, bool writes) {
  if (!command.needsDrive) return {};
  if (DriveCHasNoFolder()) {
    return std::string(writes ? "nothing done" : "nothing read") +
           ": drive C: has no folder (see above)";
  }
  if (writes && !Platform::DrivesUsable())
    return "nothing done: a drive cannot be written (see above)";
  return {};
}

int Run(const Command& command, std::vector<std::string> words) {
  const ZavCli::CommandHelp& help = *ZavCli::FindCommandHelp(command.name);
  const std::string usage = ZavCli::Usage(help);
  for (const std::string& word : words) {
    if (word == "--help" || word == "-h") {
      std::fputs(ZavCli::CommandHelpText(help).c_str(), stdout);
      return ZavCli::ExitStatus(ZavCli::Ending::kDone);
    }
  }
  // The shared files hold one code page; a character outside it would be stored as another.
  for (std::string& word : words) {
    const auto stored = Platform::FromTerminal(word);
    if (!stored) {
      std::fprintf(stderr,
                   "zav %s: [%s] holds a character that the shared files cannot hold: they "
                   "are written in the Windows code page 1252 (Western European)\nusage: %s\n",
                   command.name, word.c_str(), usage.c_str());
      return ZavCli::ExitStatus(ZavCli::Ending::kRefused);
    }
    word = *stored;
  }
  const bool writes = WillWrite(command, words);
  ZavCli::Arguments args(usage, std::move(words));
  if (command.writes != Writes::kOnItsOwn) Platform::SetLookOnly(true);
  try {
    if (const std::string refusal = DriveRefusal(command, writes); !refusal.empty()) {
      throw ZavCli::Failure{ZavCli::Ending::kInTheWay, refusal};
    }
    return ZavCli::ExitStatus(command.run(args));
  } catch (const ZavCli::Failure& failure) {
    Platform::PrintError(std::string("zav ") + command.name + ": " +
                         ZavCli::QuotedLines(failure.message) + "\n");
    return ZavCli::ExitStatus(failure.ending);
  }
}

int Refuse(const std::string& name) {
  return Cli::RefuseUsage(ZavCli::ZavProgram(), "unknown command '" + name + "' (see zav --help)");
}

// zav help, zav help COMMAND
int Help(const std::vector<std::string>& rest) {
  if (rest.empty()) return *Cli::StandardArguments(ZavCli::ZavProgram(), {"--help"});
  if (rest.size() > 1) {
    return Cli::RefuseUsage(ZavCli::ZavProgram(), "zav help takes one command (see zav --help)");
  }
  const ZavCli::CommandHelp* help = ZavCli::FindCommandHelp(rest[0]);
  if (!help) return Refuse(rest[0]);
  std::fputs(ZavCli::CommandHelpText(*help).c_str(), stdout);
  return ZavCli::ExitStatus(ZavCli::Ending::kDone);
}

}  // namespace

int main(int argc, char** argv) {
  const Cli::ProgramText& program = ZavCli::ZavProgram();
  std::vector<std::string> words = Platform::ProgramArguments(argc, argv);
  if (words.empty()) return Cli::RefuseUsage(program, "no command given (see zav --help)");
  // Options before the command are the command's: zav --json apps is zav apps --json.
  size_t at = 0;
  while (at < words.size() && IsOption(words[at]) && words[at] != "--help" && words[at] != "-h" &&
         words[at] != "--version") {
    ++at;
  }
  if (at == words.size() || IsOption(words[at])) {
    return Cli::StandardArguments(program, {words[at < words.size() ? at : 0]})
        .value_or(Cli::kUsage);
  }
  std::vector<std::string> rest(words.begin() + at + 1, words.end());
  rest.insert(rest.end(), words.begin(), words.begin() + at);
  if (words[at] == "help") return Help(rest);
  const Command* command = Find(words[at]);
  if (!command) return Refuse(words[at]);
  return Run(*command, rest);
}
