// Databank names to paths, and the store's start-up that fixes the two folders the mapping
// needs: the temporary folder (from the root databank, the environment or the program
// folder) and the run path (the program folder).

#include "common/platform.h"
#include "zav/text.h"
#include "zav/data.h"
#include "zav/root.h"
#include "data/state.h"
#include "zav/log.h"

namespace Data {

std::string FindTemporaryFolder(bool& fromRoot) {
  std::string folder = Query(ZAV::kRootDatabank, ZAV::kTemporaryPathKey);
  fromRoot = !folder.empty();
  if (folder.empty()) folder = Platform::GetEnv("ZAV");
  if (folder.empty()) folder = Platform::GetEnv("TEMP");
  if (folder.empty()) folder = Platform::GetEnv("TMP");
  if (folder.empty()) folder = Platform::ProgramFolder();
  return folder;
}

void InitDatabankAccess() {
  auto& s = State();
  s.startupGuard = true;
  bool fromRoot = false;
  s.tempFolder = FindTemporaryFolder(fromRoot);
  // Written back so that the next start, and every other application, finds it there.
  if (!fromRoot) SetValue(ZAV::kRootDatabank, ZAV::kTemporaryPathKey, s.tempFolder);
  s.runPath = Platform::ProgramFolder();
  s.programFolderChanges = Platform::ProgramFolderChanges();
  if (s.logging) {
    Log::LogDatabankIO("Innitialized databank access with tempdir [" + s.tempFolder +
                       "], runpath [" + s.runPath + "]");
    Log::LogDatabankIO("   ");
  }
  s.startupGuard = false;
}

std::string ResolveDatabankPath(const std::string& name) {
  auto& s = State();
  if (name == s.lastName && s.programFolderChanges == Platform::ProgramFolderChanges())
    return s.lastPath;
  if (s.tempFolder.empty() && !s.startupGuard) InitDatabankAccess();
  if (s.programFolderChanges != Platform::ProgramFolderChanges()) {
    s.runPath = Platform::ProgramFolder();
    s.programFolderChanges = Platform::ProgramFolderChanges();
  }
  std::string path = name;
  if (!s.runPath.empty() && name.find(':') == std::string::npos) {
    path = s.runPath + "\\" + name;
  }
  if (Text::StartsWith(path, "\\")) path = s.tempFolder + path;
  s.lastName = name;
  s.lastPath = path;
  return path;
}

std::string DatabankTempFolder() { return State().tempFolder; }

}  // namespace Data
