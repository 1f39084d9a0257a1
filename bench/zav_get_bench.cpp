// `zav get` of one key from a 30 KB databank as a whole process (start, drive set-up, the
// store's start-up, one read of the databank, exit) beside `cat` of the same file as a whole
// process. The two run side by side in one binary and one run.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <string>
#include <vector>

#include "support.h"

extern char** environ;

namespace {

const std::string kBank = "C:\\bench.db";
constexpr int kLines = 1000;  // about 30 KB

// Runs the program with its output thrown away; false when it did not end with status 0.
bool RunQuietly(std::vector<std::string> words) {
  std::vector<char*> argv;
  for (auto& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const bool started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  return started && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

// A drive that a ZAV program finds set up: the root databank names the temporary folder, so
// that the store's start-up writes nothing back.
void PrepareDrive() {
  std::ofstream(Bench::Host("C:\\FileLoc"), std::ios::binary | std::ios::trunc)
      << "Temporary path=C:\\\r\n";
  Bench::WriteDatabank(kBank, kLines);
}

void BM_ZavGetProcess(benchmark::State& state) {
  PrepareDrive();
  const std::vector<std::string> words = {ZAV_PROGRAM, "get", kBank, Bench::LastKey(kLines)};
  for (auto _ : state) {
    if (!RunQuietly(words)) state.SkipWithError("zav get failed");
  }
}
BENCHMARK(BM_ZavGetProcess)->UseRealTime();

void BM_CatProcess(benchmark::State& state) {
  PrepareDrive();
  const std::vector<std::string> words = {"/bin/cat", Bench::Host(kBank)};
  for (auto _ : state) {
    if (!RunQuietly(words)) state.SkipWithError("cat failed");
  }
}
BENCHMARK(BM_CatProcess)->UseRealTime();

const bool registered = [] {
  Bench::Ratio("BM_ZavGetProcess/real_time", "BM_CatProcess/real_time", 3.0);
  return true;
}();

}  // namespace
