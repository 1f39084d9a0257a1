// Walking a databank by line number, as the interface spy walks the root databank: CountLines,
// then QueryByLineNumber for every line. Cold: the caches are emptied before each walk; warm:
// the caches keep what the previous walk left.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "zav/data.h"
#include "support.h"

namespace {

const std::string kBank = "C:\\Bench\\walk.db";
constexpr int kLines = 200;

void BM_WalkLines(benchmark::State& state, bool warm) {
  std::filesystem::create_directories(std::filesystem::path(Bench::Host(kBank)).parent_path());
  Bench::WriteDatabank(kBank, kLines);
  Data::ClearCaches();
  for (auto _ : state) {
    if (!warm) Data::ClearCaches();
    const int32_t lines = Data::CountLines(kBank);
    for (int32_t line = 1; line <= lines; ++line) {
      benchmark::DoNotOptimize(Data::QueryByLineNumber(kBank, line));
    }
  }
}
BENCHMARK_CAPTURE(BM_WalkLines, cold, false);
BENCHMARK_CAPTURE(BM_WalkLines, warm, true);

const bool registered = [] {
  Bench::Ratio("BM_WalkLines/warm", "BM_WalkLines/cold", 0);
  return true;
}();

}  // namespace
