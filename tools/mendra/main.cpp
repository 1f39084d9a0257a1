// Mendra, the repair program of the STATUS registry. A program that finds the STATUS databank
// too big starts it and waits: Mendra registers, rewrites the databank shorter without
// losing any entry that readers see, and unregisters, which tells the waiting program that
// the repair is done. Where nothing can be dropped it changes nothing and says what the user
// can do instead.

#include <cstdio>

#include "program_arguments.h"
#include "program_text.h"
#include "shorten.h"
#include "zav/data.h"
#include "zav/host.h"
#include "zav/layout.h"
#include "zav/status.h"

namespace {

// Longer than this, every program stops at its start and starts Mendra.
constexpr int64_t kStatusLimit = Layout::kLongestSoundStatus;

const Cli::ProgramText kProgram = {"mendra", Mendra::kUsage, Mendra::kHelp};

int Fail(const std::string& message) {
  Platform::PrintError("mendra: " + message + "\n");
  return 1;
}

std::string TooBig(const std::string& path, int64_t length) {
  return "the STATUS databank " + Platform::Explain(path, std::to_string(length) + " bytes") +
         " is still over the " + std::to_string(kStatusLimit) +
         " bytes at which every program stops to start Mendra: every entry left is one that "
         "programs read. Remove the entries of applications no longer in use (zav apps lists "
         "them; zav rm STATUS \"NAME KEY\" removes one), then start Mendra again.";
}

}  // namespace

int main(int argc, char** argv) {
  // Before anything is touched: --help must not register or rewrite anything.
  if (const auto status = Cli::StandardArguments(kProgram, {argv + 1, argv + argc})) {
    return *status;
  }
  // Locating without the size check: the repair program must not wait for itself.
  STATUS::LocateStatusDatabank();
  const std::string name = STATUS::StatusDatabankPath();
  const std::string path = Data::ResolveDatabankPath(name);
  const auto lengths = Mendra::MeasureShortening(path);
  if (!lengths) {
    return Fail("the STATUS databank " + Platform::Explain(path, "cannot be read") + ".");
  }
  // Registering adds Mendra's own entries: with nothing to drop, the file would only grow.
  if (lengths->shortened >= lengths->now) {
    if (lengths->now <= kStatusLimit) return 0;
    return Fail("nothing could be shortened: " + TooBig(path, lengths->now));
  }
  STATUS::RegisterApplication("Mendra");
  const bool shortened = Mendra::ShortenDatabank(name);
  STATUS::UnregisterApplication("Mendra");
  if (!shortened) {
    return Fail("the STATUS databank " + Platform::Explain(path, "could not be rewritten") + ".");
  }
  const int64_t left = Platform::Stat(path).length;
  if (left > kStatusLimit) {
    return Fail("shortened from " + std::to_string(lengths->now) + " bytes, but " +
                TooBig(path, left));
  }
  return 0;
}
