#pragma once

#include <cstdint>
#include <string>

struct sqlite3;

// Shared by the benchmarks: a private drive C:, the program at C:\Prog\bench.exe, and the
// ratios printed after the run.
namespace Bench {

// The host path of a file named in Windows form on the benchmark's drive C:.
std::string Host(const std::string& path);

// Writes a databank of `lines` entry lines "KeyNNNN = value ..." (about 30 bytes each).
void WriteDatabank(const std::string& path, int lines);
std::string LastKey(int lines);

// Writes an interface file of entries (a header line, a source line and a line of text, about
// 110 bytes each) until it holds at least `bytes`.
void WriteInterfaceFile(const std::string& path, int64_t bytes);
// Appends one such entry.
void AppendInterfaceEntry(const std::string& path);

// Moves the file's modification time on by one second at each call, so that a cached stamp
// no longer matches.
void Touch(const std::string& path);

// A fresh SQLite database at `path` (Windows form) with a table kv(key, value) of the same
// `rows` entries as WriteDatabank writes; in WAL mode with synchronous NORMAL when `wal`.
sqlite3* OpenSqliteTable(const std::string& path, int rows, bool wal);

// Prints name / baseline after the run; a target of 0 means "no target, for comparison".
void Ratio(const std::string& name, const std::string& baseline, double target);

}  // namespace Bench
