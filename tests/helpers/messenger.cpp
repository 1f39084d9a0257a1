// A second ZAV application for the two-process test: it sends numbered messages into the
// message input file of the drive it finds (ZAV_DRIVE_C) and then writes a line into a file to
// say it has finished.
//
//   messenger <first number> <count> <file to write when done>

#include <string>

#include "common/platform.h"
#include "zav/io.h"
#include "io/traffic.h"

int main(int argc, char** argv) {
  Platform::Testing::StopAtFileOperationFromEnvironment();
  if (argc != 4) return 2;
  const int first = std::stoi(argv[1]);
  const int count = std::stoi(argv[2]);
  for (int number = first; number < first + count; ++number) {
    std::string source = Traffic::SourceOf(number);
    IO::SendIOMessage(source, "", Traffic::TextOf(number));
  }
  Platform::AppendToFile(argv[3], "sent " + std::to_string(count) + "\r\n");
  return 0;
}
