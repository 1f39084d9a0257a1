// Query on a hit (one stat, no open) and on a miss (one read of a 30 KB databank), each
// against the bare file-system work it cannot avoid, and against SQLite doing the same lookup.

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "zav/data.h"
#include "support.h"

namespace {

const std::string kBank = "C:\\bench.db";
constexpr int kLines = 1000;

void BM_StatBaseline(benchmark::State& state) {
  Bench::WriteDatabank(kBank, kLines);
  const std::string host = Bench::Host(kBank);
  struct stat st;
  for (auto _ : state) benchmark::DoNotOptimize(stat(host.c_str(), &st));
}
BENCHMARK(BM_StatBaseline);

void BM_QueryCacheHit(benchmark::State& state) {
  Bench::WriteDatabank(kBank, kLines);
  const std::string key = Bench::LastKey(kLines);
  Data::Query(kBank, key);  // fills the read cache
  for (auto _ : state) benchmark::DoNotOptimize(Data::Query(kBank, key));
}
BENCHMARK(BM_QueryCacheHit);

void BM_ReadScanBaseline(benchmark::State& state) {
  Bench::WriteDatabank(kBank, kLines);
  const std::string host = Bench::Host(kBank);
  const std::string key = Bench::LastKey(kLines) + " =";
  for (auto _ : state) {
    Bench::Touch(kBank);
    std::ifstream in(host, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    benchmark::DoNotOptimize(bytes.str().find(key));
  }
}
BENCHMARK(BM_ReadScanBaseline);

void BM_QueryMiss(benchmark::State& state) {
  Bench::WriteDatabank(kBank, kLines);
  const std::string key = Bench::LastKey(kLines);
  for (auto _ : state) {
    Bench::Touch(kBank);
    benchmark::DoNotOptimize(Data::Query(kBank, key));
  }
}
BENCHMARK(BM_QueryMiss);

void BM_SqlitePointSelect(benchmark::State& state) {
  sqlite3* db = Bench::OpenSqliteTable("C:\\bench.sqlite", kLines, false);
  sqlite3_stmt* select = nullptr;
  sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key = ?", -1, &select, nullptr);
  const std::string key = Bench::LastKey(kLines);
  for (auto _ : state) {
    sqlite3_bind_text(select, 1, key.c_str(), -1, SQLITE_STATIC);
    if (sqlite3_step(select) == SQLITE_ROW) {
      benchmark::DoNotOptimize(sqlite3_column_text(select, 0));
    }
    sqlite3_reset(select);
  }
  sqlite3_finalize(select);
  sqlite3_close(db);
}
BENCHMARK(BM_SqlitePointSelect);

const bool registered = [] {
  Bench::Ratio("BM_QueryCacheHit", "BM_StatBaseline", 1.5);
  Bench::Ratio("BM_QueryMiss", "BM_ReadScanBaseline", 2.0);
  Bench::Ratio("BM_QueryMiss", "BM_SqlitePointSelect", 0);
  Bench::Ratio("BM_QueryCacheHit", "BM_SqlitePointSelect", 0);
  return true;
}();

}  // namespace
