// How Query grows with the databank: a miss (the file changed, read again) and ten keys read in
// turn from an unchanged file, beside the raw floor of a read and SQLite's point select, at
// 100, 1,000, 10,000 and 100,000 lines. bench/plot-query-scaling draws them.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

#include "zav/data.h"
#include "support.h"

namespace {

std::string GrowthBank(int64_t lines) {
  const std::string path = "C:\\Growth\\" + std::to_string(lines) + ".db";
  std::filesystem::create_directories(std::filesystem::path(Bench::Host(path)).parent_path());
  Bench::WriteDatabank(path, static_cast<int>(lines));
  return path;
}

void BM_GrowthQueryMiss(benchmark::State& state) {
  const std::string bank = GrowthBank(state.range(0));
  const std::string key = Bench::LastKey(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    Bench::Touch(bank);
    benchmark::DoNotOptimize(Data::Query(bank, key));
  }
}

void BM_GrowthQueryRotating(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  const std::string bank = GrowthBank(lines);
  Bench::Settle(bank);
  std::vector<std::string> keys;
  for (int i = 1; i <= 10; ++i) keys.push_back(Bench::LastKey(lines * i / 10));
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(Data::Query(bank, keys[i++ % keys.size()]));
}

void BM_GrowthRawReadScan(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  const std::string bank = GrowthBank(lines);
  const std::string host = Bench::Host(bank);
  const std::string needle = "\n" + Bench::LastKey(lines) + " =";
  std::vector<char> buffer(static_cast<size_t>(std::filesystem::file_size(host)) + 1);
  for (auto _ : state) {
    Bench::Touch(bank);
    Bench::RawReadScan(host, needle, buffer);
  }
}

void BM_GrowthSqliteWal(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  sqlite3* db = Bench::OpenSqliteTable("C:\\Growth\\growth.sqlite", lines, true);
  Bench::PointSelects(state, db, Bench::LastKey(lines));
  sqlite3_close(db);
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (const int64_t lines : {100, 1000, 10000, 100000}) b->Arg(lines);
}

BENCHMARK(BM_GrowthQueryMiss)->Apply(Sizes);
BENCHMARK(BM_GrowthQueryRotating)->Apply(Sizes);
BENCHMARK(BM_GrowthRawReadScan)->Apply(Sizes);
BENCHMARK(BM_GrowthSqliteWal)->Apply(Sizes);

}  // namespace
