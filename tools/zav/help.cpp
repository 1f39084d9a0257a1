/*
 * Keeps the table of command help and turns it into terminal text. CommandHelps builds the table
 * on its first call; FindCommandHelp looks a name up in it, and Usage puts a row's synopsis
 * together. CommandHelpText lays one row out as a page, while ZavProgram lays all rows out,
 * followed by the general notes. Both break their running text with Wrapped and close with the
 * exit statuses, which ExitStatusLines gathers from kEndings. Wrapped knows only blanks as breaks,
 * so texts must reach it one paragraph at a time.
 */
#include "help.h"

#include <map>

#include "endings.h"

namespace ZavCli {

namespace {

// Shared by the rows where --json goes with every use of the command; pulse spells out its own
// entry, because there it goes only with reading.
const OptionHelp kJson = {"--json", "print JSON (UTF-8) instead of text"};

}  // namespace

// Run in main.cpp dereferences the row of its command without a null test, so a name added to
// kCommands there needs a row here. The row "help" has no counterpart in kCommands, since main
// handles that word before it searches. The order of the rows is the order in which zav --help
// lists them.
const std::vector<CommandHelp>& CommandHelps() {
  // Built on the first call and alive until the program ends, so the reference returned and
  // pointers to its rows stay valid.
  static const std::vector<CommandHelp> commands = {
      {"get",
       "BANK KEY",
       "print the value of KEY (exit 1 when it has none)",
       "Prints the value that the databank BANK holds under KEY, as every program of the system "
       "reads it (keys match without regard to case). Into a pipe or a file the value's own "
       "bytes are written; on a terminal a value holding a control character is shown quoted. "
       "Exit status 1, and nothing printed, when the key has no value.",
       {kJson},
       Operands::kFiles},
      {"set",
       "BANK KEY VALUE",
       "write VALUE under KEY; - reads VALUE from standard input",
       "Writes VALUE under KEY into the databank BANK through the store, as a program of the "
       "system would, and reads it back past every cache. A databank named by a path that is "
       "not there yet is made by its first entry. A key may hold neither \"=\", a line break, a "
       "tab nor another control character and must not be blank; a value may hold no line "
       "break, and a blank value is refused (zav rm removes a key). VALUE - reads the value from "
       "standard input, without its last line end. Refused without --force: a file that does "
       "not look like a databank, and an entry that would make the STATUS databank longer than "
       "the 30720 bytes at which every program stops to have Mendra shorten it.",
       {{"--force",
         "write all the same into a file that does not look like a databank, or past "
         "the STATUS databank's size limit"}},
       Operands::kFiles},
      {"rm",
       "BANK KEY",
       "remove KEY (exit 1 when it was not there)",
       "Removes the entry of KEY from the databank BANK and reads the databank back to see it "
       "gone. Exit status 1, and nothing written, when the key holds no value.",
       {},
       Operands::kFiles},
      {"list",
       "BANK",
       "every entry: line number, key, value",
       "Prints every entry of the databank BANK in one pass over the file: its line number, key "
       "and value, separated by tabs, one entry a line.",
       {kJson},
       Operands::kFiles},
      {"apps",
       "",
       "registered applications: name, running, last login, path, information",
       "Prints each application that registered in the STATUS databank: its name, whether it is "
       "running, its last login, the path of its program and the information it recorded. Exit "
       "status 1 when no application has registered.",
       {kJson},
       Operands::kNone},
      {"pulse",
       "[MILLISECONDS]",
       "print the pulse, or set it",
       "Without MILLISECONDS prints the pulse, the system-wide refresh rate that the STATUS "
       "databank holds under \"Pulse\", and writes nothing (exit status 1 when it holds none: "
       "the programs then take 1000). With MILLISECONDS, a whole number from 1 up, writes it "
       "there for every program, as Wrenview's slider does.",
       {{"--json", "print JSON (UTF-8) instead of text; only while reading the pulse"}},
       Operands::kNone},
      {"local-id",
       "",
       "print this computer's local ID",
       "Prints the local ID that the STATUS databank holds under \"Local ID\", the name by which "
       "the system knows this computer. Another program of the system records it; exit status 1 "
       "when none has.",
       {kJson},
       Operands::kNone},
      {"send",
       "TEXT...",
       "send a message; - reads it from standard input",
       "Sends a message through the message input file, the file that the root databank names "
       "under \"ZAVC PO Input\", with this computer's local ID as its source. The words of TEXT "
       "are joined by blanks; TEXT - reads the message from standard input instead, without its "
       "last line end, so that a message of several lines or of any length can be sent. Each "
       "line end is written as CR LF. A line of the message that begins with \"---\" is refused: "
       "it would forge a second entry.",
       {{"--to COMPUTER", "address the message to the computer with that local ID"}},
       Operands::kNone},
      {"peek",
       "FILE",
       "print the top entry of an interface file, leaving it in place",
       "Prints the top entry of the interface file FILE, the next message its application will "
       "take, and leaves it in place. Exit status 1 when the file holds no entry.",
       {kJson},
       Operands::kFiles},
      {"receive",
       "",
       "take the next message for an application (exit 1 when none)",
       "Takes the next message for the application NAME (Zav unless --app says otherwise) from "
       "the interface file that the root databank names under \"NAME interface\", and prints its "
       "text. Exit status 1 when no message came.",
       {{"--app NAME", "take the message of the application NAME"},
        {"--wait SECONDS", "wait up to SECONDS for a message to come"},
        kJson},
       Operands::kNone},
      {"watch",
       "FILE",
       "print each change of an interface file, as the spy sees it",
       "Prints the size, the time and the top entry of the interface file FILE, and again each "
       "time one of them changes, looking at the pulse as Wrenview's spy does. Writes nothing; "
       "runs until it is ended, or until --count changes were printed.",
       {{"--count N", "end after N reports"}, kJson},
       Operands::kFiles},
      {"log",
       "[LOG]",
       "print a log (Database_IO, VOK_use, Console_use, STATUS) or list them",
       "Without LOG lists the activity logs that lie beside this program, or beside the program "
       "of a registered application (--app), with their sizes and times. With LOG prints that "
       "log: Database_IO, VOK_use, Console_use or STATUS, or the path of a log file.",
       {{"--app NAME", "the logs beside the program of the registered application NAME"},
        {"--follow", "print what is added to the log until the command is ended"},
        kJson},
       Operands::kLogs},
      {"doctor",
       "",
       "check the drive (exit 1 when something is wrong)",
       "Looks at the drive as the system's programs will find it and says what stands in their "
       "way: the drives, the root databank and the files its keys name, the temporary folder, "
       "leftover swap files and copies, the STATUS databank's size, and folders and links that "
       "others could turn against the programs. Writes nothing unless --fix is given. Exit "
       "status 1 when it found a problem or a warning.",
       {{"--fix",
         "do what loses nothing: remove a leftover the next program would remove, put "
         "one back where its file is missing, after waiting for it as that program "
         "would"},
        kJson},
       Operands::kNone},
      {"demo",
       "[FOLDER]",
       "make a small working drive C: in FOLDER (or on the current drive C:)",
       "Makes a small working drive in FOLDER (made when missing), or on the current drive C: "
       "without one: a root databank, a STATUS databank with a local ID and two demo "
       "applications, their interface files and a message input file that the application Zav "
       "reads, so that what zav send sends, zav receive takes. Refused on a drive that already "
       "has a root databank.",
       {kJson},
       Operands::kFiles},
      {"help",
       "[COMMAND]",
       "tell what COMMAND does, or list the commands",
       "Prints the whole help of COMMAND, as zav COMMAND --help does; without COMMAND, what zav "
       "--help prints.",
       {},
       Operands::kCommands},
  };
  return commands;
}

// Names match exactly, case included; an unknown one gives nullptr, which Help in main.cpp turns
// into a refusal.
const CommandHelp* FindCommandHelp(const std::string& name) {
  for (const CommandHelp& command : CommandHelps()) {
    // The loop variable must stay a reference: the address handed out is that of the row in the
    // static table, not of a copy that ends with the loop.
    if (name == command.name) return &command;
  }
  return nullptr;
}

// Options come in table order, before the operands: receive gives "zav receive [--app NAME]
// [--wait SECONDS] [--json]". ZavProgram cuts the first four characters off the result, so the
// prefix "zav " has to keep its length.
std::string Usage(const CommandHelp& command) {
  std::string usage = std::string("zav ") + command.name;
  for (const OptionHelp& option : command.options) usage += std::string(" [") + option.name + "]";
  // A command without operands has "" here, not null, and then gets no trailing blank.
  if (*command.arguments) usage += std::string(" ") + command.arguments;
  return usage;
}

namespace {

// The text in lines of at most 79 characters, the first begun with `indent`, the others with
// `hanging`.
std::string Wrapped(const std::string& text, const std::string& indent,
                    const std::string& hanging) {
  // Counted in bytes, with the lead and without the line end.
  constexpr size_t kWidth = 79;
  // `out` holds the finished lines; `line` is the one being filled, still without its lead.
  std::string out, line;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find(' ', at);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(at, end - at);
    // `out` stays empty until the first line is finished, and that alone tells whether `indent` or
    // `hanging` is due.
    const std::string& lead = out.empty() ? indent : hanging;
    // With a lead of 6 and a line of 67, a word of 5 still fits (6 + 67 + 1 + 5 = 79), while one
    // of 6 starts a new line. The test for an empty line lets a word longer than the width stand
    // whole on its own line, with no blank line before it.
    if (!line.empty() && lead.size() + line.size() + 1 + word.size() > kWidth) {
      out += lead + line + "\n";
      line.clear();
    }
    // Two blanks in a row yield an empty word between them, which still adds its blank. So "0
    // done" keeps both of its blanks, on which the columns of the exit statuses rest.
    line += (line.empty() ? "" : " ") + word;
    // After the last word this is one past the size, which ends the loop as well.
    at = end + 1;
  }
  // The last line is still pending here. An empty text leaves nothing pending and gives an empty
  // string, without a line end.
  if (!line.empty()) out += (out.empty() ? indent : hanging) + line + "\n";
  return out;
}

std::string Wrapped(const std::string& text, const std::string& indent) {
  return Wrapped(text, indent, indent);
}

}  // namespace

std::string ExitStatusLines() {
  // Ordered by number, so the lines come out ascending whatever the order of kEndings, and endings
  // that share a status fall together.
  std::map<int, std::string> meanings;
  for (const EndingRow& row : kEndings) {
    // The first use of a status creates an empty string, which then tells that no separator is
    // due. Status 1 has two rows and becomes "nothing to show: ...; or zav doctor found something
    // wrong".
    std::string& meaning = meanings[row.status];
    meaning += (meaning.empty() ? "" : "; or ") + std::string(row.meaning);
  }
  std::string lines;
  for (const auto& [status, meaning] : meanings) {
    lines += std::to_string(status) + "  " + meaning + "\n";
  }
  return lines;
}

namespace {

// The exit statuses, each wrapped under its number.
std::string ExitStatusBlock() {
  // Works on the finished lines so that the joining of meanings is done in one place.
  const std::string lines = ExitStatusLines();
  std::string block;
  for (size_t at = 0; at < lines.size();) {
    // ExitStatusLines ends each line with a line end, so the search succeeds. Without the last
    // one, npos + 1 would be 0 and the loop would start over for good.
    const size_t end = lines.find('\n', at);
    // The hanging indent of 5 is the indent of 2, one digit and two blanks, so continued text
    // stands under the meaning. A status of two digits would need 6.
    block += Wrapped(lines.substr(at, end - at), "  ", "     ");
    at = end + 1;
  }
  return block;
}

}  // namespace

std::string CommandHelpText(const CommandHelp& command) {
  std::string text = "usage: " + Usage(command) + "\n\n" + Wrapped(command.description, "");
  // Commands such as rm have no options; they get no heading either.
  if (!command.options.empty()) {
    text += "\nOptions:\n";
    for (const OptionHelp& option : command.options) {
      text += std::string("  ") + option.name + "\n" + Wrapped(option.meaning, "      ");
    }
  }
  // Each part above ends its own last line, so the line end put first here makes a blank line.
  return text + "\nExit status:\n" + ExitStatusBlock();
}

// A const at namespace scope is private to its source file by default; the extern declaration in
// help.h, included above, is what makes this one visible to others.
const char* const kNotes =
    "BANK is a databank's path in Windows form (C:\\ZAV\\STATUS), a host path, or a key of the "
    "root databank C:\\FileLoc (STATUS). FILE is an interface file named the same way (\"Zav "
    "interface\"). Drive C: is the folder named by ZAV_DRIVE_C.\n\n"
    "A VALUE or TEXT given as - is read from standard input: its bytes as given, converted as "
    "arguments are, and without one last line end (LF or CR LF), as echo and most editors end "
    "their text with one.\n\n"
    "Lists print one record a line, fields separated by tabs; --json prints JSON (before or "
    "after the command). A text from the files that holds a control character is shown quoted, "
    "with C escapes (\"\\e[31m\"), as git shows such names; get prints a value's own bytes into "
    "a pipe and quotes it only on a terminal.\n\n";

const Cli::ProgramText& ZavProgram() {
  // The lambda runs once, on the first call, so the text can be put together step by step and
  // still be const afterwards.
  static const Cli::ProgramText program = [] {
    Cli::ProgramText text{"zav", "zav [--help] [--version] COMMAND [ARGUMENTS]", ""};
    text.help = "The command line of the ZAV system.\n\nCommands:\n";
    for (const CommandHelp& command : CommandHelps()) {
      // The four characters cut off are "zav ", which leaves lines such as "  get [--json] BANK
      // KEY".
      text.help += "  " + Usage(command).substr(4) + "\n" + Wrapped(command.summary, "      ");
    }
    std::string notes = kNotes;
    for (size_t at = 0; at < notes.size();) {
      // Relies on kNotes ending with a blank line: if the last paragraph lacked it, npos + 2 would
      // wrap to 1 and the loop would never end.
      const size_t end = notes.find("\n\n", at);
      text.help += "\n" + Wrapped(notes.substr(at, end - at), "");
      at = end + 2;
    }
    text.help += "zav help COMMAND tells one command.\n\nExit status:\n" + ExitStatusBlock();
    return text;
  }();
  return program;
}

}  // namespace ZavCli
