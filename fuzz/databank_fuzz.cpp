// The databank reader and writer on any file content: the first line of the input is a key,
// the second a value, the rest the databank. Query, SetValue (whose standard way rebuilds the
// file), line access and RemoveEntry must never read or write out of bounds.

#include <cstdint>

#include "common/platform.h"
#include "zav/text.h"
#include "zav/data.h"
#include "fuzz/drive.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzDrive::Make();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto parts = FuzzDrive::Split(data, size);
  const std::string bank = "C:\\Bank";
  Platform::DeleteWithoutLock(bank);
  Platform::AppendToFile(bank, parts.rest);
  Data::ClearCaches();
  Data::Query(bank, parts.first);
  Data::CountLines(bank);
  Data::QueryByLineNumber(bank, Text::LeadingInt32(parts.second));
  Data::FindEntry(bank, parts.second);
  Data::SetValue(bank, parts.first, parts.second);
  Data::Query(bank, parts.first);
  Data::RemoveEntry(bank, parts.first);
  return 0;
}
