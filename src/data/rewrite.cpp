// A whole databank rewritten by the caller's rule, through the same swap-file rebuild that
// SetValue uses.

#include "common/platform.h"
#include "data/image.h"
#include "data/writing.h"
#include "zav/data.h"

namespace Data {

bool RewriteDatabank(const std::string& name, const LineCopy& copy) {
  const std::string path = ResolveDatabankPath(name);
  // A missing databank may stand in an older program's swap file: it comes back first.
  if (path.empty() || !AwaitMissingDatabank(name) || !Platform::Stat(path).exists) return false;
  const std::string swap = AllocateSwap(name);
  const bool rebuilt = RebuildThroughSwap(path, Platform::Stat(path), swap, copy, "").ok;
  ForgetImage(path);
  return rebuilt;
}

}  // namespace Data
