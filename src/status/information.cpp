// Free information that an application registers under its name, and the facts its
// registration recorded.

#include "zav/data.h"
#include "status/state.h"
#include "zav/status.h"

namespace STATUS {

namespace {

// The getters' one form: the value under the application's key, logged as found.
std::string GetRegistered(const std::string& name, const std::string& suffix,
                          const std::string& what) {
  const std::string& path = Guard();
  const std::string value = Data::Query(path, name + suffix);
  if (State().logging)
    LogStatus("Application [" + name + "]'s " + what + " determined to be [" + value + "]");
  return value;
}

}  // namespace

bool TryRegisterInformation(const std::string& name, const std::string& info,
                            const std::string& value) {
  const std::string& path = Guard();
  const bool written = Data::TrySetValue(path, name + " " + info, value);
  LogStatus("Registered additional information (" + info + ") for [" + name + "]: [" + value + "]");
  return written;
}

void RegisterInformation(const std::string& name, const std::string& info,
                         const std::string& value) {
  TryRegisterInformation(name, info, value);
}

std::string RetrieveInformation(const std::string& name, const std::string& info) {
  const std::string& path = Guard();
  const std::string value = Data::Query(path, name + " " + info);
  if (State().logging)
    LogStatus("Retrieved additional information (" + info + ") for [" + name + "]: [" + value +
              "]");
  return value;
}

std::string GetRunTime(const std::string& name) {
  return GetRegistered(name, " last login time", "run time");
}

std::string GetRunDate(const std::string& name) {
  return GetRegistered(name, " last login date", "run date");
}

std::string GetRunPath(const std::string& name) { return GetRegistered(name, " path", "run path"); }

}  // namespace STATUS
