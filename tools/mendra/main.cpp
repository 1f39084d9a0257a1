// Mendra, the repair program of the STATUS registry. A program that finds the STATUS databank
// too big starts it and waits: Mendra registers, rewrites the databank shorter without
// losing any entry that readers see, and unregisters, which tells the waiting program that
// the repair is done.

#include <cstdio>

#include "shorten.h"
#include "zav/status.h"

int main() {
  // Locating without the size check: the repair program must not wait for itself.
  STATUS::LocateStatusDatabank();
  STATUS::RegisterApplication("Mendra");
  const bool shortened = Mendra::ShortenDatabank(STATUS::StatusDatabankPath());
  STATUS::UnregisterApplication("Mendra");
  if (!shortened) {
    std::fprintf(stderr, "Mendra: the STATUS databank [%s] could not be rewritten.\n",
                 STATUS::StatusDatabankPath().c_str());
    return 1;
  }
  return 0;
}
