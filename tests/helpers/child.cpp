// A small program for the tests that start programs: it appends one line to the file that its
// first argument names (C:\started.txt when it has none), made of its other arguments joined
// by blanks, so that a test can see that it ran and what it was given.
// With "repeat <count> <tag>" after the file it appends <count> lines "<tag> <n>" instead, one
// append each, as a busy writer would. ZAV_STOP_AT_FILE_OPERATION stops it part-way.

#include <cstdlib>
#include <string>

#include "common/platform.h"
#include "hosts/testing.h"

int main(int argc, char** argv) {
  Platform::Testing::StopAtFileOperationFromEnvironment();
  const std::string file = argc > 1 ? argv[1] : "C:\\started.txt";
  if (argc == 5 && std::string(argv[2]) == "repeat") {
    const int count = std::atoi(argv[3]);
    for (int n = 1; n <= count; ++n) {
      if (!Platform::AppendToFile(file, std::string(argv[4]) + " " + std::to_string(n) + "\r\n")) {
        return 1;
      }
    }
    return 0;
  }
  std::string line;
  for (int i = 2; i < argc; ++i) line += (i > 2 ? " " : "") + std::string(argv[i]);
  return Platform::AppendToFile(file, line + "\r\n") ? 0 : 1;
}
