// The bare file-system work of rewriting an interface file through a temporary copy, straight
// through the C++ library on the host path: rename it away, copy it back whole, delete the
// copy. One definition for every file size; a size is one more line at the end.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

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
      std::string copy(static_cast<size_t>(std::filesystem::file_size(swap)), '\0');
      std::ifstream(swap, std::ios::binary)
          .read(copy.data(), static_cast<std::streamsize>(copy.size()));
      std::ofstream(host, std::ios::binary | std::ios::app)
          .write(copy.data(), static_cast<std::streamsize>(copy.size()));
    }
    std::filesystem::remove(swap);
    // Matches the pause in which the measured operations restore their file.
    state.PauseTiming();
    state.ResumeTiming();
  }
}
BENCHMARK_CAPTURE(BM_CopyRenameBaseline, 1MB, int64_t{1} << 20);

}  // namespace
