// Creating and deleting a whole databank. A databank carries two marker entries: "INTERNAL
// FLAG" tells whether it exists ("EXISTS!") or is deleted but kept ("DELETED!"), and "TDS"
// when it was created. A databank that holds "Unreal delete" = "YES" asks to be kept: deleting
// it only changes its flag.

#include "common/platform.h"
#include "zav/text.h"
#include "zav/data.h"
#include "data/image.h"
#include "data/serial_lists.h"
#include "zav/log.h"

namespace Data {

namespace {

const std::string kFlagKey = "INTERNAL FLAG";
const std::string kExists = "EXISTS!";
const std::string kDeleted = "DELETED!";
const std::string kCreatedKey = "TDS";
const std::string kSpareKey = "Unreal delete";

void WriteNewDatabank(const std::string& path) {
  ForgetImage(path);
  Platform::File file(path, Platform::File::Mode::CreateNew);
  file.Write(kFlagKey + " = " + kExists + "\r\n" + kCreatedKey + " = " + Log::TimeText() + " " +
             Log::DateText() + "\r\n");
}

// Completes the markers of a databank that exists: the creation time is taken from the file
// as it was found, before anything is written.
void AddMissingMarkers(const std::string& name, const std::string& path) {
  if (Query(name, kCreatedKey).empty()) {
    SetValue(name, kCreatedKey, Platform::GeneralDateTime(Platform::Stat(path).modified));
  }
  const std::string flag = Query(name, kFlagKey);
  if (flag == kExists) return;
  // SetValue keeps a stored value that differs only in case; the flag must read exactly.
  if (Text::EqualNoCase(flag, kExists)) RemoveEntry(name, kFlagKey);
  SetValue(name, kFlagKey, kExists);
}

}  // namespace

void CreateDatabank(const std::string& name) {
  const std::string path = ResolveDatabankPath(name);
  if (DatabankExists(path)) {
    AddMissingMarkers(name, path);
  } else if (!path.empty() && !Platform::PathTaken(path)) {
    // A hidden or system file does not count as a databank, but it is not replaced either.
    WriteNewDatabank(path);
  }
}

void DeleteDatabank(const std::string& name) {
  const std::string path = ResolveDatabankPath(name);
  if (!DatabankExists(path)) return;
  if (Text::EqualNoCase(Query(name, kSpareKey), "YES")) {
    SetValue(name, kFlagKey, kDeleted);
  } else {
    ForgetImage(path);
    Platform::DeleteWithoutLock(path);
  }
}

}  // namespace Data
