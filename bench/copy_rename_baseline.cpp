// The bare file-system work of rewriting a file through a temporary copy: rename it away, copy
// it back whole, delete the copy. The baseline of every operation that rebuilds a shared file;
// each adds its file size below.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support.h"

namespace {

void BM_CopyRenameBaseline(benchmark::State& state, int64_t bytes) {
  const std::string file = "C:\\baseline.POF";
  Bench::WriteInterfaceFile(file, bytes);
  const std::string host = Bench::Host(file);
  const std::string swap = host + ".swap";
  for (auto _ : state) {
    std::filesystem::rename(host, swap);
    {
      std::ifstream in(swap, std::ios::binary);
      std::ostringstream copy;
      copy << in.rdbuf();
      std::ofstream(host, std::ios::binary | std::ios::app) << copy.str();
    }
    std::filesystem::remove(swap);
    // Matches the pause in which the measured operations restore their file.
    state.PauseTiming();
    state.ResumeTiming();
  }
}
BENCHMARK_CAPTURE(BM_CopyRenameBaseline, 1MB, int64_t{1} << 20);

}  // namespace
