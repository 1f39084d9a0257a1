#include "zav/text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace Text {

std::string_view TrimView(std::string_view text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && text[begin] == ' ') ++begin;
  while (end > begin && text[end - 1] == ' ') --end;
  return text.substr(begin, end - begin);
}

std::string Trim(std::string_view text) { return std::string(TrimView(text)); }

namespace {

constexpr unsigned char UpperByte(unsigned char b) {
  if (b >= 'a' && b <= 'z') return static_cast<unsigned char>(b - 32);
  if (b >= 0xE0 && b <= 0xFE && b != 0xF7) return static_cast<unsigned char>(b - 32);
  switch (b) {
    case 0x9A: return 0x8A;
    case 0x9C: return 0x8C;
    case 0x9E: return 0x8E;
    case 0xFF: return 0x9F;
    default: return b;
  }
}

// Key comparison runs once per line of every databank read: a table keeps it cheap.
constexpr auto kUpper = [] {
  std::array<char, 256> table{};
  for (int b = 0; b < 256; ++b) {
    table[b] = static_cast<char>(UpperByte(static_cast<unsigned char>(b)));
  }
  return table;
}();

}  // namespace

char UpperChar(char c) { return kUpper[static_cast<unsigned char>(c)]; }

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = UpperChar(c);
  return out;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (UpperChar(a[i]) != UpperChar(b[i])) return false;
  }
  return true;
}

bool ContainsNoCase(std::string_view text, std::string_view part) {
  if (part.empty()) return true;
  if (part.size() > text.size()) return false;
  for (size_t i = 0; i + part.size() <= text.size(); ++i) {
    if (EqualNoCase(text.substr(i, part.size()), part)) return true;
  }
  return false;
}

bool SameText(std::string_view a, std::string_view b) {
  return EqualNoCase(TrimView(a), TrimView(b));
}

bool SameKey(std::string_view a, std::string_view b) { return SameText(a, b); }

namespace {

bool IsSkipped(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// The text without the characters that the number parse leaves out wherever they stand.
std::string Compact(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (!IsSkipped(c)) out.push_back(c);
  }
  return out;
}

double WholeNumberInBase(std::string_view digits, int base) {
  double value = 0;
  for (char c : digits) {
    int d;
    if (c >= '0' && c <= '9') {
      d = c - '0';
    } else if (c >= 'a' && c <= 'f') {
      d = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
      d = c - 'A' + 10;
    } else {
      break;
    }
    if (d >= base) break;
    value = value * base + d;
  }
  return value;
}

}  // namespace

double LeadingNumber(std::string_view text) {
  const std::string s = Compact(text);
  if (s.size() >= 2 && s[0] == '&') {
    const char kind = UpperChar(s[1]);
    if (kind == 'H') return WholeNumberInBase(std::string_view(s).substr(2), 16);
    if (kind == 'O') return WholeNumberInBase(std::string_view(s).substr(2), 8);
    return 0;
  }
  size_t i = 0;
  std::string number;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) number.push_back(s[i++]);
  bool digits = false;
  bool point = false;
  while (i < s.size()) {
    const char c = s[i];
    if (c >= '0' && c <= '9') {
      digits = true;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
    number.push_back(c);
    ++i;
  }
  if (!digits) return 0;
  if (i < s.size() && (s[i] == 'E' || s[i] == 'e')) {
    size_t j = i + 1;
    std::string exponent = "e";
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) exponent.push_back(s[j++]);
    size_t first = j;
    while (j < s.size() && s[j] >= '0' && s[j] <= '9') exponent.push_back(s[j++]);
    if (j > first) number += exponent;
  }
  // from_chars ignores the C locale: the system always writes "." as the decimal point.
  double value = 0;
  const char* begin = number.data() + (number[0] == '+' ? 1 : 0);
  std::from_chars(begin, number.data() + number.size(), value);
  return value;
}

std::optional<int32_t> RoundToInt32(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  const double rounded = std::nearbyint(value);  // default rounding mode: half to even
  if (rounded < std::numeric_limits<int32_t>::min() ||
      rounded > std::numeric_limits<int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<int32_t>(rounded);
}

int32_t LeadingInt32(std::string_view text) {
  return RoundToInt32(LeadingNumber(text)).value_or(0);
}

std::string Number(int64_t value) { return std::to_string(value); }

bool StartsWith(std::string_view text, std::string_view piece) {
  return text.substr(0, piece.size()) == piece;
}

bool EndsWith(std::string_view text, std::string_view piece) {
  return text.size() >= piece.size() && text.substr(text.size() - piece.size()) == piece;
}

// One branch-free pass that the compiler vectorises, since texts of megabytes come through here.
bool HasCrLfLineEndsOnly(std::string_view text) {
  if (text.empty()) return true;
  if (!EndsWith(text, "\r\n") || text.front() == '\n') return false;
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  unsigned char unpaired = 0;  // a CR without a LF after it, or a LF without a CR before it
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    unpaired |= static_cast<unsigned char>((bytes[i] == '\r') ^ (bytes[i + 1] == '\n'));
  }
  return unpaired == 0;
}

void UseCrLfLineEnds(std::string& text) {
  if (HasCrLfLineEndsOnly(text)) return;
  std::string lines;
  lines.reserve(text.size() + text.size() / 8 + 2);
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '\r' && c != '\n') {
      lines.push_back(c);
      continue;
    }
    lines.append("\r\n");
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
  }
  if (!lines.empty() && !EndsWith(lines, "\r\n")) lines.append("\r\n");
  text = std::move(lines);
}

}  // namespace Text
