#pragma once

// Why an operation on a shared file did not take, told alike by every front of the library
// (the C interface, Python, the zav command): the file's path in Windows form, its host path
// and the reason in the host's own words, "C:\Shared\Prices (/drive/Shared/Prices): No such
// file or directory". For a person to read; programs look at the status, not at the text.

#include "zav/version.h"

#include <string>

namespace ZAV {

struct Failure {
  std::string path;      // the file in Windows form; empty when no file is to blame
  std::string hostPath;  // where it lies on the host; empty when it has no host path
  std::string reason;    // the host's words, or what did not happen when the host tells none

  bool Named() const { return !path.empty(); }
  // "path (host path): reason" (Platform::Explain); the reason alone when no file is named.
  std::string Text() const;
};

// The failure `reason` of the file at `path`, with its host path. Touches no file.
Failure FailureOf(const std::string& path, const std::string& reason);

// Why the file cannot be read, or written (appended to, or created in its folder); not Named()
// when nothing the host can tell stands in the way. Looks only.
Failure AccessFailure(const std::string& path, bool write);

// Why a write to the file did not take: the lock a wait on another program gave up on (see
// Platform::WaitFailure) after `what`; otherwise the host's reason the file cannot be written;
// otherwise `what`. Looks only.
Failure WriteFailure(const std::string& path, const std::string& what);

// WriteFailure of a databank, "the write did not take", adding the databank temporary folder
// when it cannot take the swap file that a rebuild makes there. Looks only.
Failure DatabankWriteFailure(const std::string& path);

}  // namespace ZAV
