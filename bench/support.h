#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct sqlite3;
namespace benchmark {
class State;
}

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

// Sets the file's modification time a minute back: a databank that has been left alone for a
// while, as most are when they are read.
void Settle(const std::string& path);

// The floor of reading a file for one key: open, one read into `buffer`, close, and memmem for
// the needle.
void RawReadScan(const std::string& hostPath, const std::string& needle, std::vector<char>& buffer);

// A fresh SQLite database at `path` (Windows form) with a table kv(key, value) of the same
// `rows` entries as WriteDatabank writes; in WAL mode with synchronous NORMAL when `wal`.
sqlite3* OpenSqliteTable(const std::string& path, int rows, bool wal);

// The benchmark's loop of prepared point SELECTs of one key from the table kv.
void PointSelects(benchmark::State& state, sqlite3* db, const std::string& key);

// A drive that a ZAV program finds set up: the root databank names the temporary folder, so
// that the store's start-up writes nothing back.
void WriteRootDatabank();

// Runs the program with its output thrown away; false when it did not end with status 0.
// `peakKiB`, when given, receives the program's peak resident size.
bool RunQuietly(std::vector<std::string> words, int64_t* peakKiB = nullptr);

// Prints name / baseline after the run; a target of 0 means "no target, for comparison".
void Ratio(const std::string& name, const std::string& baseline, double target);

}  // namespace Bench
