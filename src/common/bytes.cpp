/*
 * Holds a growable byte buffer and the loop that fills it from an open file, in which each round
 * asks for room, reads straight into it and then counts the bytes that arrived.
 */
#include "common/bytes.h"

#include <algorithm>
#include <cstring>

namespace Platform {

namespace {

constexpr size_t kMinRead = 64 * 1024;

}  // namespace

void Bytes::MoveTo(size_t capacity) {
  std::unique_ptr<char[]> data(new char[capacity]);
  if (size_ > 0) std::memcpy(data.get(), data_.get(), size_);
  data_ = std::move(data);
  capacity_ = capacity;
}

char* Bytes::Room(size_t more) {
  // Doubling keeps repeated reads from moving the bytes each time. Any earlier pointer into the
  // buffer is invalid after a move.
  if (capacity_ - size_ < more) MoveTo(std::max(size_ + more, capacity_ * 2));
  return data_.get() + size_;
}

void Bytes::Overwrite(size_t at, std::string_view bytes) {
  // A range that is not wholly held is skipped without a word. The size is compared with what
  // remains after at, so the sum cannot overflow.
  if (at <= size_ && bytes.size() <= size_ - at)
    std::memcpy(data_.get() + at, bytes.data(), bytes.size());
}

void Bytes::Append(std::string_view bytes) {
  // A full buffer of 800,000 bytes that gets 10 more grows by 100,000 + 65,536 to 965,536. The
  // bytes must not lie in this buffer, since MoveTo frees the old room before they are copied.
  if (capacity_ - size_ < bytes.size())
    MoveTo(size_ + std::max(bytes.size(), size_ / 8 + kMinRead));
  std::memcpy(data_.get() + size_, bytes.data(), bytes.size());
  size_ += bytes.size();
}

void Bytes::Trim(size_t keep) {
  // This drops the held bytes along with the room, so views must be done with by then.
  if (capacity_ <= keep) return;
  data_.reset();
  size_ = 0;
  capacity_ = 0;
}

bool ReadWhole(File& file, Bytes& into, int64_t expected) {
  into.Clear();
  size_t ask =
      expected >= 0 ? static_cast<size_t>(expected) + 1 : std::max(into.Capacity(), kMinRead);
  for (;;) {
    char* room = into.Room(ask);
    const int64_t got = file.Read(room, static_cast<int64_t>(ask));
    // Read gives 0 both at the end and on failure, so ReadFailed decides which it was.
    if (got <= 0) return !file.ReadFailed();
    into.Grow(static_cast<size_t>(got));
    if (static_cast<size_t>(got) < ask && expected >= 0 &&
        into.View().size() == static_cast<size_t>(expected)) {
      return true;
    }
    // The file was longer or shorter than expected, or its length is unknown: go on with the room
    // left, but at least 64 KiB.
    ask = std::max(into.Capacity() - into.View().size(), kMinRead);
  }
}

}  // namespace Platform
