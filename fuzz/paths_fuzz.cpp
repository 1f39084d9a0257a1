// Path conversion: any text as a Windows path, for the look-ups that only read (never a
// write, which could land anywhere the input names), and any text as a command line.

#include <cstdint>
#include <optional>

#include "common/platform.h"
#include "common/platform_paths.h"
#include "fuzz/drive.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzDrive::Make();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path(reinterpret_cast<const char*>(data), size);
  Platform::Paths::Parse(path);
  Platform::Stat(path);
  Platform::PathTaken(path);
  Platform::StoredName(path);
  const std::string host = Platform::HostPath(path);
  if (!host.empty()) Platform::WindowsPath(host);
  Platform::Paths::ReadCommandLine(path, [](const std::string&) -> std::optional<std::string> { return std::nullopt; });
  return 0;
}
