// One library call, or the bare file work it stands beside, run N times on the drive C: that
// ZAV_DRIVE_C names (a folder on a network mount), printing the median time of one call in
// milliseconds. bench/shared-folder-calls runs it on each mount, under strace for the count of
// file-system calls: a run of 0 calls does the same set-up, so the difference is the calls'.
//
//   zav_mount_bench <operation> <N>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "common/platform.h"
#include "hosts/test_hosts.h"
#include "zav/data.h"
#include "zav/io.h"

namespace fs = std::filesystem;

namespace {

const std::string kBank = "C:\\Bench\\calls.db";
const std::string kQueue = "C:\\Bench\\Bench.interface.POF";
const std::string kInput = "C:\\Bench\\input.POF";
const std::string kStatus = "C:\\Bench\\STATUS";
constexpr int kBankLines = 1000;  // about 30 KB
constexpr int kBacklog = 100;     // entries that wait in the queue behind the ones taken

std::string Host(const std::string& path) { return Platform::HostPath(path); }

// The host paths of the baselines' files, found once: bare file work knows its names.
const std::string& HostBank() {
  static const std::string host = Host(kBank);
  return host;
}
const std::string& HostQueue() {
  static const std::string host = Host(kQueue);
  return host;
}

std::string KeyName(int i) {
  char key[32];
  std::snprintf(key, sizeof key, "Key%04d", i);
  return key;
}

void WriteHost(const std::string& path, const std::string& text) {
  std::ofstream(Host(path), std::ios::binary | std::ios::trunc) << text;
}

// A drive as programs find it: the root databank names the folders and files, and the STATUS
// databank holds the computer's local ID, which every message's source line names.
void WriteDrive() {
  fs::create_directories(Host("C:\\Prog"));
  fs::create_directories(Host("C:\\Bench"));
  WriteHost("C:\\FileLoc", "Temporary path=C:\\\r\nZAVC PO Input=" + kInput +
                               "\r\nBench interface=" + kQueue + "\r\nSTATUS=" + kStatus +
                               "\r\n");
  WriteHost(kStatus, "Local ID=10.0.0.7\r\nPulse=500\r\n");
  std::string bank;
  for (int i = 1; i <= kBankLines; ++i) bank += KeyName(i) + " = value of entry " + KeyName(i) + "\r\n";
  WriteHost(kBank, bank);
  // Left alone for a while, as most databanks are when they are read: a change within the
  // last moment would make every read look at the file again.
  std::error_code ec;
  for (const std::string& path : {std::string("C:\\FileLoc"), kStatus, kBank}) {
    fs::last_write_time(Host(path), fs::file_time_type::clock::now() - std::chrono::minutes(1), ec);
  }
}

// The queue holds the entries that `calls` receives take, and the backlog behind them.
void WriteQueue(int calls) {
  const std::string entry =
      "--- Entry by VOK Default on 07-05-2003 14:03:27.53125\r\n"
      "SET SOURCE = 10.0.0.7\r\n"
      "DO refresh the interface spy of Wrenview\r\n";
  std::string text;
  for (int i = 0; i < calls + kBacklog; ++i) text += entry;
  WriteHost(kQueue, text);
}

std::string ReadHost(const std::string& host) {
  std::ifstream in(host, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The floor of taking the top entry soundly: read the queue, write the rest to a new file, put
// it on the disk, rename it over the queue.
void RawRemoval() {
  const std::string& host = HostQueue();
  const std::string text = ReadHost(host);
  const size_t second = text.find("\r\n---", 1);
  const std::string rest = second == std::string::npos ? "" : text.substr(second + 2);
  const std::string fresh = host + ".new";
  const int fd = open(fresh.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (write(fd, rest.data(), rest.size()) < 0) std::perror("write");
  fdatasync(fd);
  close(fd);
  rename(fresh.c_str(), host.c_str());
}

void RawAppend(int i) {
  const std::string line = "Raw" + std::to_string(i) + "=appended\r\n";
  const int fd = open(HostBank().c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  if (write(fd, line.data(), line.size()) < 0) std::perror("write");
  close(fd);
}

void RawRead() {
  static std::vector<char> buffer(64 * 1024);
  const int fd = open(HostBank().c_str(), O_RDONLY | O_CLOEXEC);
  if (read(fd, buffer.data(), buffer.size()) < 0) std::perror("read");
  close(fd);
}

// Each operation: what the i-th call does.
const std::map<std::string, std::function<void(int)>>& Operations() {
  static const std::map<std::string, std::function<void(int)>> operations = {
      {"append", [](int i) { Data::SetValue(kBank, "New" + std::to_string(i), "appended"); }},
      // The stored value is longer than both texts: each call writes in place.
      {"inscribe", [](int i) { Data::SetValue(kBank, KeyName(kBankLines), i % 2 ? "alpha" : "omega"); }},
      // Each value is longer than the last: the file is written anew.
      {"rebuild",
       [](int i) { Data::SetValue(kBank, KeyName(kBankLines), std::string(30 + i, 'r')); }},
      {"query-hit", [](int) { Data::Query(kBank, KeyName(kBankLines / 2)); }},
      {"query-miss", [](int) { Data::Query(kBank, "Absent"); }},
      {"send", [](int) { IO::SendIOMessage("", "", "refresh"); }},
      {"receive", [](int) { IO::ReceiveIOMessage("Bench", IO::kReceiveInterface); }},
      {"raw-append", RawAppend},
      {"raw-stat",
       [](int) {
         struct stat info {};
         stat(HostBank().c_str(), &info);
       }},
      {"raw-read", [](int) { RawRead(); }},
      {"raw-removal", [](int) { RawRemoval(); }},
  };
  return operations;
}

}  // namespace

int main(int argc, char** argv) {
  const auto& operations = Operations();
  const auto operation = argc == 3 ? operations.find(argv[1]) : operations.end();
  if (operation == operations.end() || !std::getenv("ZAV_DRIVE_C")) {
    std::fprintf(stderr, "usage: ZAV_DRIVE_C=<folder on a mount> %s <operation> <N>\noperations:",
                 argv[0]);
    for (const auto& [name, call] : operations) std::fprintf(stderr, " %s", name.c_str());
    std::fprintf(stderr, "\n");
    return 2;
  }
  const int calls = std::atoi(argv[2]);
  for (const char* name : {"ZAV", "TEMP", "TMP"}) Platform::SetEnv(name, "");
  static Platform::ProgramPathHost host(Platform::TheNativeHost());
  host.Pretend("C:\\Prog\\bench.exe");
  Platform::UseHost(&host);

  WriteDrive();
  WriteQueue(calls + 1);
  // One call before the timed ones, in the run of 0 calls too: what a program does once (the
  // mount table, the root databank) is not counted against the call.
  operation->second(-1);

  std::vector<double> ms;
  for (int i = 0; i < calls; ++i) {
    const auto start = std::chrono::steady_clock::now();
    operation->second(i);
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                     .count());
  }
  std::sort(ms.begin(), ms.end());
  std::printf("%s %.3f\n", operation->first.c_str(), ms.empty() ? 0.0 : ms[ms.size() / 2]);
  return 0;
}
