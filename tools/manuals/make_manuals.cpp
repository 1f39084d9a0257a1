// Writes the manual pages zav.1, mendra.1 and wrenview.1 and the bash completion of zav into
// the folder it is given, from the texts that the programs' --help prints.

#include <cstdio>
#include <fstream>
#include <string>

#include "help.h"
#include "program_text.h"
#include "window/program_text.h"
#include "zav/version.h"

namespace {

// A text as roff prints it: backslashes and hyphens kept, a line never read as a request.
std::string Roff(const std::string& text) {
  std::string out;
  // True at the start of the text and after each "\n", the places where roff takes a leading "."
  // or "'" for a request.
  bool lineStart = true;
  for (const char c : text) {
    // "\&" prints nothing but moves the character off the start of the line: ".x-y" becomes
    // "\&.x\-y".
    if (lineStart && (c == '.' || c == '\'')) out += "\\&";
    if (c == '\\') {
      out += "\\e";
    } else if (c == '-') {
      out += "\\-";
    } else {
      out.push_back(c);
    }
    lineStart = c == '\n';
  }
  return out;
}

// Paragraphs (separated by an empty line) as roff paragraphs.
std::string Paragraphs(const std::string& text) {
  // For "a\n\nb\n" the first round takes "a" and moves to 3; the second finds no further gap,
  // takes "b\n" up to the end at 5 and trims it to "b".
  std::string out;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find("\n\n", at);
    if (end == std::string::npos) end = text.size();
    std::string paragraph = text.substr(at, end - at);
    while (!paragraph.empty() && paragraph.back() == '\n') paragraph.pop_back();
    // A piece of line breaks alone is trimmed to nothing and gives no empty .PP.
    if (!paragraph.empty()) out += ".PP\n" + Roff(paragraph) + "\n";
    // Skips the two line breaks; after the last paragraph this lands past the end and stops the
    // loop.
    at = end + 2;
  }
  return out;
}

std::string Header(const std::string& name, const std::string& summary, const std::string& usage) {
  return ".TH " + name + " 1 \"\" \"ZAV " + ZAV::Version() + "\" \"ZAV system\"\n.SH NAME\n" +
         name + " \\- " + Roff(summary) + "\n.SH SYNOPSIS\n.B " + Roff(usage) +
         "\n.SH DESCRIPTION\n";
}

// Already written in roff, with its own requests and font changes: it is added to a page as it
// stands, because Roff() would turn those backslashes into printed text.
const char* const kEnvironment =
    ".SH ENVIRONMENT\n.TP\n.B ZAV_DRIVE_C\nthe folder that stands for drive C:, where the root "
    "databank C:\\eFileLoc lies (without it \\fI~/.local/share/zav/drive_c\\fR); "
    "ZAV_DRIVE_\\fILETTER\\fR does the same for another drive\n.TP\n.B ZAV_WAIT_SECONDS\nhow "
    "long a wait for another program's lock lasts at most (30 seconds)\n";

std::string ZavPage() {
  std::string page =
      Header("zav", "the command line of the ZAV system", ZavCli::ZavProgram().usage);
  page += Paragraphs(
      "The command line of the ZAV system: databank values, the registry, messages, logs, a "
      "check of the drive and a demo drive. Options may stand before the command or after it.\n\n");
  page += Paragraphs(ZavCli::kNotes);
  page += ".SH COMMANDS\n";
  for (const ZavCli::CommandHelp& command : ZavCli::CommandHelps()) {
    page += ".TP\n.B " + Roff(ZavCli::Usage(command)) + "\n" + Roff(command.description) + "\n";
    // .RS and .RE indent each option below its command; without them the options would line up
    // with the commands.
    for (const ZavCli::OptionHelp& option : command.options) {
      page += ".RS\n.TP\n.B " + Roff(option.name) + "\n" + Roff(option.meaning) + "\n.RE\n";
    }
  }
  page += ".SH EXIT STATUS\n";
  const std::string lines = ZavCli::ExitStatusLines();
  // Each line is a status, two blanks and its meaning: "0  done" gives the term "0" and the text
  // "done". The loop relies on a "\n" after every line, the last one too: without it, end + 1
  // would wrap round to 0 and the walk would start over.
  for (size_t at = 0; at < lines.size();) {
    const size_t end = lines.find('\n', at);
    const std::string line = lines.substr(at, end - at);
    const size_t gap = line.find("  ");
    page += ".TP\n.B " + line.substr(0, gap) + "\n" + Roff(line.substr(gap + 2)) + "\n";
    at = end + 1;
  }
  page += kEnvironment;
  return page + ".SH SEE ALSO\n.BR mendra (1),\n.BR wrenview (1)\n";
}

// The page of a program without commands: its whole help text becomes the description, with roff
// filling the lines of each paragraph anew.
std::string ProgramPage(const std::string& name, const std::string& summary,
                        const std::string& usage, const std::string& help,
                        const std::string& seeAlso) {
  return Header(name, summary, usage) + Paragraphs(help) + kEnvironment +
         ".SH SEE ALSO\n.BR zav (1),\n.BR " + seeAlso + " (1)\n";
}

// The words the completion offers for each command's operands.
std::string OperandWords(ZavCli::Operands operands) {
  // Each case returns one bash statement that Completion() puts into a branch of its case. compgen
  // keeps just the words that begin with what is typed so far, "$cur".
  switch (operands) {
    case ZavCli::Operands::kCommands: {
      std::string names;
      for (const ZavCli::CommandHelp& command : ZavCli::CommandHelps()) {
        names += (names.empty() ? "" : " ") + std::string(command.name);
      }
      return "COMPREPLY=($(compgen -W \"" + names + "\" -- \"$cur\"))";
    }
    case ZavCli::Operands::kLogs:
      return "COMPREPLY=($(compgen -W \"Database_IO VOK_use Console_use STATUS\" -- \"$cur\"))";
    case ZavCli::Operands::kFiles:
      return "COMPREPLY=($(compgen -f -- \"$cur\"))";
    case ZavCli::Operands::kNone:
      break;
  }
  return "COMPREPLY=()";
}

// Goes through the commands once and gathers four pieces of the script: the command names, a
// branch of options for each command, a branch of operands for each command, and the options that
// take a value.
std::string Completion() {
  std::string commands, options, operands, valued;
  for (const ZavCli::CommandHelp& command : ZavCli::CommandHelps()) {
    commands += (commands.empty() ? "" : " ") + std::string(command.name);
    std::string words = "--help";
    for (const ZavCli::OptionHelp& option : command.options) {
      const std::string name = option.name;
      // An option's help name may carry its value after a blank: "--name VALUE" offers the word
      // "--name" and counts as taking a value, while "--name" alone does not.
      const size_t blank = name.find(' ');
      words += " " + name.substr(0, blank);
      const std::string flag = name.substr(0, blank);
      // The bars on both sides make this a match of whole flags: with "--from-key" listed,
      // "--from" is still added, since "|--from|" does not occur in "|--from-key|". Commands that
      // share an option thus list it once.
      if (blank != std::string::npos &&
          ("|" + valued + "|").find("|" + flag + "|") == std::string::npos) {
        // Joined with "|" as the alternatives of one bash case pattern. At least one option must
        // take a value, as bash does not accept an empty pattern.
        valued += (valued.empty() ? "" : "|") + flag;
      }
    }
    options += "    " + std::string(command.name) + ") options=\"" + words + "\" ;;\n";
    operands +=
        "    " + std::string(command.name) + ") " + OperandWords(command.operands) + " ;;\n";
  }
  // The script takes the first word before the cursor without a leading "-" as the command, and
  // offers command names while there is none. After an option that takes a value it offers nothing
  // of its own. Wherever COMPREPLY stays empty, "-o bashdefault -o default" lets bash fall back on
  // its usual completion, file names included.
  return "# bash completion of zav, made from its help texts\n"
         "_zav() {\n"
         "  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]} command= i\n"
         "  for ((i = 1; i < COMP_CWORD; i++)); do\n"
         "    case ${COMP_WORDS[i]} in\n"
         "      -*) ;;\n"
         "      *) command=${COMP_WORDS[i]}; break ;;\n"
         "    esac\n"
         "  done\n"
         "  if [[ -z $command ]]; then\n"
         "    COMPREPLY=($(compgen -W \"" +
         commands +
         " --help --version\" -- \"$cur\"))\n"
         "    return\n"
         "  fi\n"
         "  case $prev in\n"
         "    " +
         valued +
         ") COMPREPLY=(); return ;;\n"
         "  esac\n"
         "  local options=\n"
         "  case $command in\n" +
         options +
         "  esac\n"
         "  if [[ $cur == -* ]]; then\n"
         "    COMPREPLY=($(compgen -W \"$options\" -- \"$cur\"))\n"
         "    return\n"
         "  fi\n"
         "  case $command in\n" +
         operands +
         "  esac\n"
         "}\n"
         "complete -o bashdefault -o default -F _zav zav\n";
}

bool Write(const std::string& path, const std::string& text) {
  // Binary keeps "\n" as it is on Windows too. The folder must exist already, as a stream creates
  // files but no folders.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  // Closed before the check: text still in the buffer is written here, and a full disk may show
  // only now.
  out.close();
  if (!out) std::fprintf(stderr, "zav_manuals: %s cannot be written\n", path.c_str());
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: zav_manuals FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];
  // Stops at the first file that fails; the files written before it stay in the folder.
  const bool written =
      Write(folder + "/zav.1", ZavPage()) &&
      Write(folder + "/mendra.1",
            ProgramPage("mendra", Mendra::kSummary, Mendra::kUsage, Mendra::kHelp, "wrenview")) &&
      Write(folder + "/wrenview.1",
            ProgramPage("wrenview", Wrenview::kProgramSummary, Wrenview::kQtUsage,
                        Wrenview::kProgramHelp, "mendra")) &&
      Write(folder + "/zav", Completion());
  return written ? 0 : 1;
}
