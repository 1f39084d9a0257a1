/*
 * Turns the words of a command line into checked values and paths for the commands of zav. A
 * command first takes its flags and options out of Arguments and then asks Rest() for the
 * operands, which refuses any option left over. The operands then pass through the checks of keys,
 * values and numbers, or are resolved to a databank or an interface file. Trouble is thrown as a
 * Failure: kRefused for a wrong command line, with the usage added, and kInTheWay for something on
 * the drive that stops the command.
 */
#include "cli.h"

#include <cstdint>
#include <cstdio>

#include "zav/host.h"
#include "zav/text.h"
#include "zav/data.h"
#include "zav/failure.h"
#include "zav/file.h"

namespace ZavCli {

// Takes out the first match only: a flag given twice leaves one behind, which Rest() refuses as
// unknown.
bool Arguments::Flag(const std::string& name) {
  for (auto it = words_.begin(); it != words_.end(); ++it) {
    if (*it == name) {
      words_.erase(it);
      return true;
    }
  }
  return false;
}

std::optional<std::string> Arguments::Option(const std::string& name) {
  for (auto it = words_.begin(); it != words_.end(); ++it) {
    if (*it == name) {
      // Refuse() throws, so the next line never reads past the last word.
      if (it + 1 == words_.end()) Refuse(name + " needs a value");
      std::string value = *(it + 1);
      words_.erase(it, it + 2);
      return value;
    }
    // "--name=x" gives "x", and "--name=" gives an empty value, which differs from the nullopt of
    // an option not given.
    if (Text::StartsWith(*it, name + "=")) {
      std::string value = it->substr(name.size() + 1);
      words_.erase(it);
      return value;
    }
  }
  return std::nullopt;
}

// Call this after every Flag() and Option(): whatever they have not taken out and still looks like
// an option is refused here. A lone "-" counts as an operand. The first "--" is dropped, and all
// words after it are operands even with a leading "-".
std::vector<std::string> Arguments::Rest(size_t least, size_t most) {
  std::vector<std::string> rest;
  bool optionsEnded = false;
  for (const std::string& word : words_) {
    if (!optionsEnded && word == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && word.size() > 1 && word[0] == '-' &&
               (word[1] < '0' || word[1] > '9')) {  // -5 is a number, to be judged as one
      Refuse("unknown option '" + word + "'");
    } else {
      rest.push_back(word);
    }
  }
  if (rest.size() < least) Refuse("missing arguments");
  if (rest.size() > most) Refuse("too many arguments");
  return rest;
}

void Arguments::Refuse(const std::string& message) const {
  throw Failure{Ending::kRefused, message + "\nusage: " + usage_};
}

void CheckKey(const Arguments& args, const std::string& key) {
  if (Text::TrimView(key).empty()) args.Refuse("a key cannot be blank");
  // Databank lines read "key=value": the key "a=b" with the value "c" would stand as "a=b=c", and
  // nobody could tell where the key ends.
  if (key.find('=') != std::string::npos) args.Refuse("a key cannot hold \"=\": [" + key + "]");
  if (key.find_first_of("\r\n") != std::string::npos) args.Refuse("a key cannot hold a line break");
  for (const char c : key) {
    // Without the cast, accented letters are negative where char is signed and would be refused as
    // control characters.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
      args.Refuse("a key cannot hold a tab or another control character: it would break the "
                  "columns of zav list");
    }
  }
}

// A line break would split the entry, its rest standing as a line of its own. "=" is allowed here,
// unlike in a key.
void CheckValue(const Arguments& args, const std::string& value) {
  if (value.find_first_of("\r\n") != std::string::npos) {
    args.Refuse("a value cannot hold a line break");
  }
}

std::string OperandOrInput(const Arguments& args, const std::string& operand) {
  if (operand != "-") return operand;
  std::string input = Platform::ReadStandardInput();
  if (Text::EndsWith(input, "\n")) {
    // Takes off one line end, the one that echo or an editor adds: "abc\r\n" becomes "abc", while
    // "abc\n\n" keeps one "\n".
    input.resize(input.size() - (Text::EndsWith(input, "\r\n") ? 2 : 1));
  }
  const auto stored = Platform::FromTerminal(input);
  if (!stored) {
    args.Refuse(
        "the standard input holds a character that the shared files cannot hold: they "
        "are written in the Windows code page 1252 (Western European)");
  }
  return *stored;
}

void StartWriting() {
  // Must come first: with look-only still set, the start-up below would again record nothing.
  Platform::SetLookOnly(false);
  // The start-up that ran while looking recorded nothing: the temporary folder is recorded in
  // the root databank now, as the first program that writes records it.
  Data::InitDatabankAccess();
}

int32_t WholeNumber(const Arguments& args, const std::string& text, const std::string& what,
                    int32_t least) {
  // Ten digits at most keep stoll from overflowing: 9999999999 still fits a long long and is then
  // refused as over INT32_MAX. Other text, "-5" included, becomes -1, so least must not be below
  // 0.
  const bool digits = !text.empty() && text.size() <= 10 &&
                      text.find_first_not_of("0123456789") == std::string::npos;
  const long long number = digits ? std::stoll(text) : -1;
  if (number < least || number > INT32_MAX) {
    args.Refuse(what + " is a whole number from " + std::to_string(least) + " up: [" + text + "]");
  }
  return static_cast<int32_t>(number);
}

namespace {

bool IsHostPath(const std::string& given) {
  return Text::StartsWith(given, "/") || Text::StartsWith(given, ".");
}

}  // namespace

namespace {

// What the root databank names with the key; empty when it has no such key or is not there.
std::string NamedByRoot(const std::string& key) {
  return Platform::Stat(kRootDatabank).exists ? Data::Query(kRootDatabank, key) : "";
}

[[noreturn]] void NamesNothing(const std::string& given, const std::string& what,
                               const std::string& hint) {
  const bool noRoot = !Platform::Stat(kRootDatabank).exists;
  throw Failure{Ending::kInTheWay,
                "[" + given + "] names no " + what + ": it is neither a file nor a key of " +
                    kRootDatabank +
                    (noRoot ? " (which is not there: zav demo makes a working drive)" : "") + hint};
}

}  // namespace

std::string DatabankName(const std::string& given) {
  // The order decides what a name means: one with a colon is taken as it is, then come host paths,
  // keys of the root databank and last files. A key therefore wins over a file of the same name.
  if (given.find(':') != std::string::npos) return given;
  // A host path names the host's file by the host's own bytes.
  if (IsHostPath(given)) return Platform::WindowsPath(Platform::ForTerminal(given));
  const std::string named = NamedByRoot(given);
  if (!named.empty()) return named;
  const std::string path = Platform::WindowsPath(given);
  // Only a bare name must exist, so that a mistyped key does not quietly become a new databank.
  if (!Platform::Stat(path).exists) {
    NamesNothing(given, "databank", " (a new databank is named by a path)");
  }
  return path;
}

// Follows the same order as DatabankName, but whatever name comes out still goes through
// File::ResolveInterfacePath.
std::string InterfacePath(const std::string& given) {
  std::string name = given;
  if (IsHostPath(given)) {
    name = Platform::WindowsPath(Platform::ForTerminal(given));
  } else if (given.find(':') == std::string::npos) {
    name = NamedByRoot(given);
    if (name.empty()) {
      name = Platform::WindowsPath(given);
      if (!Platform::Stat(name).exists) NamesNothing(given, "interface file", "");
    }
  }
  return File::ResolveInterfacePath(name);
}

namespace {

// The session's temporary folder that the layer gives where the host set neither TEMP nor TMP
// (C:\Temp) is made by the first program that writes, once it writes: a command that only
// looks so far finds it missing, and that stands in no write's way.
bool MadeByFirstWrite(const std::string& folder) {
  for (const char* name : {"TEMP", "TMP"}) {
    // All three must hold: the host left the variable unset, it names this folder (in any case of
    // letters, as on Windows), and the folder has no files.
    if (Platform::IsSessionDefault(name) && Text::EqualNoCase(Platform::GetEnv(name), folder) &&
        Platform::FilesIn(folder).empty()) {
      return true;
    }
  }
  return false;
}

}  // namespace

void RequireAccess(const std::string& path, bool write) {
  const ZAV::Failure failure = ZAV::AccessFailure(path, write);
  // The folder is the path up to its last backslash: for "C:\Temp\a.txt" that is "C:\Temp". The
  // exception is for writes alone; a read from a missing folder still fails.
  if (!failure.Named() || (write && MadeByFirstWrite(path.substr(0, path.rfind('\\'))))) return;
  throw Failure{Ending::kInTheWay, failure.Text()};
}

void RequireNoWaitFailure(const std::string& path, const std::string& what) {
  // An empty text means that no wait failed, and the command goes on.
  const std::string held = Platform::WaitFailure();
  if (!held.empty()) throw Failure{Ending::kInTheWay, Platform::Explain(path, what + ": " + held)};
}

std::string Json(std::string_view text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char escape[8];
          std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned char>(c));
          out += escape;
        } else {
          out.push_back(c);
        }
    }
  }
  // Converted last: the escapes are plain ASCII, which the conversion leaves unchanged. The quotes
  // are part of the result, so callers add none.
  return "\"" + Text::Utf8FromCodePage(out) + "\"";
}

}  // namespace ZavCli
