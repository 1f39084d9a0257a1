// What `zav` prints. Texts come from shared files that anyone with access to the folder may
// have written: a control character in them would drive the terminal (an escape sequence
// moves the cursor, retitles the window, ...) and a tab or a line break inside a field would
// break the record it stands in. Such a text is shown quoted, as git shows file names.

#include <algorithm>
#include <cstdio>

#include "cli.h"
#include "zav/host.h"

namespace ZavCli {

namespace {

// Bytes that no terminal may receive raw: the C0 controls, DEL, and the five bytes that
// Windows-1252 leaves unused, which stand for C1 controls once turned into Unicode.
bool IsControl(char c) {
  const auto b = static_cast<unsigned char>(c);
  return b < 0x20 || b == 0x7F || b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
}

bool NeedsQuotes(std::string_view text) {
  if (!text.empty() && text.front() == '"') return true;  // would read as quoted
  for (const char c : text) {
    if (IsControl(c)) return true;
  }
  return false;
}

// The C escape of a control byte, or of a quote or backslash inside quotes.
std::string Escape(char c) {
  switch (c) {
    case '\a':
      return "\\a";
    case '\b':
      return "\\b";
    case '\t':
      return "\\t";
    case '\n':
      return "\\n";
    case '\v':
      return "\\v";
    case '\f':
      return "\\f";
    case '\r':
      return "\\r";
    case '\x1B':
      return "\\e";
    case '"':
      return "\\\"";
    case '\\':
      return "\\\\";
    default:
      break;
  }
  char octal[8];
  std::snprintf(octal, sizeof octal, "\\%03o", static_cast<unsigned char>(c));
  return octal;
}

// Appends the text to `out` (a string, or the standard output), quoted where needed.
template <class Out>
void AppendQuoted(Out& out, std::string_view text) {
  if (!NeedsQuotes(text)) {
    out.append(text);
    return;
  }
  out.append("\"");
  size_t plain = 0;  // where the bytes not yet appended begin
  for (size_t i = 0; i < text.size(); ++i) {
    if (!IsControl(text[i]) && text[i] != '"' && text[i] != '\\') continue;
    out.append(text.substr(plain, i - plain));
    out.append(Escape(text[i]));
    plain = i + 1;
  }
  out.append(text.substr(plain));
  out.append("\"");
}

// The standard output in the terminal's characters, converted a piece at a time, so that a
// long value is never copied whole.
class Output {
 public:
  ~Output() { Flush(); }
  void append(std::string_view bytes) {
    while (!bytes.empty()) {
      const size_t take = std::min(bytes.size(), kPiece - pending_.size());
      pending_.append(bytes.substr(0, take));
      bytes.remove_prefix(take);
      if (pending_.size() == kPiece) Flush();
    }
  }

 private:
  static constexpr size_t kPiece = 64 * 1024;
  void Flush() {
    Platform::Print(pending_);
    pending_.clear();
  }
  std::string pending_;
};

// Each line of the text quoted where needed, its CR LF or LF line end as "\n".
template <class Out>
void AppendQuotedLines(Out& out, std::string_view text) {
  while (!text.empty()) {
    size_t end = text.find('\n');
    const bool ended = end != std::string_view::npos;
    if (!ended) end = text.size();
    std::string_view line = text.substr(0, end);
    if (ended && !line.empty() && line.back() == '\r') line.remove_suffix(1);
    AppendQuoted(out, line);
    if (ended) out.append("\n");
    text.remove_prefix(ended ? end + 1 : end);
  }
}

}  // namespace

std::string Quoted(std::string_view text) {
  std::string quoted;
  AppendQuoted(quoted, text);
  return quoted;
}

std::string QuotedLines(std::string_view text) {
  std::string quoted;
  AppendQuotedLines(quoted, text);
  return quoted;
}

void PrintText(std::string_view text) {
  Output out;
  AppendQuotedLines(out, text);
}

void PrintValue(std::string_view value) {
  Output out;
  if (Platform::OutputIsTerminal()) {
    AppendQuoted(out, value);
  } else {
    out.append(value);
  }
  out.append("\n");
}

void PrintRecord(const std::vector<std::string_view>& fields) {
  Output out;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i) out.append("\t");
    AppendQuoted(out, fields[i]);
  }
  out.append("\n");
}

void PrintReport(std::string_view status, std::string_view label, std::string_view detail) {
  Output out;
  out.append(status);
  out.append("\t");
  out.append(label);
  out.append("\t");
  AppendQuoted(out, detail);
  out.append("\n");
}

std::string Labelled(std::string_view name) {
  const bool plain = std::none_of(name.begin(), name.end(),
                                  [](char c) { return IsControl(c) || c == '"' || c == '\\'; });
  return plain ? "\"" + std::string(name) + "\"" : Quoted(name);
}

}  // namespace ZavCli
