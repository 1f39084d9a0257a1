#include "data/scan.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "zav/text.h"
#include "data/state.h"

namespace Data {

ScratchBytes::ScratchBytes() : bytes_(State().scratchLent ? &own_ : &State().scratch) {
  if (bytes_ != &own_) State().scratchLent = true;
}

ScratchBytes::~ScratchBytes() {
  if (bytes_ == &own_) return;
  bytes_->Trim(Platform::kKeptRoom);
  State().scratchLent = false;
}

// ---- Lines -----------------------------------------------------------------------------------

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

// Upper-cases `size` bytes: a-z 16 at a time, and through the table wherever a byte above 127
// stands.
void UpperCopy(const char* from, char* to, size_t size) {
  const auto& upper = UpperTable();
  size_t i = 0;
#if defined(__SSE2__)
  const __m128i beforeA = _mm_set1_epi8('a' - 1);
  const __m128i afterZ = _mm_set1_epi8('z' + 1);
  const __m128i caseBit = _mm_set1_epi8(0x20);
  for (; i + 16 <= size; i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
    if (_mm_movemask_epi8(v) != 0) {
      for (size_t j = i; j < i + 16; ++j) to[j] = upper[static_cast<unsigned char>(from[j])];
      continue;
    }
    const __m128i lower = _mm_and_si128(_mm_cmpgt_epi8(v, beforeA), _mm_cmplt_epi8(v, afterZ));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i),
                     _mm_sub_epi8(v, _mm_and_si128(lower, caseBit)));
  }
#endif
  for (; i < size; ++i) to[i] = upper[static_cast<unsigned char>(from[i])];
}

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// The first place of `part` in `text` at or after `from`, or npos.
size_t FindBytes(std::string_view text, std::string_view part, size_t from) {
#if defined(__GLIBC__)
  const auto* hit = static_cast<const char*>(
      memmem(text.data() + from, text.size() - from, part.data(), part.size()));
  return hit ? static_cast<size_t>(hit - text.data()) : std::string_view::npos;
#else
  return text.find(part, from);
#endif
}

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
  // The text is upper-cased a window at a time, so that the search stays in the processor's
  // cache and ends where the key is found. Windows overlap by the key's length less one, so
  // that a place across two windows is found in the first.
  constexpr size_t kWindow = 16 * 1024;
  std::vector<char>& window = State().upperWindow;
  window.resize(kWindow + wanted.size());
  for (size_t start = 0; start + wanted.size() <= text.size(); start += kWindow) {
    const size_t length = std::min(text.size() - start, kWindow + wanted.size() - 1);
    UpperCopy(text.data() + start, window.data(), length);
    const std::string_view upper(window.data(), length);
    for (size_t from = 0;;) {
      const size_t hit = FindBytes(upper, wanted, from);
      if (hit == std::string_view::npos || hit >= kWindow) break;
      if (EntryAt(text, start + hit, wanted.size(), field)) return true;
      from = hit + 1;
    }
  }
  return false;
}

}  // namespace Data
