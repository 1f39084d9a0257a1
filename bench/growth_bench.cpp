// How reads and writes grow with the databank, at 100 to 1,000,000 lines: Query on a miss (the
// file changed, read again) and on ten keys in turn from an unchanged file, beside the raw floor
// of a read and SQLite's point select; SetValue inscribing a value and appending a new key.
// bench/plot-query-scaling draws them.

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
  // The first read finds room for the file; the loop measures the reads after a change.
  Data::Query(bank, key);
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
  // The first question reads the databank, the second indexes its image; the loop measures
  // the databank kept.
  Data::Query(bank, keys[0]);
  Data::Query(bank, keys[1]);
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

// One value flipped in place, in the middle of the databank.
void BM_GrowthSetValueInscribe(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  const std::string bank = GrowthBank(lines);
  Data::ClearCaches();
  const std::string key = Bench::LastKey(lines / 2);
  // The first write reads the databank (and indexes a large one); the loop measures the rest.
  Data::SetValue(bank, key, "omega");
  int64_t i = 0;
  for (auto _ : state) Data::SetValue(bank, key, i++ % 2 ? "alpha" : "omega");
}

// New keys appended; the databank starts afresh once it has grown by a tenth.
void BM_GrowthSetValueAppend(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  const std::string bank = GrowthBank(lines);
  Data::ClearCaches();
  const int64_t renewEvery = lines / 10 + 100;
  Data::SetValue(bank, "New0", "appended value");  // the first write reads the databank
  int64_t i = 0;
  for (auto _ : state) {
    if (++i % renewEvery == 0) {
      state.PauseTiming();
      Bench::WriteDatabank(bank, lines);
      state.ResumeTiming();
    }
    Data::SetValue(bank, "New" + std::to_string(i), "appended value");
  }
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (const int64_t lines : {100, 1000, 10000, 100000, 1000000}) b->Arg(lines);
}

BENCHMARK(BM_GrowthQueryMiss)->Apply(Sizes);
BENCHMARK(BM_GrowthQueryRotating)->Apply(Sizes);
BENCHMARK(BM_GrowthRawReadScan)->Apply(Sizes);
BENCHMARK(BM_GrowthSqliteWal)->Apply(Sizes);
BENCHMARK(BM_GrowthSetValueInscribe)->Apply(Sizes);
BENCHMARK(BM_GrowthSetValueAppend)->Apply(Sizes);

const bool registered = [] {
  Bench::Ratio("BM_GrowthQueryRotating/1000000", "BM_GrowthQueryRotating/1000", 2.0);
  Bench::Ratio("BM_GrowthQueryRotating/1000000", "BM_GrowthSqliteWal/1000000", 0.99);
  Bench::Ratio("BM_GrowthSetValueInscribe/1000000", "BM_GrowthSetValueInscribe/1000", 3.0);
  Bench::Ratio("BM_GrowthSetValueAppend/1000000", "BM_GrowthSetValueAppend/1000", 0);
  for (const char* lines : {"100", "1000", "10000", "100000", "1000000"}) {
    Bench::Ratio(std::string("BM_GrowthQueryMiss/") + lines,
                 std::string("BM_GrowthRawReadScan/") + lines, 1.5);
  }
  return true;
}();

}  // namespace
