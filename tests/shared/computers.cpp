/*
 * Runs helper processes for tests that spread programs over several computers, and reads back the
 * files these leave. Start forks and executes a helper; Wait reaps it and strikes it from the
 * caller's list. Lines feeds both the journal reader and the databank check. No state is kept
 * between calls: the work factor and the mounts are read from the environment each time.
 */
#include "shared/computers.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>

namespace Computers {

int Scale() {
  const char* soak = std::getenv("ZAV_SOAK");
  // Text that is no number reads as 0 and is raised to 1.
  return soak ? std::max(1, std::atoi(soak)) : 1;
}

std::string Beside(const std::string& program) {
  return (fs::read_symlink("/proc/self/exe").parent_path() / program).string();
}

std::vector<std::string> Lines(const fs::path& file) {
  std::vector<std::string> lines;
  std::ifstream in(file, std::ios::binary);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::vector<fs::path> Mounts(const std::string& kind) {
  std::vector<fs::path> mounts;
  for (const char side : {'A', 'B', 'C', 'D'}) {
    const char* mount = std::getenv(("ZAV_" + kind + "_" + side).c_str());
    if (mount && *mount) mounts.emplace_back(mount);
  }
  return mounts;
}

pid_t Start(const std::vector<std::string>& args, const Variables& variables) {
  const pid_t pid = fork();
  if (pid == 0) {
    for (const auto& [name, value] : variables) setenv(name.c_str(), value.c_str(), 1);
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    // Reached only when execv fails; _exit keeps the child from running the parent's exit handlers
    // or flushing its copied buffers.
    _exit(127);
  }
  return pid;
}

int Wait(pid_t pid, std::vector<pid_t>& started) {
  int status = 0;
  waitpid(pid, &status, 0);
  // A reaped pid may be given to another process, so it must not stay listed for a later kill.
  started.erase(std::remove(started.begin(), started.end(), pid), started.end());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<Call> Journal(const fs::path& file) {
  std::vector<Call> calls;
  for (const std::string& line : Lines(file)) {
    // Searching from both ends lets a value hold bars: k|a|b|1 gives a|b. In 7|1 both searches
    // meet at one bar, so the value is empty.
    const size_t bar = line.find('|'), bar2 = line.rfind('|');
    if (bar == std::string::npos) continue;
    const std::string value = bar2 == bar ? "" : line.substr(bar + 1, bar2 - bar - 1);
    calls.push_back({line.substr(0, bar), value, line.substr(bar2 + 1) == "1"});
  }
  return calls;
}

void ExpectWholeLinesEachKeyOnce(const fs::path& bank,
                                 const std::function<bool(const std::string&)>& known) {
  std::set<std::string> keys;
  for (const std::string& line : Lines(bank)) {
    const size_t equals = line.find('=');
    ASSERT_NE(equals, std::string::npos) << "torn line [" << line << "]";
    const std::string key = line.substr(0, equals);
    EXPECT_TRUE(known(key)) << "torn line [" << line << "]";
    EXPECT_TRUE(keys.insert(key).second) << "a key on two lines: " << line;
  }
}

}  // namespace Computers
