// The bare file-system work of rewriting an interface file through a temporary copy, straight
// through the C++ library on the host path: rename it away, copy it back whole, delete the
// copy. One definition for every file size; a size is one more line at the end. Beside it the
// floor of a rewrite that a power cut leaves old or new: the copy written beside the file, put
// on the disk, and renamed over it.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support.h"

namespace {

// The whole file at a host path.
std::string ReadHost(const std::string& host) {
  std::string copy(static_cast<size_t>(std::filesystem::file_size(host)), '\0');
  std::ifstream(host, std::ios::binary).read(copy.data(), static_cast<std::streamsize>(copy.size()));
  return copy;
}

void BM_CopyRenameBaseline(benchmark::State& state, int64_t bytes) {
  const std::string file = "C:\\baseline.POF";
  Bench::WriteInterfaceFile(file, bytes);
  const std::string host = Bench::Host(file);
  const std::string swap = host + ".swap";
  for (auto _ : state) {
    std::filesystem::rename(host, swap);
    {
      const std::string copy = ReadHost(swap);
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

void BM_CopySyncRenameBaseline(benchmark::State& state, int64_t bytes) {
  const std::string file = "C:\\baseline-sync.POF";
  Bench::WriteInterfaceFile(file, bytes);
  const std::string host = Bench::Host(file);
  const std::string fresh = host + ".new";
  for (auto _ : state) {
    const std::string copy = ReadHost(host);
    const int fd = open(fresh.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    benchmark::DoNotOptimize(write(fd, copy.data(), copy.size()));
    benchmark::DoNotOptimize(fdatasync(fd));
    close(fd);
    std::filesystem::rename(fresh, host);
    state.PauseTiming();
    state.ResumeTiming();
  }
}
BENCHMARK_CAPTURE(BM_CopySyncRenameBaseline, 1MB, int64_t{1} << 20);

}  // namespace
