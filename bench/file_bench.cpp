// Interface files: reading the top entry costs the same on a small file and on a large one
// (reading stops at the second separator line), and consuming it costs about what the bare
// copy of the file, synced and renamed over it, costs. How receiving one message grows with
// the backlog of waiting entries (100 to 100,000): bench/plot-query-scaling draws it.

#include <benchmark/benchmark.h>

#include "zav/file.h"
#include "support.h"

namespace {

void BM_ReadTopEntry(benchmark::State& state, int64_t bytes) {
  std::string path = "C:\\top.POF";
  Bench::WriteInterfaceFile(path, bytes);  // one entry when `bytes` is 0
  for (auto _ : state) benchmark::DoNotOptimize(File::ReadInterfaceFile(path));
}
BENCHMARK_CAPTURE(BM_ReadTopEntry, OneEntry, int64_t{0});
BENCHMARK_CAPTURE(BM_ReadTopEntry, 10MB, int64_t{10} << 20);

void BM_DeleteTopEntry(benchmark::State& state, int64_t bytes) {
  std::string path = "C:\\delete.POF";
  Bench::WriteInterfaceFile(path, bytes);
  for (auto _ : state) {
    File::DeleteTopEntry(path);
    state.PauseTiming();
    Bench::AppendInterfaceEntry(path);  // the file keeps its size
    state.ResumeTiming();
  }
}
BENCHMARK_CAPTURE(BM_DeleteTopEntry, 1MB, int64_t{1} << 20);

// One message taken from a queue of `entries` waiting entries (about 110 bytes each); the queue
// is refilled by one entry, untimed, so that the backlog stays.
void BM_ReceiveBacklog(benchmark::State& state) {
  std::string path = "C:\backlog.POF";
  Bench::WriteInterfaceFile(path, state.range(0) * 110);
  std::string text;
  for (auto _ : state) {
    benchmark::DoNotOptimize(File::TakeTopEntry(path, text));
    state.PauseTiming();
    Bench::AppendInterfaceEntry(path);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ReceiveBacklog)->Arg(100)->Arg(1000)->Arg(10000)->Arg(100000);

const bool registered = [] {
  Bench::Ratio("BM_ReadTopEntry/10MB", "BM_ReadTopEntry/OneEntry", 1.5);
  Bench::Ratio("BM_DeleteTopEntry/1MB", "BM_CopySyncRenameBaseline/1MB", 2.0);
  // Without the sync that keeps the file whole through a power cut: for comparison only.
  Bench::Ratio("BM_DeleteTopEntry/1MB", "BM_CopyRenameBaseline/1MB", 0);
  return true;
}();

}  // namespace
