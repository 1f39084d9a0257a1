// This program as one of another computer: its lock texts name that computer in the place of
// this one's, and the locks of every computer but itself name programs it cannot tell about.

#include <sstream>
#include <vector>

#include "hosts/test_hosts.h"

namespace Platform {

namespace {

// The owner text's words: kind, computer, boot, process, start.
std::vector<std::string> WordsOf(const std::string& owner) {
  std::istringstream in(owner);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

std::string Joined(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words) text += (text.empty() ? "" : " ") + word;
  return text;
}

constexpr size_t kComputerWord = 1;

}  // namespace

std::string OtherComputerHost::ProcessOwner() {
  if (computer_.empty()) return inner_.ProcessOwner();
  std::vector<std::string> words = WordsOf(inner_.ProcessOwner());
  if (words.size() > kComputerWord) words[kComputerWord] = computer_;
  return Joined(words);
}

LockOwner OtherComputerHost::OwnerState(const std::string& owner) {
  if (computer_.empty()) return inner_.OwnerState(owner);
  std::vector<std::string> words = WordsOf(owner);
  if (words.size() <= kComputerWord || words[kComputerWord] != computer_) return LockOwner::Unknown;
  // A program of the pretended computer: a process of this machine under this machine's name.
  const std::vector<std::string> own = WordsOf(inner_.ProcessOwner());
  if (own.size() <= kComputerWord) return LockOwner::Unknown;
  words[kComputerWord] = own[kComputerWord];
  return inner_.OwnerState(Joined(words));
}

}  // namespace Platform
