/*
 * Builds the path and reason that explain why a file could not be read or written. The checks
 * nest: DatabankWriteFailure starts from WriteFailure, which asks AccessFailure, where a default
 * Failure means no problem was found. Text turns the result into words.
 */
#include "zav/failure.h"

#include "common/platform.h"
#include "zav/data.h"

namespace ZAV {

std::string Failure::Text() const { return Named() ? Platform::Explain(path, reason) : reason; }

Failure FailureOf(const std::string& path, const std::string& reason) {
  return {path, Platform::HostPath(path), reason};
}

Failure AccessFailure(const std::string& path, bool write) {
  const std::string problem =
      Platform::AccessProblem(path, write ? Platform::Access::Write : Platform::Access::Read);
  return problem.empty() ? Failure{} : FailureOf(path, problem);
}

Failure WriteFailure(const std::string& path, const std::string& what) {
  // A failed wait outranks the access check: its reason is joined to `what`, and access is not
  // tested.
  if (const std::string held = Platform::WaitFailure(); !held.empty())
    return FailureOf(path, what + ": " + held);
  const Failure access = AccessFailure(path, true);
  return access.Named() ? access : FailureOf(path, what);
}

Failure DatabankWriteFailure(const std::string& path) {
  Failure failure = WriteFailure(path, "the write did not take");
  // The reason already carries the wait failure, so the temporary folder is not looked at.
  if (!Platform::WaitFailure().empty()) return failure;
  // A rewrite takes its swap file in the temporary folder, which the first program recorded
  // from the environment as it found it.
  const std::string temp = Data::DatabankTempFolder();
  // An empty folder name counts as no problem and leaves the reason unchanged.
  if (const std::string problem = temp.empty() ? "" : Platform::FolderProblem(temp);
      !problem.empty()) {
    failure.reason +=
        "; the temporary folder, where a rewrite makes its swap file, cannot take "
        "it: " +
        Platform::Explain(temp, problem) +
        " (zav set C:\\FileLoc \"Temporary path\" FOLDER names another)";
  }
  return failure;
}

}  // namespace ZAV
