#pragma once

// Reading a databank at memory speed: the whole file in one read into a buffer that is kept
// from call to call, lines split with memchr and no allocation per line, and the store's key
// rule checked so that a line of another key is rejected at its first byte. Lines end as the
// platform's line reader ends them (CR LF, a lone LF or a lone CR; the last line needs no
// end), and each line comes with its byte offset from 0.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/bytes.h"
#include "common/platform.h"
#include "format/lines.h"

namespace Data {

using Platform::Bytes;
using Platform::ReadWhole;

// The buffer of reads whose bytes are not kept, lent for one read at a time. A read that
// starts while the buffer is lent (a search inside a search) gets a buffer of its own.
class ScratchBytes {
 public:
  ScratchBytes();
  ~ScratchBytes();
  ScratchBytes(const ScratchBytes&) = delete;
  ScratchBytes& operator=(const ScratchBytes&) = delete;
  Bytes& operator*() { return *bytes_; }

 private:
  Bytes own_;
  Bytes* bytes_;
};

}  // namespace Data
