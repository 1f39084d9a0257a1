// Mendra, the repair program of the STATUS registry. A program that finds the STATUS databank
// too big starts it and waits: Mendra registers, rewrites the databank shorter without
// losing any entry that readers see, and unregisters, which tells the waiting program that
// the repair is done.

#include <cstdio>

#include "program_arguments.h"
#include "shorten.h"
#include "zav/status.h"

namespace {

const Cli::ProgramText kProgram = {
    "mendra", "mendra [--help] [--version]",
    "Shortens the STATUS databank of the ZAV system without losing an entry that readers see:\n"
    "registers as Mendra, rewrites the databank through its swap file and unregisters.\n"
    "Programs that find the STATUS databank too big (over 30720 bytes) start it themselves.\n"
    "Exit status: 0 done, 1 the databank could not be rewritten, 2 unknown arguments.\n"};

}  // namespace

int main(int argc, char** argv) {
  // Before anything is touched: --help must not register or rewrite anything.
  if (const auto status = Cli::StandardArguments(kProgram, {argv + 1, argv + argc})) {
    return *status;
  }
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
