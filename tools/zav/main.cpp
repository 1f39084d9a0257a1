// zav: the ZAV system's command line. One program with a subcommand for each thing a person
// or a script wants from a ZAV drive: databank values, the registry, messages, logs, a check
// of the drive and a demo drive.

#include <cstdio>
#include <string>
#include <vector>

#include "commands.h"
#include "zav/host.h"

namespace {

struct Command {
  const char* name;
  const char* arguments;
  const char* summary;
  int (*run)(Zav::Arguments&);
  bool needsDrive;  // refused while a drive variable names no usable folder
  bool looksOnly;   // changes no file: what is missing is told, not made (pulse and doctor
                    // judge by their arguments)
};

const Command kCommands[] = {
    {"get", "BANK KEY", "print the value of KEY (exit 1 when it has none)", Zav::Get, true, true},
    {"set", "[--force] BANK KEY VALUE",
     "write VALUE under KEY (--force: also into a file that does not look like a databank, or "
     "past the STATUS databank's size limit)",
     Zav::Set, true, false},
    {"rm", "BANK KEY", "remove KEY (exit 1 when it was not there)", Zav::Remove, true, false},
    {"list", "[--json] BANK", "every entry: line number, key, value", Zav::List, true, true},
    {"apps", "[--json]", "registered applications: name, running, last login, path, information",
     Zav::Apps, true, true},
    {"pulse", "[MILLISECONDS]", "print the pulse, or set it", Zav::Pulse, true, false},
    {"local-id", "", "print this computer's local ID", Zav::LocalId, true, true},
    {"send", "[--to COMPUTER] TEXT...", "send a message through the message input file", Zav::Send,
     true, false},
    {"peek", "FILE", "print the top entry of an interface file, leaving it in place", Zav::Peek,
     true, true},
    {"receive", "[--wait SECONDS] [--app NAME] [--json]",
     "take the next message for NAME (Zav) from its interface file (exit 1 when none)",
     Zav::Receive, true, false},
    {"watch", "[--count N] [--json] FILE",
     "print each change of an interface file's size, time and top entry, as the spy sees them",
     Zav::Watch, true, true},
    {"log", "[--follow] [--app NAME] [LOG]",
     "print a log (Database_IO, VOK_use, Console_use, STATUS) or list them", Zav::Log, true, true},
    {"doctor", "[--fix] [--json]",
     "check the drive: drives, root databank keys, temporary folder, leftover swap files, "
     "STATUS size (exit 1 when something is wrong)",
     Zav::Doctor, false, false},
    {"demo", "[FOLDER]", "make a small working drive C: in FOLDER (or on the current drive C:)",
     Zav::Demo, false, false},
};

const Cli::ProgramText& Program() {
  static const Cli::ProgramText program = [] {
    Cli::ProgramText text{"zav", "zav [--help] [--version] COMMAND [ARGUMENTS]", ""};
    text.help = "The command line of the ZAV system.\n\nCommands:\n";
    for (const Command& command : kCommands) {
      text.help += "  " + std::string(command.name) + " " + command.arguments + "\n      " +
                   command.summary + "\n";
    }
    text.help +=
        "\nBANK is a databank's path in Windows form (C:\\ZAV\\STATUS), a host path, or a key\n"
        "of the root databank C:\\FileLoc (STATUS). FILE is an interface file named the same\n"
        "way (\"Zav interface\"). Drive C: is the folder named by ZAV_DRIVE_C.\n"
        "Lists print one record a line, fields separated by tabs; --json prints JSON (before or\n"
        "after the command). A text from the files that holds a control character is shown\n"
        "quoted, with C escapes (\"\\e[31m\"), as git shows such names; get prints a value's own\n"
        "bytes into a pipe and quotes it only on a terminal. zav help COMMAND tells one command.\n"
        "Exit status: 0 done; 1 nothing to show, or something found wrong; 2 arguments or input\n"
        "refused, nothing done; 3 a file, folder or drive stood in the way.\n";
    return text;
  }();
  return program;
}

const Command* Find(const std::string& name) {
  for (const Command& command : kCommands) {
    if (name == command.name) return &command;
  }
  return nullptr;
}

bool DriveCHasFolder() {
  for (const Platform::Drive& drive : Platform::MappedDrives()) {
    if (drive.letter == 'C' && drive.folder.empty()) return false;
  }
  return true;
}

int Run(const Command& command, std::vector<std::string> words) {
  const std::string usage = std::string("zav ") + command.name + " " + command.arguments;
  for (const std::string& word : words) {
    if (word == "--help" || word == "-h") {
      std::printf("usage: %s\n\n%s\n", usage.c_str(), command.summary);
      return Cli::kDone;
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
      return Cli::kUsage;
    }
    word = *stored;
  }
  Zav::Arguments args(usage, std::move(words));
  if (command.looksOnly) Platform::SetLookOnly(true);
  try {
    // The layer has told what is wrong with the drive. A command that only looks goes on: a
    // drive that cannot be written can still be read, unless drive C:, where the root databank
    // lies, has no folder at all.
    if (command.needsDrive && !command.looksOnly && !Platform::DrivesUsable()) {
      std::fprintf(stderr, "zav: nothing done: a drive cannot be written (see above)\n");
      return Cli::kCannot;
    }
    if (command.needsDrive && !DriveCHasFolder()) {
      std::fprintf(stderr, "zav: nothing done: drive C: has no folder (see above)\n");
      return Cli::kCannot;
    }
    return command.run(args);
  } catch (const Zav::Failure& failure) {
    Platform::PrintError(std::string("zav ") + command.name + ": " +
                         Zav::QuotedLines(failure.message) + "\n");
    return failure.status;
  }
}

bool IsOption(const std::string& word) { return word.size() > 1 && word[0] == '-'; }

int Refuse(const std::string& name) {
  return Cli::RefuseUsage(Program(), "unknown command '" + name + "' (see zav --help)");
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> words = Platform::ProgramArguments(argc, argv);
  if (words.empty()) return Cli::RefuseUsage(Program(), "no command given (see zav --help)");
  // Options before the command are the command's: zav --json apps is zav apps --json.
  size_t at = 0;
  while (at < words.size() && IsOption(words[at]) && words[at] != "--help" && words[at] != "-h" &&
         words[at] != "--version") {
    ++at;
  }
  if (at == words.size() || IsOption(words[at])) {
    return Cli::StandardArguments(Program(), {words[at < words.size() ? at : 0]})
        .value_or(Cli::kUsage);
  }
  std::vector<std::string> rest(words.begin() + at + 1, words.end());
  rest.insert(rest.end(), words.begin(), words.begin() + at);
  if (words[at] == "help") {  // zav help, zav help COMMAND
    if (rest.empty()) return *Cli::StandardArguments(Program(), {"--help"});
    const Command* command = Find(rest[0]);
    return command ? Run(*command, {"--help"}) : Refuse(rest[0]);
  }
  const Command* command = Find(words[at]);
  if (!command) return Refuse(words[at]);
  return Run(*command, rest);
}
