// Where the system's files are, as rules on names and values only: the temporary folder, the
// path of a databank or interface file named without a drive, the STATUS databank, and the
// root databank's and STATUS databank's keys that name files and applications. See
// zav/layout.h.

#include "zav/layout.h"
#include "zav/root.h"
#include "zav/text.h"

namespace Layout {

namespace {
const char* const kRunningEnd = " running";
}  // namespace

TemporaryFolder FindTemporaryFolder(const std::string& rootValue,
                                    const std::function<std::string(const char*)>& variable,
                                    const std::string& programFolder) {
  if (!rootValue.empty()) return {rootValue, TemporarySource::kRootDatabank, {}};
  for (const char* name : {"ZAV", "TEMP", "TMP"}) {
    std::string folder = variable(name);
    if (!folder.empty()) return {std::move(folder), TemporarySource::kVariable, name};
  }
  return {programFolder, TemporarySource::kProgramFolder, {}};
}

std::string PathOfName(const std::string& name, const std::string& programFolder,
                       const std::string& temporaryFolder) {
  // The program folder goes in front first: a name without ":" stays in the program folder
  // even when it begins with "\".
  std::string path = name.find(':') == std::string::npos ? programFolder + "\\" + name : name;
  if (Text::StartsWith(path, "\\")) path = temporaryFolder + path;
  return path;
}

std::string StatusDatabankName(const std::string& rootValue, const std::string& temporaryFolder) {
  return rootValue.empty() ? temporaryFolder + "\\STATUS" : rootValue;
}

std::string RunningKey(const std::string& application) { return application + kRunningEnd; }

std::string RunningApplication(const std::string& key) {
  const std::string_view end = kRunningEnd;
  if (key.size() <= end.size()) return {};
  const size_t at = key.size() - end.size();
  return Text::EqualNoCase(std::string_view(key).substr(at), end) ? key.substr(0, at) : "";
}

bool RootKeyNamesFile(const std::string& key) {
  return Text::SameText(key, ZAV::kStatusKey) || Text::SameText(key, ZAV::kSettingsKey) ||
         Text::SameText(key, ZAV::kMessageInputKey) || Text::ContainsNoCase(key, "interface") ||
         Text::ContainsNoCase(key, "outbox");
}

}  // namespace Layout
