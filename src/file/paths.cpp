// Interface names to paths, and the module's start-up that fixes its own temporary folder
// (the folder of the swap copies), found like the databank store's and kept apart from it.

#include "common/platform.h"
#include "zav/text.h"
#include "zav/data.h"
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
  // The program folder goes in front first: a name without ":" stays in the program folder
  // even when it begins with "\".
  std::string path = name;
  if (name.find(':') == std::string::npos) path = Platform::ProgramFolder() + "\\" + name;
  if (Text::StartsWith(path, "\\")) path = s.tempFolder + path;
  s.lastName = name;
  s.lastPath = path;
  return path;
}

}  // namespace File
