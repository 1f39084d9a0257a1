// A second ZAV application for the messaging tests between processes.
//
//   messenger <first number> <count> <file to write when done> [<journal>]
//     sends numbered messages into the message input file of the drive it finds (ZAV_DRIVE_C)
//     and then appends a line to the file to say it has finished; with a journal, each
//     message's number and what its sending reported go there as "<number>|<1 or 0>";
//   messenger receive <application> <journal> <stop file>
//     receives the application's messages and appends each one's number to the journal, until
//     the stop file exists and nothing more comes; then appends "end".
// ZAV_STOP_AT_FILE_OPERATION stops it part-way, ZAV_PAUSE_BEFORE pauses it there,
// ZAV_COMPUTER_NAME makes it a program of another computer.

#include <cstdlib>
#include <string>

#include "common/platform.h"
#include "hosts/testing.h"
#include "zav/io.h"
#include "io/traffic.h"

namespace {

int Receive(const std::string& app, const std::string& journal, const std::string& stop) {
  for (;;) {
    const std::string text = IO::ReceiveIOMessage(app, 0);
    if (!text.empty()) {
      const std::string head = "DO Message ";
      const int number = text.rfind(head, 0) == 0 ? std::atoi(text.c_str() + head.size()) : -1;
      const bool whole = number > 0 && text == "DO " + Traffic::TextOf(number);
      Platform::AppendToFile(journal, std::to_string(whole ? number : -1) + "\r\n");
      continue;
    }
    if (Platform::Stat(stop).exists) break;
    Platform::Yield(1);
  }
  Platform::AppendToFile(journal, "end\r\n");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Platform::Testing::StopAtFileOperationFromEnvironment();
  Platform::Testing::PauseBeforeFromEnvironment();
  Platform::Testing::PretendComputerFromEnvironment();
  if (argc == 5 && std::string(argv[1]) == "receive") return Receive(argv[2], argv[3], argv[4]);
  if (argc != 4 && argc != 5) return 2;
  const int first = std::stoi(argv[1]);
  const int count = std::stoi(argv[2]);
  for (int number = first; number < first + count; ++number) {
    std::string source = Traffic::SourceOf(number);
    const bool sent = IO::SendIOMessage(source, "", Traffic::TextOf(number));
    if (argc == 5) Platform::AppendToFile(argv[4], std::to_string(number) + (sent ? "|1" : "|0") + "\r\n");
  }
  Platform::AppendToFile(argv[3], "sent " + std::to_string(count) + "\r\n");
  return 0;
}
