// `zav list` of a databank of a million entries beside `zav get` of its last key, both as whole
// processes: a list reads the file once, as the get does, so it should cost a small multiple
// of it. And the peak memory of `zav get` on a databank that is one 200 MB line without a line
// end, against the file's size.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "support.h"

namespace {

using Bench::RunQuietly;

const std::string kBank = "C:\\list-bench.db";
constexpr int kEntries = 1000000;  // about 35 MB
const std::string kLongLineBank = "C:\\long-line.db";
constexpr int64_t kLongLine = 200 * 1000 * 1000;

void PrepareDrive() {
  static const bool prepared = [] {
    Bench::WriteRootDatabank();
    Bench::WriteDatabank(kBank, kEntries);
    return true;
  }();
  (void)prepared;
}

void BM_ZavListProcess(benchmark::State& state) {
  PrepareDrive();
  const std::vector<std::string> words = {ZAV_PROGRAM, "list", kBank};
  for (auto _ : state) {
    if (!RunQuietly(words)) state.SkipWithError("zav list failed");
  }
}
BENCHMARK(BM_ZavListProcess)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_ZavGetLastKeyProcess(benchmark::State& state) {
  PrepareDrive();
  const std::vector<std::string> words = {ZAV_PROGRAM, "get", kBank, Bench::LastKey(kEntries)};
  for (auto _ : state) {
    if (!RunQuietly(words)) state.SkipWithError("zav get failed");
  }
}
BENCHMARK(BM_ZavGetLastKeyProcess)->UseRealTime()->Unit(benchmark::kMillisecond);

// The counters tell the peak resident size of `zav get` and its ratio to the file's size
// (target: about 2, the file read and the value taken from it).
void BM_ZavGetLongLineMemory(benchmark::State& state) {
  Bench::WriteRootDatabank();
  {
    std::ofstream out(Bench::Host(kLongLineBank), std::ios::binary | std::ios::trunc);
    out << "Long=";
    const std::string block(1 << 20, 'x');
    for (int64_t written = 5; written < kLongLine; written += static_cast<int64_t>(block.size())) {
      out.write(block.data(), static_cast<std::streamsize>(std::min<int64_t>(
                                  static_cast<int64_t>(block.size()), kLongLine - written)));
    }
  }
  const std::vector<std::string> words = {ZAV_PROGRAM, "get", kLongLineBank, "Long"};
  int64_t peakKiB = 0;
  for (auto _ : state) {
    if (!RunQuietly(words, &peakKiB)) state.SkipWithError("zav get failed");
  }
  const double peak = static_cast<double>(peakKiB) * 1024;
  state.counters["peak_MB"] = peak / 1e6;
  state.counters["file_MB"] = static_cast<double>(kLongLine) / 1e6;
  state.counters["peak_per_file"] = peak / static_cast<double>(kLongLine);
  state.SetLabel(peak <= 2.2 * static_cast<double>(kLongLine) ? "peak/file target about 2: met"
                                                              : "peak/file target about 2: MISSED");
  std::remove(Bench::Host(kLongLineBank).c_str());
}
BENCHMARK(BM_ZavGetLongLineMemory)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(1);

const bool registered = [] {
  Bench::Ratio("BM_ZavListProcess/real_time", "BM_ZavGetLastKeyProcess/real_time", 3.0);
  return true;
}();

}  // namespace
