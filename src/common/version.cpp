// The version the library was built as: the macros of the headers it was compiled with.

#include "zav/version.h"

namespace ZAV {

const char* Version() { return ZAV_VERSION; }

int32_t VersionNumber() { return ZAV_VERSION_NUMBER; }

}  // namespace ZAV
