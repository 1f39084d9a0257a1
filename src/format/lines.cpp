// The line rules of databanks and interface files: see format/lines.h.

#include "format/lines.h"

#include <algorithm>
#include <array>
#include <bit>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "zav/text.h"

namespace Layout {

namespace {

constexpr size_t kBlock = 64;

// Bit i set when byte i is a CR or an LF; `size` is at most kBlock.
uint64_t LineEndBits(const char* bytes, size_t size) {
  uint64_t bits = 0;
#if defined(__SSE2__)
  if (size == kBlock) {
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    for (size_t i = 0; i < kBlock; i += 16) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
      const auto found = static_cast<uint32_t>(
          _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf))));
      bits |= static_cast<uint64_t>(found) << i;
    }
    return bits;
  }
#endif
  for (size_t i = 0; i < size; ++i) {
    if (bytes[i] == '\r' || bytes[i] == '\n') bits |= uint64_t{1} << i;
  }
  return bits;
}

}  // namespace

void Lines::Load(size_t at) {
  block_ = at;
  ends_ = LineEndBits(text_.data() + at, std::min(kBlock, text_.size() - at));
  loaded_ = true;
}

size_t Lines::NextEnd() {
  if (!loaded_ || pos_ >= block_ + kBlock) {
    Load(pos_);
  } else {
    ends_ &= ~uint64_t{0} << (pos_ - block_);  // the ends already passed
  }
  while (ends_ == 0) {
    if (block_ + kBlock >= text_.size()) return text_.size();
    Load(block_ + kBlock);
  }
  return block_ + static_cast<size_t>(std::countr_zero(ends_));
}

bool Lines::Next(std::string_view& line, int64_t& offset) {
  if (pos_ >= text_.size()) return false;
  const size_t end = NextEnd();
  offset = static_cast<int64_t>(pos_);
  line = text_.substr(pos_, end - pos_);
  if (end == text_.size()) {
    pos_ = end;
    lastLineOpen_ = true;
    return true;
  }
  pos_ = end + 1;
  // CR LF is one line end.
  if (text_[end] == '\r' && pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
  return true;
}

// ---- KeyMatcher ------------------------------------------------------------------------------

KeyMatcher::KeyMatcher(std::string_view key)
    : key_(Text::Upper(Text::TrimView(key))), possible_(key_.find('=') == std::string::npos) {}

namespace {

// Text::UpperChar as a table, looked up in place for every byte compared.
const std::array<char, 256>& UpperTable() {
  static const std::array<char, 256> table = [] {
    std::array<char, 256> t{};
    for (size_t c = 0; c < t.size(); ++c) t[c] = Text::UpperChar(static_cast<char>(c));
    return t;
  }();
  return table;
}

}  // namespace

bool KeyMatcher::Matches(std::string_view line, size_t& equals) const {
  // Blanks, the key in any case, blanks and "=": the same as comparing the trimmed text before
  // the first "=", without looking for the "=" of lines that cannot match.
  size_t i = 0;
  while (i < line.size() && line[i] == ' ') ++i;
  if (!possible_ || line.size() - i < key_.size()) return false;
  const auto& upper = UpperTable();
  for (const char c : key_) {
    const char x = line[i++];
    if (x != c && upper[static_cast<unsigned char>(x)] != c) return false;
  }
  while (i < line.size() && line[i] == ' ') ++i;
  if (i >= line.size() || line[i] != '=') return false;
  equals = i;
  return true;
}

// ---- FindFirstEntry --------------------------------------------------------------------------

namespace {

// The bytes that equal an upper-cased byte without regard to case: the byte and at most one
// more, or `single` false when there are more than two.
struct CaseForms {
  char a, b;
  bool single = true;  // at most two forms: a and b (which may be the same byte)
};

// The case forms of every byte, worked out once, like the upper-case table.
const std::array<CaseForms, 256>& CaseFormsTable() {
  static const std::array<CaseForms, 256> table = [] {
    const auto& upper = UpperTable();
    std::array<CaseForms, 256> t{};
    std::array<int, 256> others{};
    for (size_t c = 0; c < t.size(); ++c) t[c] = {static_cast<char>(c), static_cast<char>(c)};
    for (size_t x = 0; x < t.size(); ++x) {
      const auto c = static_cast<unsigned char>(upper[x]);
      if (c != x && ++others[c] == 1) t[c].b = static_cast<char>(x);
    }
    for (size_t c = 0; c < t.size(); ++c) t[c].single = others[c] <= 1;
    return t;
  }();
  return table;
}

// Whether the bytes at `at` equal `wanted` (upper-cased) without regard to case.
bool SameNoCaseAt(const char* at, std::string_view wanted) {
  const auto& upper = UpperTable();
  for (size_t i = 0; i < wanted.size(); ++i) {
    if (upper[static_cast<unsigned char>(at[i])] != wanted[i]) return false;
  }
  return true;
}

// The first place at or after `from` where `wanted` (upper-cased, not empty) stands in `text`
// without regard to case, or npos. Places are picked 32 at a time by the key's first and last
// bytes, in either case, at the key's distance apart, and only those are compared whole: the
// text is read once and never copied.
size_t FindNoCase(std::string_view text, std::string_view wanted, size_t from) {
  const size_t n = wanted.size();
  if (text.size() < n) return std::string_view::npos;
  const size_t places = text.size() - n + 1;  // the key fits at 0 .. places - 1
  size_t at = from;
#if defined(__SSE2__)
  const CaseForms& first = CaseFormsTable()[static_cast<unsigned char>(wanted.front())];
  const CaseForms& last = CaseFormsTable()[static_cast<unsigned char>(wanted.back())];
  if (first.single && last.single) {
    const __m128i firstA = _mm_set1_epi8(first.a), firstB = _mm_set1_epi8(first.b);
    const __m128i lastA = _mm_set1_epi8(last.a), lastB = _mm_set1_epi8(last.b);
    // Bit i: the first and last bytes fit for the place at + i.
    const auto fits = [&](size_t at) {
      const auto* bytes = text.data() + at;
      const __m128i head = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
      const __m128i tail = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + n - 1));
      const auto either = [](__m128i v, __m128i a, __m128i b) {
        return _mm_or_si128(_mm_cmpeq_epi8(v, a), _mm_cmpeq_epi8(v, b));
      };
      const __m128i both = _mm_and_si128(either(head, firstA, firstB), either(tail, lastA, lastB));
      return static_cast<uint32_t>(_mm_movemask_epi8(both));
    };
    for (; at + 32 <= places; at += 32) {
      for (uint32_t bits = fits(at) | fits(at + 16) << 16; bits != 0; bits &= bits - 1) {
        const size_t place = at + static_cast<size_t>(std::countr_zero(bits));
        if (SameNoCaseAt(text.data() + place, wanted)) return place;
      }
    }
  }
#endif
  for (; at < places; ++at) {
    if (SameNoCaseAt(text.data() + at, wanted)) return at;
  }
  return std::string_view::npos;
}

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

}  // namespace

// Whether the place `at`, where `length` bytes equal the key without regard to case, starts
// the key's entry line: only blanks before it on its line, blanks and "=" after it. `field`
// is then the text after that "=" to the end of the line.
bool EntryAt(std::string_view text, size_t at, size_t length, std::string_view& field) {
  size_t start = at;
  while (start > 0 && text[start - 1] == ' ') --start;
  if (start > 0 && !IsLineEnd(text[start - 1])) return false;
  size_t equals = at + length;
  while (equals < text.size() && text[equals] == ' ') ++equals;
  if (equals >= text.size() || text[equals] != '=') return false;
  size_t end = equals + 1;
  while (end < text.size() && !IsLineEnd(text[end])) ++end;
  field = text.substr(equals + 1, end - equals - 1);
  return true;
}

bool FindFirstEntry(std::string_view text, std::string_view key, std::string_view& field) {
  const std::string wanted = Text::Upper(Text::TrimView(key));
  if (wanted.find_first_of("=\r\n") != std::string::npos) return false;  // no line holds it
  if (wanted.empty()) {
    // A blank key is found on the first line whose key part is blank: line by line.
    const KeyMatcher matcher(key);
    Lines lines(text);
    std::string_view line;
    int64_t offset;
    size_t equals = 0;
    while (lines.Next(line, offset)) {
      if (matcher.Matches(line, equals)) {
        field = line.substr(equals + 1);
        return true;
      }
    }
    return false;
  }
  for (size_t from = 0;;) {
    const size_t hit = FindNoCase(text, wanted, from);
    if (hit == std::string_view::npos) return false;
    if (EntryAt(text, hit, wanted.size(), field)) return true;
    from = hit + 1;
  }
}

EntrySplit SplitTopEntry(std::string_view bytes) {
  Lines lines(bytes);
  TopEntry top = ReadTopEntry(lines);
  EntrySplit parts;
  parts.top = std::move(top.text);
  if (top.restAt >= 0) parts.rest = bytes.substr(static_cast<size_t>(top.restAt));
  return parts;
}

std::string_view WithCrLfLineEnds(std::string_view text, std::string& mended) {
  if (Text::HasCrLfLineEndsOnly(text)) return text;
  mended.assign(text);
  Text::UseCrLfLineEnds(mended);
  return mended;
}

// ---- What readers see ------------------------------------------------------------------------

std::string KeyOfLine(std::string_view line) {
  const auto entry = SplitEntryLine(line);
  return entry ? std::string(entry->key) : std::string();
}

std::string ValueOfLine(std::string_view line) {
  const auto entry = SplitEntryLine(line);
  return std::string(entry ? entry->value : Text::TrimView(line));
}

std::optional<std::pair<std::string, std::string>> ReadersView::Sees(std::string_view line) {
  const auto entry = SplitEntryLine(line);
  if (!entry || entry->key.empty()) return std::nullopt;
  if (!keys_.insert(Text::Upper(entry->key)).second) return std::nullopt;
  return std::pair{std::string(entry->key), std::string(entry->value)};
}

void ReadersView::Keep(std::string_view line, std::string& out) {
  const auto seen = Sees(line);
  if (!seen || seen->second.empty()) return;
  out += seen->first;
  out += '=';
  out += seen->second;
  out += "\r\n";
}

void SwapRestore::Held(std::string_view databankLine) {
  if (const auto entry = SplitEntryLine(databankLine)) present_.insert(Text::Upper(entry->key));
}

bool SwapRestore::Restores(std::string_view swapLine) const {
  const auto entry = SplitEntryLine(swapLine);
  return entry && !entry->key.empty() && !entry->value.empty() &&
         present_.count(Text::Upper(entry->key)) == 0;
}

}  // namespace Layout
