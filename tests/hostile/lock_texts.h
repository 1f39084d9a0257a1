#pragma once

// Lock texts as the programs of this computer write them, for planting in the shared folder.

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/platform.h"

namespace LockTexts {

// The words of this program's own lock text: host kind, computer, boot, process, start.
inline std::vector<std::string> OwnWords() {
  std::istringstream words(Platform::LockText().substr(std::string("ZAV lock ").size()));
  std::vector<std::string> out;
  for (std::string word; words >> word;) out.push_back(word);
  return out;
}

inline std::string ThisComputer() { return OwnWords()[1]; }

// A lock text of this computer and boot naming the process and start given.
inline std::string ThisComputers(const std::string& process, const std::string& start) {
  const auto own = OwnWords();
  return "ZAV lock " + own[0] + " " + own[1] + " " + own[2] + " " + process + " " + start +
         "\r\n";
}

// Process 1's lock, with its start in clock ticks after boot as its program would write it:
// a program that lives. Empty where process 1 cannot be seen (Windows, or a hidden /proc).
inline std::string FirstProcessLock() {
#ifdef _WIN32
  return {};  // Wine shows Linux's /proc, but process 1 there is no Windows process
#endif
  std::ifstream in("/proc/1/stat");
  std::string stat;
  std::getline(in, stat);
  const size_t name = stat.rfind(')');
  if (name == std::string::npos) return {};
  std::istringstream fields(stat.substr(name + 1));
  std::string field;
  for (int i = 3; i <= 22 && fields >> field; ++i) {
    if (i == 22) return ThisComputers("1", field);
  }
  return {};
}

}  // namespace LockTexts
