// Interface names to paths, and the module's start-up that fixes its own temporary folder
// (the folder of the swap copies), found like the databank store's and kept apart from it.

#include "common/platform.h"
#include "zav/text.h"
#include "zav/data.h"
#include "zav/layout.h"
#include "zav/root.h"
#include "zav/file.h"
#include "file/state.h"

namespace File {

void InitInterfaceFileAccess() {
  auto& s = State();
  s.startupGuard = true;
  bool fromRoot = false;
  s.tempFolder = Data::FindTemporaryFolder(fromRoot);
  // Written back so that later starts, and the other applications, find the same folder.
  if (!fromRoot) Data::SetValue(ZAV::kRootDatabank, ZAV::kTemporaryPathKey, s.tempFolder);
  if (s.logging) {
    LogUse("Innitialized interface file access with tempdir [" + s.tempFolder + "]");
    LogUse("   ");
  }
  s.startupGuard = false;
}

std::string ResolveInterfacePath(const std::string& name) {
  auto& s = State();
  if (name == s.lastName && s.programFolderChanges == Platform::ProgramFolderChanges())
    return s.lastPath;
  s.programFolderChanges = Platform::ProgramFolderChanges();
  if (s.tempFolder.empty() && !s.startupGuard) InitInterfaceFileAccess();
  s.lastName = name;
  s.lastPath = Layout::PathOfName(name, Platform::ProgramFolder(), s.tempFolder);
  return s.lastPath;
}

}  // namespace File
