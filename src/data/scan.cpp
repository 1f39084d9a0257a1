#include "data/scan.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "common/text.h"

namespace Data {

namespace {

constexpr size_t kMinRead = 64 * 1024;
// The shared buffer keeps its room up to this size; a larger databank gives it back after
// its read.
constexpr size_t kKeptScratch = 1024 * 1024;

Bytes& SharedScratch() {
  static Bytes bytes;
  return bytes;
}

bool scratchLent = false;

}  // namespace

// ---- Bytes -----------------------------------------------------------------------------------

char* Bytes::Room(size_t more) {
  if (capacity_ - size_ < more) {
    const size_t capacity = std::max(size_ + more, capacity_ * 2);
    std::unique_ptr<char[]> data(new char[capacity]);
    if (size_ > 0) std::memcpy(data.get(), data_.get(), size_);
    data_ = std::move(data);
    capacity_ = capacity;
  }
  return data_.get() + size_;
}

void Bytes::Trim(size_t keep) {
  if (capacity_ <= keep) return;
  data_.reset();
  size_ = 0;
  capacity_ = 0;
}

bool ReadWhole(Platform::File& file, Bytes& into, int64_t expected) {
  into.Clear();
  size_t ask = expected >= 0 ? static_cast<size_t>(expected) + 1
                             : std::max(into.Capacity(), kMinRead);
  for (;;) {
    char* room = into.Room(ask);
    const int64_t got = file.Read(room, static_cast<int64_t>(ask));
    if (got <= 0) return !file.ReadFailed();
    into.Grow(static_cast<size_t>(got));
    if (static_cast<size_t>(got) < ask && expected >= 0 &&
        into.View().size() == static_cast<size_t>(expected)) {
      return true;
    }
    ask = std::max(into.Capacity() - into.View().size(), kMinRead);
  }
}

ScratchBytes::ScratchBytes() : bytes_(scratchLent ? &own_ : &SharedScratch()) {
  if (bytes_ != &own_) scratchLent = true;
}

ScratchBytes::~ScratchBytes() {
  if (bytes_ == &own_) return;
  bytes_->Trim(kKeptScratch);
  scratchLent = false;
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

bool KeyMatcher::Matches(std::string_view line, size_t& equals) const {
  // Blanks, the key in any case, blanks and "=": the same as comparing the trimmed text before
  // the first "=", without looking for the "=" of lines that cannot match.
  size_t i = 0;
  while (i < line.size() && line[i] == ' ') ++i;
  if (!possible_ || line.size() - i < key_.size()) return false;
  for (const char c : key_) {
    const char x = line[i++];
    if (x != c && Text::UpperChar(x) != c) return false;
  }
  while (i < line.size() && line[i] == ' ') ++i;
  if (i >= line.size() || line[i] != '=') return false;
  equals = i;
  return true;
}

}  // namespace Data
