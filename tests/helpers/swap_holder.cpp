// A second process for the swap-file tests: puts the swap file named on the command line
// (Windows form, on the drives the environment maps) in place, holds it for the given
// milliseconds and deletes it, as a program of the older way does in the middle of a rebuild.
// The file appears whole, by one rename, as the databank renamed to the swap path would: an
// empty swap file is a lock whose program may have died.

#include <cstdlib>
#include <string>

#include "common/platform.h"

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const std::string swap = argv[1];
  const std::string made = swap + ".new";
  if (!Platform::AppendToFile(made, "held\r\n") || !Platform::RenameWithoutLock(made, swap))
    return 1;
  Platform::Yield(std::atoi(argv[2]));
  return Platform::DeleteWithoutLock(swap) ? 0 : 1;
}
