// The SQLite side of the comparisons: a table kv(key, value) holding the same entries as
// Bench::WriteDatabank writes.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "support.h"

namespace Bench {

// Builds a key-value table in a new database file and times lookups of one key in it. The open
// connection is handed to the caller, who closes it; the lookup loop only borrows it and finalizes
// its own statement. Both functions prepare their statement once and rebind it on each pass, so
// parsing the SQL stays out of the loops.
sqlite3* OpenSqliteTable(const std::string& path, int rows, bool wal) {
  const std::string host = Host(path);
  std::filesystem::create_directories(std::filesystem::path(host).parent_path());
  // A database left from an earlier run would make CREATE TABLE fail, and its log must not outlive
  // it.
  for (const char* end : {"", "-wal", "-shm"}) std::remove((host + end).c_str());
  sqlite3* db = nullptr;
  sqlite3_open(host.c_str(), &db);
  if (wal) {
    sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
  }
  sqlite3_exec(db, "CREATE TABLE kv(key TEXT PRIMARY KEY, value TEXT)", nullptr, nullptr, nullptr);
  // One transaction around all rows spares a commit per insert.
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO kv VALUES(?, ?)", -1, &insert, nullptr);
  for (int i = 1; i <= rows; ++i) {
    const std::string key = LastKey(i);
    char value[32];
    std::snprintf(value, sizeof value, "value of entry %04d", i);
    // SQLite copies both texts, because the bindings outlast the reset while key and value end
    // with each pass.
    sqlite3_bind_text(insert, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 2, value, -1, SQLITE_TRANSIENT);
    sqlite3_step(insert);
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  return db;
}

void PointSelects(benchmark::State& state, sqlite3* db, const std::string& key) {
  sqlite3_stmt* select = nullptr;
  sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key = ?", -1, &select, nullptr);
  for (auto _ : state) {
    sqlite3_bind_text(select, 1, key.c_str(), -1, SQLITE_STATIC);
    if (sqlite3_step(select) == SQLITE_ROW) {
      benchmark::DoNotOptimize(sqlite3_column_text(select, 0));
    }
    // Without the reset, the next bind would be refused with SQLITE_MISUSE.
    sqlite3_reset(select);
  }
  sqlite3_finalize(select);
}

}  // namespace Bench
