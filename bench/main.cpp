// Runs the benchmarks and prints each ratio to its baseline.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

#include "common/platform.h"
#include "hosts/test_hosts.h"
#include "support.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

// Both names must equal the full benchmark name, such as BM_ReadTopEntry/10MB, or the pair is not
// found. A target of 0 sets no limit.
struct RatioSpec {
  std::string name, baseline;
  double target;
};

// Built on first use, because registrations arrive from static initialisers in other source files,
// whose order is not fixed.
std::vector<RatioSpec>& Ratios() {
  static std::vector<RatioSpec> ratios;
  return ratios;
}

// Remembers each benchmark's real time per iteration next to the console output.
class RecordingReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> times;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& run : runs) {
      // Leaves out aggregates and failed runs; a name reported twice keeps its last time.
      if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
        times[run.benchmark_name()] = run.GetAdjustedRealTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

fs::path driveRoot;

}  // namespace

namespace Bench {

std::string Host(const std::string& path) { return Platform::HostPath(path); }

// Pads to four digits and grows beyond them: 7 gives Key0007, 1000000 gives Key1000000.
std::string LastKey(int lines) {
  char key[32];
  std::snprintf(key, sizeof key, "Key%04d", lines);
  return key;
}

void WriteDatabank(const std::string& path, int lines) {
  std::ofstream out(Host(path), std::ios::binary | std::ios::trunc);
  for (int i = 1; i <= lines; ++i) {
    char line[64];
    std::snprintf(line, sizeof line, "%s = value of entry %04d\r\n", LastKey(i).c_str(), i);
    out << line;
  }
}

namespace {
const std::string kEntry =
    "--- Entry by VOK Default on 07-05-2003 14:03:27.53125\r\n"
    "SET SOURCE = 10.0.0.7\r\n"
    "DO refresh the interface spy of Wrenview\r\n";
}  // namespace

// Writes whole entries until the size is reached, and one entry even for 0 bytes. An entry has 120
// bytes, so 250 bytes asked for become three entries, 360 bytes.
void WriteInterfaceFile(const std::string& path, int64_t bytes) {
  std::string text;
  text.reserve(static_cast<size_t>(bytes) + kEntry.size());
  do {
    text += kEntry;
  } while (static_cast<int64_t>(text.size()) < bytes);
  std::ofstream(Host(path), std::ios::binary | std::ios::trunc) << text;
}

void AppendInterfaceEntry(const std::string& path) {
  std::ofstream(Host(path), std::ios::binary | std::ios::app) << kEntry;
}

// Steps on from the old stamp instead of taking the present time, so calls in quick succession
// still each change it.
void Touch(const std::string& path) {
  const fs::path host = Host(path);
  std::error_code ec;
  fs::last_write_time(host, fs::last_write_time(host, ec) + std::chrono::seconds(1), ec);
}

// Call it after the last write, which would set the stamp to the present again.
void Settle(const std::string& path) {
  std::error_code ec;
  fs::last_write_time(Host(path), fs::file_time_type::clock::now() - std::chrono::minutes(1), ec);
}

// Reads with a single call, so the buffer must hold the whole file; a failed read searches zero
// bytes.
void RawReadScan(const std::string& hostPath, const std::string& needle, std::vector<char>& buffer) {
  const int fd = open(hostPath.c_str(), O_RDONLY);
  const ssize_t got = read(fd, buffer.data(), buffer.size());
  close(fd);
  benchmark::DoNotOptimize(memmem(buffer.data(), static_cast<size_t>(got > 0 ? got : 0),
                                  needle.data(), needle.size()));
}

void WriteRootDatabank() {
  std::ofstream(Host("C:\\FileLoc"), std::ios::binary | std::ios::trunc)
      << "Temporary path=C:\\\r\n";
}

// The first word must be the program's path, as posix_spawn does not search PATH. The pointers in
// argv reach into words, which lives until the call returns. Only standard output is discarded.
// True means an exit code of 0; a child ended by a signal gives false.
bool RunQuietly(std::vector<std::string> words, int64_t* peakKiB) {
  std::vector<char*> argv;
  for (auto& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const bool started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  struct rusage usage {};
  const bool ended = started && wait4(pid, &status, 0, &usage) == pid;
  if (peakKiB) *peakKiB = usage.ru_maxrss;  // in KiB on Linux
  return ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void Ratio(const std::string& name, const std::string& baseline, double target) {
  Ratios().push_back({name, baseline, target});
}

}  // namespace Bench

int main(int argc, char** argv) {
  driveRoot = fs::temp_directory_path() /
              ("zav-bench-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
  fs::create_directories(driveRoot / "Prog");
  Platform::SetEnv("ZAV_DRIVE_C", driveRoot.string());
  for (const char* name : {"ZAV", "TEMP", "TMP"}) Platform::SetEnv(name, "");
  // Only the program's path is pretended, so that the activity logs go to C:\Prog: every
  // other call goes to the native host, as in any program.
  static Platform::ProgramPathHost host(Platform::TheNativeHost());
  host.Pretend("C:\\Prog\\bench.exe");
  Platform::UseHost(&host);

  benchmark::Initialize(&argc, argv);
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  std::printf("\nRatios (real time per iteration):\n");
  for (const auto& r : Ratios()) {
    const auto a = reporter.times.find(r.name);
    const auto b = reporter.times.find(r.baseline);
    // A filtered run may lack either side, and a baseline of zero cannot divide.
    if (a == reporter.times.end() || b == reporter.times.end() || b->second <= 0) continue;
    const double ratio = a->second / b->second;
    // With a target of 1.5, 280 ns against 200 ns prints 1.40 and met. A missed target leaves the
    // exit code at 0.
    if (r.target > 0) {
      std::printf("  %-28s / %-26s = %6.2f  (target %.2f or less: %s)\n", r.name.c_str(),
                  r.baseline.c_str(), ratio, r.target, ratio <= r.target ? "met" : "MISSED");
    } else {
      std::printf("  %-28s / %-26s = %6.2f\n", r.name.c_str(), r.baseline.c_str(), ratio);
    }
  }
  std::error_code ec;
  // The error code keeps a failed clean-up from throwing after the results are printed.
  fs::remove_all(driveRoot, ec);
  return 0;
}
