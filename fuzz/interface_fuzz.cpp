// Interface entries and source lines on any file content. Taking the top entry hands out
// exactly what reading it gives, and leaves exactly the rest; the source-line helpers take any
// text.

#include <cstdint>
#include <cstdlib>

#include "common/platform.h"
#include "zav/file.h"
#include "zav/status.h"
#include "fuzz/drive.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzDrive::Make();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::string path = "C:\\in.POF";
  Platform::DeleteWithoutLock(path);
  Platform::AppendToFile(path, bytes);
  const std::string top = File::ReadInterfaceFile(path);
  std::string taken;
  const bool removed = File::TakeTopEntry(path, taken);
  if (removed != !bytes.empty() || taken != top) abort();
  const std::string next = File::ReadInterfaceFile(path);
  std::string again;
  File::TakeTopEntry(path, again);
  if (again != next) abort();

  std::string source = bytes.substr(0, bytes.size() / 3);
  const std::string marked = File::AddSourceLine(source, bytes, STATUS::GetLocalID);
  File::ParseSourceLine(marked, STATUS::GetLocalID);
  File::ParseSourceLine(bytes, STATUS::GetLocalID);
  std::string text = bytes;
  File::StripOuterLineBreaks(text);
  std::string out = "C:\\out.POF";
  File::WriteInterfaceEntry(out, bytes);
  return 0;
}
