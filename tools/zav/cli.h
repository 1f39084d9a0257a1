#pragma once

// What the subcommands of `zav` share: their arguments, their failures, the way they name
// databanks and interface files, and the way they print.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "endings.h"
#include "program_arguments.h"
#include "zav/layout.h"
#include "zav/root.h"

namespace ZavCli {

inline const std::string kRootDatabank = ZAV::kRootDatabank;
// A STATUS databank longer than this makes every program stop and start Mendra to shorten it.
inline constexpr int64_t kStatusLimit = Layout::kLongestSoundStatus;

// A subcommand's failure: how it ended (endings.h) and the message for standard error.
struct Failure {
  Ending ending;
  std::string message;
};

// The words after the subcommand's name. Options are taken out first; what is left must be
// the positional arguments, in number between the command's bounds, or the command is refused
// (a usage failure).
class Arguments {
 public:
  Arguments(std::string usage, std::vector<std::string> words)
      : usage_(std::move(usage)), words_(std::move(words)) {}

  const std::string& Usage() const { return usage_; }
  bool Flag(const std::string& name);                          // --json
  std::optional<std::string> Option(const std::string& name);  // --to X, --to=X
  std::vector<std::string> Rest(size_t least, size_t most);
  [[noreturn]] void Refuse(const std::string& message) const;

 private:
  std::string usage_;
  std::vector<std::string> words_;
};

// ---- Input ---------------------------------------------------------------------------------

// A key may hold neither "=" nor a line break and must not be blank; a value may hold no line
// break. Such input would end the entry early and start another one. Nor may a key hold a tab
// or another control character, which would break the columns of lists.
void CheckKey(const Arguments& args, const std::string& key);
void CheckValue(const Arguments& args, const std::string& value);
// The operand itself, or for "-" what the standard input holds: its bytes converted as
// arguments are, without one last line end (LF or CR LF), as `echo` and editors end a text with
// one. Refused when the input holds a character that the shared files cannot hold.
std::string OperandOrInput(const Arguments& args, const std::string& operand);

// Every command only looks until it calls this, right before its first write: a command
// refused on its way (an argument, a missing key of the root databank) writes nothing, not even
// the defaults that the library's start-up records.
void StartWriting();

// A whole number from `least` up to the largest 32-bit one, or the command is refused.
int32_t WholeNumber(const Arguments& args, const std::string& text, const std::string& what,
                    int32_t least);

// A databank named as a path in Windows form, a host path, or a key of the root databank
// (STATUS). The name as the store takes it.
std::string DatabankName(const std::string& given);
// The same for an interface file; the path as the interface files resolve it.
std::string InterfacePath(const std::string& given);

// Throws the failure "path (host path): problem" (Ending::kInTheWay) when the file cannot be read
// (or written), and returns otherwise.
void RequireAccess(const std::string& path, bool write);
// Throws the failure "path (host path): what: <lock> is held by ..." (kInTheWay) when a wait
// on another program's lock gave up during the command (Platform::WaitFailure): the command
// did not do its part, whatever the files read like now. Set ZAV_WAIT_SECONDS to wait longer.
void RequireNoWaitFailure(const std::string& path, const std::string& what);

// ---- Output --------------------------------------------------------------------------------

// Texts from the shared files are printed in the terminal's characters, and a text holding a
// control character (a tab, a line break, ESC, DEL, ...) is shown quoted, as git quotes file
// names: in double quotes, with C escapes (\t \r \n \e \" \\, octal for the rest). So is a
// text that begins with a double quote, which would read as quoted.
std::string Quoted(std::string_view text);
// A text of several lines (an entry, a message, a log) with its CR LF and LF line ends as "\n",
// each line quoted where needed.
std::string QuotedLines(std::string_view text);
// Prints QuotedLines of the text.
void PrintText(std::string_view text);
// A single value and a line end: quoted where needed on a terminal, its bytes as they are for
// a pipe or a file, so that scripts get the value itself.
void PrintValue(std::string_view value);
// A record of tab-separated fields on one line, each field quoted where needed, always: a tab
// or line break inside a field would break the record.
void PrintRecord(const std::vector<std::string_view>& fields);
// The same, with the first field (this program's own word) and a label already made safe (see
// Labelled) shown as they are.
void PrintReport(std::string_view status, std::string_view label, std::string_view detail);
// A name from the shared files in double quotes as a label, "Ledger interface"; a name that
// needs quoting (see Quoted) is its quoted form.
std::string Labelled(std::string_view name);
// A JSON string: Windows-1252 bytes turned into UTF-8 on every host.
std::string Json(std::string_view text);

}  // namespace ZavCli
