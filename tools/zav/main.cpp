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

// When a command writes to the drive. Until it starts writing (Zav::StartWriting) it only
// looks, so that a command refused on its way writes nothing.
enum class Writes {
  kNever,
  kAlways,
  kWithOperand,  // pulse: reads without one, writes the one given
  kOnItsOwn,     // doctor (--fix) and demo judge for themselves
};

struct Command {
  const char* name;
  Zav::Ending (*run)(Zav::Arguments&);
  bool needsDrive;  // stopped while drive C: has no folder
  Writes writes;
};

const Command kCommands[] = {
    {"get", Zav::Get, true, Writes::kNever},
    {"set", Zav::Set, true, Writes::kAlways},
    {"rm", Zav::Remove, true, Writes::kAlways},
    {"list", Zav::List, true, Writes::kNever},
    {"apps", Zav::Apps, true, Writes::kNever},
    {"pulse", Zav::Pulse, true, Writes::kWithOperand},
    {"local-id", Zav::LocalId, true, Writes::kNever},
    {"send", Zav::Send, true, Writes::kAlways},
    {"peek", Zav::Peek, true, Writes::kNever},
    {"receive", Zav::Receive, true, Writes::kAlways},
    {"watch", Zav::Watch, true, Writes::kNever},
    {"log", Zav::Log, true, Writes::kNever},
    {"doctor", Zav::Doctor, false, Writes::kOnItsOwn},
    {"demo", Zav::Demo, false, Writes::kOnItsOwn},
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
  const Zav::CommandHelp& help = *Zav::FindCommandHelp(command.name);
  const std::string usage = Zav::Usage(help);
  for (const std::string& word : words) {
    if (word == "--help" || word == "-h") {
      std::fputs(Zav::CommandHelpText(help).c_str(), stdout);
      return Zav::ExitStatus(Zav::Ending::kDone);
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
      return Zav::ExitStatus(Zav::Ending::kRefused);
    }
    word = *stored;
  }
  const bool writes = WillWrite(command, words);
  Zav::Arguments args(usage, std::move(words));
  if (command.writes != Writes::kOnItsOwn) Platform::SetLookOnly(true);
  try {
    if (const std::string refusal = DriveRefusal(command, writes); !refusal.empty()) {
      throw Zav::Failure{Zav::Ending::kInTheWay, refusal};
    }
    return Zav::ExitStatus(command.run(args));
  } catch (const Zav::Failure& failure) {
    Platform::PrintError(std::string("zav ") + command.name + ": " +
                         Zav::QuotedLines(failure.message) + "\n");
    return Zav::ExitStatus(failure.ending);
  }
}

int Refuse(const std::string& name) {
  return Cli::RefuseUsage(Zav::ZavProgram(), "unknown command '" + name + "' (see zav --help)");
}

// zav help, zav help COMMAND
int Help(const std::vector<std::string>& rest) {
  if (rest.empty()) return *Cli::StandardArguments(Zav::ZavProgram(), {"--help"});
  if (rest.size() > 1) {
    return Cli::RefuseUsage(Zav::ZavProgram(), "zav help takes one command (see zav --help)");
  }
  const Zav::CommandHelp* help = Zav::FindCommandHelp(rest[0]);
  if (!help) return Refuse(rest[0]);
  std::fputs(Zav::CommandHelpText(*help).c_str(), stdout);
  return Zav::ExitStatus(Zav::Ending::kDone);
}

}  // namespace

int main(int argc, char** argv) {
  const Cli::ProgramText& program = Zav::ZavProgram();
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
