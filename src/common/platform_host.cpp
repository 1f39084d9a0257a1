// The choice of the host the layer uses: this computer's own (PosixHost or WindowsHost, as
// built) unless a program put another in its place.

#include "common/platform_host.h"

#ifdef _WIN32
#include "common/platform_windows.h"
#else
#include "common/platform_posix.h"
#endif

namespace Platform {

namespace {

#ifdef _WIN32
using ThisComputersHost = WindowsHost;
#else
using ThisComputersHost = PosixHost;
#endif

Host* current = nullptr;

}  // namespace

// Never destroyed: module state (a databank's image holds its file open) is destroyed at exit
// after any host made later, and closes its files through the host as it goes.
Host& TheNativeHost() {
  static Host* const host = new ThisComputersHost;
  return *host;
}
Host& CurrentHost() { return current ? *current : TheNativeHost(); }

void UseHost(Host* host) {
  current = host;
  ForgetHostFacts();
}

}  // namespace Platform
