#pragma once

// Every fuzz target that touches files works on a drive C: of its own, a fresh folder under
// the host's temporary folder, so that no input can reach a real file.

#include <stdlib.h>

#include <string>

#include "common/platform.h"

namespace FuzzDrive {

inline void Make() {
  char folder[] = "/tmp/zav-fuzz-XXXXXX";
  if (!mkdtemp(folder)) abort();
  setenv("ZAV_DRIVE_C", folder, 1);
  // Every drive but C: stays unmapped, so even a path taken from the input cannot leave it.
  setenv("ZAV_DRIVE_Z", folder, 1);
  Platform::AppendToFile("C:\\FileLoc", "Temporary path = C:\\\r\n");
}

// Splits the input at its first two line feeds: two short texts and the rest.
struct Parts {
  std::string first, second, rest;
};

inline Parts Split(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  Parts parts;
  const size_t a = bytes.find('\n');
  if (a == std::string::npos) {
    parts.rest = bytes;
    return parts;
  }
  const size_t b = bytes.find('\n', a + 1);
  parts.first = bytes.substr(0, a);
  parts.second = bytes.substr(a + 1, (b == std::string::npos ? bytes.size() : b) - a - 1);
  if (b != std::string::npos) parts.rest = bytes.substr(b + 1);
  return parts;
}

}  // namespace FuzzDrive
