// Databank names to paths, and the store's start-up that fixes the two folders the mapping
// needs: the temporary folder (from the root databank, the environment or the program
// folder) and the run path (the program folder).

#include "common/platform.h"
#include "zav/text.h"
#include "zav/data.h"
#include "zav/layout.h"
#include "zav/root.h"
#include "data/state.h"
#include "zav/log.h"

namespace Data {

std::string FindTemporaryFolder(bool& fromRoot) {
  const Layout::TemporaryFolder found = Layout::FindTemporaryFolder(
      Query(ZAV::kRootDatabank, ZAV::kTemporaryPathKey),
      [](const char* variable) { return Platform::GetEnv(variable); }, Platform::ProgramFolder());
  fromRoot = found.source == Layout::TemporarySource::kRootDatabank;
  return found.folder;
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
  s.lastName = name;
  s.lastPath = Layout::PathOfName(name, s.runPath, s.tempFolder);
  return s.lastPath;
}

std::string DatabankTempFolder() { return State().tempFolder; }

}  // namespace Data
