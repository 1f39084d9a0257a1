#pragma once

// What the tests of programs on several computers share: the mounts of one shared folder that
// stand for the computers, the helper programs they start there, and the journals those keep.

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Computers {

namespace fs = std::filesystem;

// ZAV_SOAK multiplies the work.
int Scale();
// A helper program built beside this test.
std::string Beside(const std::string& program);
std::vector<std::string> Lines(const fs::path& file);
// The mounts of one kind (GLUSTER, SSHFS) that the environment names, ZAV_<kind>_A .. _D, in
// that order: one computer each.
std::vector<fs::path> Mounts(const std::string& kind);
// Starts a program with these variables set; the pid.
using Variables = std::vector<std::pair<std::string, std::string>>;
pid_t Start(const std::vector<std::string>& args, const Variables& variables);
// Waits for a started program and takes it off the list of those started; its exit code, -1
// when it was killed.
int Wait(pid_t pid, std::vector<pid_t>& started);
// One call as a helper's journal keeps it: a bank_worker's "<key>|<value>|<1 or 0>", a
// messenger's "<number>|<1 or 0>" (no value).
struct Call {
  std::string key, value;
  bool ok = false;
};
std::vector<Call> Journal(const fs::path& file);
// Expects the databank's host file to hold whole lines only, each key once, and only keys that
// `known` accepts.
void ExpectWholeLinesEachKeyOnce(const fs::path& bank,
                                 const std::function<bool(const std::string&)>& known);

}  // namespace Computers
