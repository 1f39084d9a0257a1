// Query on a hit (one stat, no open), on a miss (one read of a 30 KB databank) and on ten
// keys in turn (answered from the databank's image), each against the bare file-system work
// it cannot avoid, and against SQLite doing the same lookup.

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "zav/data.h"
#include "zav/zav_c.h"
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

// The same hit through the C interface of the shared library, which copies the value into the
// caller's buffer and holds the interface's lock; the library in it keeps caches of its own.
void BM_CQueryCacheHit(benchmark::State& state) {
  Bench::WriteDatabank(kBank, kLines);
  const std::string key = Bench::LastKey(kLines);
  char value[64];
  zav_query(kBank.c_str(), key.c_str(), value, sizeof value, nullptr);
  for (auto _ : state)
    benchmark::DoNotOptimize(zav_query(kBank.c_str(), key.c_str(), value, sizeof value, nullptr));
}
BENCHMARK(BM_CQueryCacheHit);

// The floor of a miss: the same change of the file that makes Query read it again, then
// open, one read of the whole file, close and memmem for the key's line.
void BM_RawReadScanBaseline(benchmark::State& state) {
  Bench::WriteDatabank(kBank, kLines);
  const std::string host = Bench::Host(kBank);
  const std::string needle = "\n" + Bench::LastKey(kLines) + " =";
  std::vector<char> buffer(1 << 20);
  for (auto _ : state) {
    Bench::Touch(kBank);
    Bench::RawReadScan(host, needle, buffer);
  }
}
BENCHMARK(BM_RawReadScanBaseline);

void BM_QueryMiss(benchmark::State& state) {
  Bench::WriteDatabank(kBank, kLines);
  const std::string key = Bench::LastKey(kLines);
  for (auto _ : state) {
    Bench::Touch(kBank);
    benchmark::DoNotOptimize(Data::Query(kBank, key));
  }
}
BENCHMARK(BM_QueryMiss);

void SqlitePointSelect(benchmark::State& state, bool wal) {
  sqlite3* db = Bench::OpenSqliteTable("C:\\bench.sqlite", kLines, wal);
  Bench::PointSelects(state, db, Bench::LastKey(kLines));
  sqlite3_close(db);
}
// The bench's table in a rollback journal, and in WAL mode with synchronous NORMAL.
BENCHMARK_CAPTURE(SqlitePointSelect, journal, false)->Name("BM_SqlitePointSelect");
BENCHMARK_CAPTURE(SqlitePointSelect, wal, true)->Name("BM_SqlitePointSelectWal");

// Ten keys of one unchanged databank read in turn: more than the read cache holds, so every
// answer comes from the databank's image. The file was last changed a minute ago, as a
// databank usually was when it is read.
void BM_QueryRotating(benchmark::State& state) {
  Bench::WriteDatabank(kBank, kLines);
  Bench::Settle(kBank);
  std::vector<std::string> keys;
  for (int i = 1; i <= 10; ++i) keys.push_back(Bench::LastKey(kLines * i / 10));
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(Data::Query(kBank, keys[i++ % keys.size()]));
}
BENCHMARK(BM_QueryRotating);

// The same ten keys of a databank written just before the reads begin (by this program, as a
// program reads what it or another has just written): once the moment of that write has passed,
// the image serves again.
void BM_QueryRotatingFresh(benchmark::State& state) {
  Bench::WriteDatabank(kBank, kLines);
  Data::SetValue(kBank, Bench::LastKey(1), "written just before");
  std::vector<std::string> keys;
  for (int i = 1; i <= 10; ++i) keys.push_back(Bench::LastKey(kLines * i / 10));
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(Data::Query(kBank, keys[i++ % keys.size()]));
}
BENCHMARK(BM_QueryRotatingFresh);

const bool registered = [] {
  Bench::Ratio("BM_QueryCacheHit", "BM_StatBaseline", 1.5);
  Bench::Ratio("BM_CQueryCacheHit", "BM_QueryCacheHit", 1.1);
  Bench::Ratio("BM_QueryMiss", "BM_RawReadScanBaseline", 1.5);
  Bench::Ratio("BM_QueryRotating", "BM_StatBaseline", 1.5);
  Bench::Ratio("BM_QueryRotatingFresh", "BM_StatBaseline", 2.0);
  Bench::Ratio("BM_QueryRotating", "BM_SqlitePointSelectWal", 0.99);
  Bench::Ratio("BM_QueryMiss", "BM_SqlitePointSelect", 0);
  Bench::Ratio("BM_QueryCacheHit", "BM_SqlitePointSelectWal", 0);
  return true;
}();

}  // namespace
