// A second process for the swap-file tests: creates the swap file named on the command line
// (Windows form, on the drives the environment maps), holds it for the given milliseconds and
// deletes it, as a writer in the middle of a rebuild would.

#include <cstdlib>
#include <string>

#include "common/platform.h"

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const std::string swap = argv[1];
  if (!Platform::AppendToFile(swap, "held\r\n")) return 1;
  Platform::Yield(std::atoi(argv[2]));
  return Platform::DeleteFile(swap) ? 0 : 1;
}
