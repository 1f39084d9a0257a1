// SetValue in its three ways, each against the file work the same change needs at the least,
// and the same single-key update done by SQLite.
//
// Every baseline runs twice: through the platform layer, the only way this library reaches a
// file (Windows names, found without regard to case), and straight through POSIX calls on
// the host path, which shows what the Windows-name emulation itself costs.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "common/platform.h"
#include "hosts/testing.h"
#include "zav/data.h"
#include "zav/zav_c.h"
#include "support.h"

namespace {

const std::string kBank = "C:\\Bench\\write.db";
const std::string kAside = "C:\\Prog\\write.db.TMP";
constexpr int kLines = 1000;  // about 30 KB
constexpr int kAppendLines = 20;
constexpr int kAppendsPerFile = 64;  // the appended file starts afresh after this many

void FreshDatabank(int lines) {
  std::filesystem::create_directories(std::filesystem::path(Bench::Host(kBank)).parent_path());
  Bench::WriteDatabank(kBank, lines);
}

// ---- The baselines' file work, through the platform layer or through POSIX ------------------

struct PlatformFiles {
  using Handle = Platform::File;
  static std::string Path(const std::string& name) { return name; }
  static Handle Open(const std::string& path, Platform::File::Mode mode) { return {path, mode}; }
  static int64_t Read(Handle& file, char* buffer, int64_t size) { return file.Read(buffer, size); }
  static void Write(Handle& file, std::string_view bytes) { file.Write(bytes); }
  static void WriteAt(Handle& file, int64_t position, std::string_view bytes) {
    file.WriteBytesAt(position, bytes);
  }
  static void WriteAtEnd(Handle& file, std::string_view bytes) { file.WriteAtEnd(bytes); }
  static void Rename(const std::string& from, const std::string& to) {
    Platform::RenameWithoutLock(from, to);
  }
  static void Replace(const std::string& from, const std::string& to) {
    Platform::ReplaceFile(from, to);
  }
  static void Sync(Handle& file) { file.Sync(); }
  static void Delete(const std::string& path) { Platform::DeleteWithoutLock(path); }
};

struct PosixFiles {
  class Handle {
   public:
    explicit Handle(int fd) : fd_(fd) {}
    Handle(Handle&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    Handle(const Handle&) = delete;
    ~Handle() {
      if (fd_ >= 0) close(fd_);
    }
    int fd() const { return fd_; }

   private:
    int fd_;
  };
  static std::string Path(const std::string& name) { return Bench::Host(name); }
  static Handle Open(const std::string& path, Platform::File::Mode mode) {
    switch (mode) {
      case Platform::File::Mode::Read:
      case Platform::File::Mode::ReadToCopy:
        return Handle(open(path.c_str(), O_RDONLY));
      case Platform::File::Mode::Append:
        return Handle(open(path.c_str(), O_WRONLY | O_APPEND));
      case Platform::File::Mode::CreateNew:
        return Handle(open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666));
      case Platform::File::Mode::ReadWrite:
        return Handle(open(path.c_str(), O_RDWR));
      case Platform::File::Mode::ReadAppend:
        return Handle(open(path.c_str(), O_RDWR | O_APPEND));
      case Platform::File::Mode::CreateExclusive:
        return Handle(open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666));
      case Platform::File::Mode::ReadHeld:
      case Platform::File::Mode::Hold:
        return Handle(open(path.c_str(), O_RDONLY));
    }
    return Handle(-1);
  }
  static int64_t Read(Handle& file, char* buffer, int64_t size) {
    return read(file.fd(), buffer, static_cast<size_t>(size));
  }
  static void Write(Handle& file, std::string_view bytes) {
    benchmark::DoNotOptimize(write(file.fd(), bytes.data(), bytes.size()));
  }
  static void WriteAt(Handle& file, int64_t position, std::string_view bytes) {
    benchmark::DoNotOptimize(pwrite(file.fd(), bytes.data(), bytes.size(), position));
  }
  static void WriteAtEnd(Handle& file, std::string_view bytes) {
    benchmark::DoNotOptimize(lseek(file.fd(), 0, SEEK_END));
    Write(file, bytes);
  }
  static void Rename(const std::string& from, const std::string& to) {
    rename(from.c_str(), to.c_str());
  }
  static void Replace(const std::string& from, const std::string& to) { Rename(from, to); }
  static void Sync(Handle& file) { benchmark::DoNotOptimize(fdatasync(file.fd())); }
  static void Delete(const std::string& path) { unlink(path.c_str()); }
};

// Reads from the top until `marker` has been read (or to the end when it is empty).
template <class Files>
std::string ReadUntil(typename Files::Handle& file, const std::string& marker) {
  static std::vector<char> buffer(64 * 1024);
  std::string text;
  for (int64_t n; (n = Files::Read(file, buffer.data(), 64 * 1024)) > 0;) {
    text.append(buffer.data(), static_cast<size_t>(n));
    if (!marker.empty() && text.find(marker) != std::string::npos) break;
  }
  return text;
}

// ---- Inscribing -------------------------------------------------------------------------------

// The two texts a flag flips between: the same length, and shorter than the stored value.
const char* Flip(int64_t i) { return i % 2 ? "alpha" : "omega"; }

void BM_SetValueInscribe(benchmark::State& state) {
  FreshDatabank(kLines);
  const std::string key = Bench::LastKey(kLines);
  int64_t i = 0;
  for (auto _ : state) Data::SetValue(kBank, key, Flip(i++));
}
BENCHMARK(BM_SetValueInscribe);

// The same flip through the C interface of the shared library.
void BM_CSetValueInscribe(benchmark::State& state) {
  FreshDatabank(kLines);
  const std::string key = Bench::LastKey(kLines);
  int64_t i = 0;
  for (auto _ : state) zav_set_value(kBank.c_str(), key.c_str(), Flip(i++));
}
BENCHMARK(BM_CSetValueInscribe);

// Open, read up to the key's line, write the bytes that change, close.
template <class Files>
void InscribeBaseline(benchmark::State& state) {
  FreshDatabank(kLines);
  const std::string path = Files::Path(kBank);
  const std::string marker = "\n" + Bench::LastKey(kLines) + " =";
  int64_t i = 0;
  for (auto _ : state) {
    auto file = Files::Open(path, Platform::File::Mode::ReadWrite);
    const std::string text = ReadUntil<Files>(file, marker);
    const size_t field = text.find(marker) + marker.size();
    std::string value = Flip(i++);
    value.resize(text.find('\r', field) - field, ' ');
    size_t first = 0;
    size_t last = value.size();
    while (first < last && text[field + first] == value[first]) ++first;
    while (last > first && text[field + last - 1] == value[last - 1]) --last;
    if (first < last) {
      Files::WriteAt(file, static_cast<int64_t>(field + first),
                     std::string_view(value).substr(first, last - first));
    }
  }
}
BENCHMARK_TEMPLATE(InscribeBaseline, PlatformFiles)->Name("BM_InscribeBaseline");
BENCHMARK_TEMPLATE(InscribeBaseline, PosixFiles)->Name("BM_InscribeRawBaseline");

// ---- Appending --------------------------------------------------------------------------------

// Starts the databank afresh every so many appends, so that it stays small.
void RenewNow(benchmark::State& state, int64_t i) {
  if (i % kAppendsPerFile != 0) return;
  state.PauseTiming();
  FreshDatabank(kAppendLines);
  state.ResumeTiming();
}

void BM_SetValueAppend(benchmark::State& state) {
  int64_t i = 0;
  for (auto _ : state) {
    RenewNow(state, i);
    Data::SetValue(kBank, "New" + std::to_string(i++), "appended value");
  }
}
BENCHMARK(BM_SetValueAppend);

// Open for reading and writing, read the whole file and look for the key (which is not
// there), write one line at the end, close.
template <class Files>
void AppendBaseline(benchmark::State& state) {
  const std::string path = Files::Path(kBank);
  int64_t i = 0;
  for (auto _ : state) {
    RenewNow(state, i);
    auto file = Files::Open(path, Platform::File::Mode::ReadWrite);
    const std::string key = "New" + std::to_string(i++);
    const std::string text = ReadUntil<Files>(file, "");
    benchmark::DoNotOptimize(text.find("\n" + key + "="));
    Files::WriteAtEnd(file, key + "=appended value\r\n");
  }
}
BENCHMARK_TEMPLATE(AppendBaseline, PlatformFiles)->Name("BM_AppendBaseline");
BENCHMARK_TEMPLATE(AppendBaseline, PosixFiles)->Name("BM_AppendRawBaseline");

// ---- Rebuilding -------------------------------------------------------------------------------

// Each iteration gives another key a value longer than the one it holds: one character longer
// on every round through the keys, and longer than the value field with its leading blank. So
// every write is a rebuild, and the databank stays about 30 KB.
std::string LongerValue(int64_t i, std::string& key) {
  const int entry = static_cast<int>(i % kLines) + 1;
  key = Bench::LastKey(entry);
  char value[32];
  std::snprintf(value, sizeof value, "value of entry %04d", entry);
  return value + std::string(static_cast<size_t>(i / kLines + 2), '+');
}

void BM_SetValueRebuild(benchmark::State& state) {
  FreshDatabank(kLines);
  std::string key;
  int64_t i = 0;
  for (auto _ : state) {
    const std::string value = LongerValue(i++, key);
    Data::SetValue(kBank, key, value);
  }
}
BENCHMARK(BM_SetValueRebuild);

// Rename the file aside, read it, write the new file without the key's line and with the new
// entry at the end, delete the old one.
template <class Files>
void CopyRenameBaseline(benchmark::State& state) {
  FreshDatabank(kLines);
  const std::string path = Files::Path(kBank);
  const std::string aside = Files::Path(kAside);
  std::string key;
  int64_t i = 0;
  for (auto _ : state) {
    const std::string value = LongerValue(i++, key);
    Files::Rename(path, aside);
    std::string text;
    {
      auto in = Files::Open(aside, Platform::File::Mode::Read);
      text = ReadUntil<Files>(in, "");
    }
    const size_t line = text.find(key);
    const size_t end = text.find('\n', line) + 1;
    std::string out = text.substr(0, line) + text.substr(end) + key + "=" + value + "\r\n";
    {
      auto file = Files::Open(path, Platform::File::Mode::CreateNew);
      Files::Write(file, out);
    }
    Files::Delete(aside);
  }
}
BENCHMARK_TEMPLATE(CopyRenameBaseline, PlatformFiles)->Name("BM_CopyRenameBaseline");
BENCHMARK_TEMPLATE(CopyRenameBaseline, PosixFiles)->Name("BM_CopyRenameRawBaseline");

// The floor of a replace that leaves the old file or the new one after a power cut: read the
// databank, write the new text to a file beside it, put that on the disk, rename it over the
// databank.
template <class Files>
void CopySyncRenameBaseline(benchmark::State& state) {
  FreshDatabank(kLines);
  const std::string path = Files::Path(kBank);
  const std::string fresh = Files::Path(kBank + ".new");
  std::string key;
  int64_t i = 0;
  for (auto _ : state) {
    const std::string value = LongerValue(i++, key);
    std::string text;
    {
      auto in = Files::Open(path, Platform::File::Mode::Read);
      text = ReadUntil<Files>(in, "");
    }
    const size_t line = text.find(key);
    const size_t end = text.find('\n', line) + 1;
    const std::string out = text.substr(0, line) + text.substr(end) + key + "=" + value + "\r\n";
    {
      auto file = Files::Open(fresh, Platform::File::Mode::CreateNew);
      Files::Write(file, out);
      Files::Sync(file);
    }
    Files::Replace(fresh, path);
  }
}
BENCHMARK_TEMPLATE(CopySyncRenameBaseline, PlatformFiles)->Name("BM_CopySyncRenameBaseline");
BENCHMARK_TEMPLATE(CopySyncRenameBaseline, PosixFiles)->Name("BM_CopySyncRenameRawBaseline");

// ---- Durable writes ---------------------------------------------------------------------------

// ZAV_DURABLE_WRITES for the length of one benchmark.
class DurableWrites {
 public:
  DurableWrites() { Use("1"); }
  ~DurableWrites() { Use(""); }
  DurableWrites(const DurableWrites&) = delete;
  DurableWrites& operator=(const DurableWrites&) = delete;

 private:
  static void Use(const std::string& value) {
    Platform::SetEnv("ZAV_DURABLE_WRITES", value);
  }
};

void BM_SetValueInscribeDurable(benchmark::State& state) {
  const DurableWrites durable;
  BM_SetValueInscribe(state);
}
BENCHMARK(BM_SetValueInscribeDurable);

void BM_SetValueAppendDurable(benchmark::State& state) {
  const DurableWrites durable;
  BM_SetValueAppend(state);
}
BENCHMARK(BM_SetValueAppendDurable);

// ---- SQLite -----------------------------------------------------------------------------------

// The same flag flip as BM_SetValueInscribe: a prepared UPDATE of one row among 1000, in WAL
// mode with synchronous NORMAL; with synchronous FULL (every commit on the disk when it
// returns, as durable writes are) in BM_SqliteUpdateFull.
void SqliteUpdate(benchmark::State& state, const char* synchronous) {
  sqlite3* db = Bench::OpenSqliteTable("C:\\Bench\\update.sqlite", kLines, true);
  sqlite3_exec(db, (std::string("PRAGMA synchronous=") + synchronous).c_str(), nullptr, nullptr,
               nullptr);
  sqlite3_stmt* update = nullptr;
  sqlite3_prepare_v2(db, "UPDATE kv SET value = ? WHERE key = ?", -1, &update, nullptr);
  const std::string key = Bench::LastKey(kLines);
  int64_t i = 0;
  for (auto _ : state) {
    sqlite3_bind_text(update, 1, Flip(i++), -1, SQLITE_STATIC);
    sqlite3_bind_text(update, 2, key.c_str(), -1, SQLITE_STATIC);
    benchmark::DoNotOptimize(sqlite3_step(update));
    sqlite3_reset(update);
  }
  sqlite3_finalize(update);
  sqlite3_close(db);
}
BENCHMARK_CAPTURE(SqliteUpdate, Normal, "NORMAL")->Name("BM_SqliteUpdate");
BENCHMARK_CAPTURE(SqliteUpdate, Full, "FULL")->Name("BM_SqliteUpdateFull");

const bool registered = [] {
  Bench::Ratio("BM_SetValueInscribe", "BM_InscribeBaseline", 1.5);
  Bench::Ratio("BM_CSetValueInscribe", "BM_SetValueInscribe", 1.1);
  Bench::Ratio("BM_SetValueAppend", "BM_AppendBaseline", 1.5);
  Bench::Ratio("BM_SetValueRebuild", "BM_CopySyncRenameBaseline", 1.5);
  // Without the sync that keeps a rebuild whole through a power cut: for comparison only.
  Bench::Ratio("BM_SetValueRebuild", "BM_CopyRenameBaseline", 0);
  Bench::Ratio("BM_SetValueInscribe", "BM_SqliteUpdate", 0);
  Bench::Ratio("BM_SetValueInscribe", "BM_InscribeRawBaseline", 0);
  Bench::Ratio("BM_SetValueAppend", "BM_AppendRawBaseline", 0);
  Bench::Ratio("BM_SetValueRebuild", "BM_CopyRenameRawBaseline", 0);
  Bench::Ratio("BM_SetValueRebuild", "BM_CopySyncRenameRawBaseline", 0);
  Bench::Ratio("BM_SetValueInscribeDurable", "BM_SqliteUpdateFull", 0);
  Bench::Ratio("BM_SetValueAppendDurable", "BM_SqliteUpdateFull", 0);
  return true;
}();

}  // namespace
