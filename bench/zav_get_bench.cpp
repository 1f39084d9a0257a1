// `zav get` of one key from a 30 KB databank as a whole process (start, drive set-up, the
// store's start-up, one read of the databank, exit) beside `cat` of the same file as a whole
// process. The two run side by side in one binary and one run.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "support.h"

namespace {

using Bench::RunQuietly;

const std::string kBank = "C:\\bench.db";
constexpr int kLines = 1000;  // about 30 KB

void PrepareDrive() {
  Bench::WriteRootDatabank();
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
