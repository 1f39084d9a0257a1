#include "cli.h"

#include <cstdint>
#include <cstdio>

#include "zav/host.h"
#include "zav/text.h"
#include "zav/data.h"
#include "zav/file.h"

namespace Zav {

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
      if (it + 1 == words_.end()) Refuse(name + " needs a value");
      std::string value = *(it + 1);
      words_.erase(it, it + 2);
      return value;
    }
    if (Text::StartsWith(*it, name + "=")) {
      std::string value = it->substr(name.size() + 1);
      words_.erase(it);
      return value;
    }
  }
  return std::nullopt;
}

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
  throw Failure{Cli::kUsage, message + "\nusage: " + usage_};
}

void CheckKey(const Arguments& args, const std::string& key) {
  if (Text::TrimView(key).empty()) args.Refuse("a key cannot be blank");
  if (key.find('=') != std::string::npos) args.Refuse("a key cannot hold \"=\": [" + key + "]");
  if (key.find_first_of("\r\n") != std::string::npos) args.Refuse("a key cannot hold a line break");
}

void CheckValue(const Arguments& args, const std::string& value) {
  if (value.find_first_of("\r\n") != std::string::npos) {
    args.Refuse("a value cannot hold a line break");
  }
}

int32_t WholeNumber(const Arguments& args, const std::string& text, const std::string& what,
                    int32_t least) {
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

std::string DatabankName(const std::string& given) {
  if (given.find(':') != std::string::npos) return given;
  if (IsHostPath(given)) return Platform::WindowsPath(given);
  if (Platform::Stat(kRootDatabank).exists) {
    const std::string named = Data::Query(kRootDatabank, given);
    if (!named.empty()) return named;
  }
  const std::string path = Platform::WindowsPath(given);
  if (!Platform::Stat(path).exists) {
    throw Failure{Cli::kCannot, "[" + given +
                                    "] names no databank: it is neither a file nor a key of " +
                                    kRootDatabank + " (a new databank is named by a path)"};
  }
  return path;
}

std::string InterfacePath(const std::string& given) {
  std::string name = given;
  if (given.find(':') == std::string::npos) {
    const std::string named =
        Platform::Stat(kRootDatabank).exists ? Data::Query(kRootDatabank, given) : "";
    name = !named.empty() ? named : Platform::WindowsPath(given);
  }
  return File::ResolveInterfacePath(name);
}

void RequireAccess(const std::string& path, bool write) {
  const std::string problem =
      Platform::AccessProblem(path, write ? Platform::Access::Write : Platform::Access::Read);
  if (!problem.empty()) throw Failure{Cli::kCannot, Platform::Explain(path, problem)};
}

void PrintText(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out.push_back(text[i]);
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
}

void PrintRecord(const std::vector<std::string>& fields) {
  std::string line;
  for (size_t i = 0; i < fields.size(); ++i) line += (i ? "\t" : "") + fields[i];
  std::printf("%s\n", line.c_str());
}

namespace {

// Windows-1252 0x80 to 0x9F as Unicode; the other bytes above 0x7F are Latin-1.
constexpr unsigned kCp1252High[32] = {
    0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x8D,   0x017D, 0x8F,   0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};

void AppendUtf8(std::string& out, unsigned code) {
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (code >> 6)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (code >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

}  // namespace

std::string Json(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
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
        if (byte < 0x20) {
          char escape[8];
          std::snprintf(escape, sizeof escape, "\\u%04x", byte);
          out += escape;
        } else {
          AppendUtf8(out, byte >= 0x80 && byte < 0xA0 ? kCp1252High[byte - 0x80] : byte);
        }
    }
  }
  return out + "\"";
}

}  // namespace Zav
