#pragma once

// A file read whole into memory that is kept from call to call: one read where the file's
// length is known, and no zeros written over the room first.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "common/platform.h"

namespace Platform {

// A buffer kept from call to call keeps its room up to this size; after reading a larger file
// it gives the memory back.
constexpr size_t kKeptRoom = 4 * 1024 * 1024;

// Bytes read from a file. Growing it does not write zeros over the room first.
class Bytes {
 public:
  std::string_view View() const { return {data_.get(), size_}; }
  size_t Capacity() const { return capacity_; }
  void Clear() { size_ = 0; }
  // Room for at least `more` bytes after the ones held; the room starts at the pointer.
  char* Room(size_t more);
  void Grow(size_t by) { size_ += by; }
  // Writes over held bytes from `at` on (they must be held), or adds bytes at the end; the
  // room grows by an eighth at a time, so that a large file kept in memory does not double.
  void Overwrite(size_t at, std::string_view bytes);
  void Append(std::string_view bytes);
  // Gives the memory back when it holds more than `keep` bytes of room.
  void Trim(size_t keep);

 private:
  // Moves the bytes held into new room of `capacity` bytes.
  void MoveTo(size_t capacity);
  std::unique_ptr<char[]> data_;
  size_t size_ = 0;
  size_t capacity_ = 0;
};

// Reads the open file from where it stands to its end into `into` (replacing what it held).
// `expected` is the length the file had a moment ago (-1: unknown): the first read asks for
// one byte more, and a read that stops short exactly there is the end, so that a file of the
// expected length costs one read. Otherwise reading goes on until a read gives nothing.
// False when a read failed: what was read is then not the whole file.
bool ReadWhole(File& file, Bytes& into, int64_t expected = -1);

}  // namespace Platform
