// Programs on several computers sharing one folder: the multi-program tests with their
// processes spread over the mounts of one shared folder, each mount a network client with caches
// of its own (scripts/shared-folders sets them up: a GlusterFS volume, whose locks cross between
// the clients, and sshfs, whose locks do not). ZAV_GLUSTER_A .. _D and ZAV_SSHFS_A .. _D name the
// mounts of each, one computer a mount; a kind with fewer than two named is skipped. WINE stands
// for another pair of lock domains on one computer: Linux programs and Windows programs under
// Wine on one local folder, the second computer's programs being the Windows build's helpers in
// ZAV_WINDOWS_HELPERS (run by $WINELOADER, within scripts/wine-ctest). ZAV_SOAK multiplies the
// work.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "zav/data.h"
#include "zav/host.h"
#include "data/writing.h"
#include "shared/computers.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace Computers;

class ComputersTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    kind_ = GetParam();
    const std::string folder = "drive-" + std::to_string(getpid());
    if (kind_ == "WINE") {
      const char* helpers = std::getenv("ZAV_WINDOWS_HELPERS");
      if (!helpers) GTEST_SKIP() << "no Windows build named (ZAV_WINDOWS_HELPERS)";
      windowsHelpers_ = helpers;
      const fs::path local = fs::temp_directory_path() / folder;
      computers_ = {local, local};
    } else {
      for (const fs::path& mount : Mounts(kind_)) computers_.push_back(mount / folder);
      if (computers_.size() < 2) GTEST_SKIP() << kind_ << " is not mounted twice (scripts/with-shared-folders)";
    }
    fs::create_directories(OnA("Temp"));
    fs::create_directories(OnA("Data"));
    fs::create_directories(OnA("Queue"));
    // This process is a program of the first computer.
    setenv("ZAV_DRIVE_C", computers_[0].c_str(), 1);
    Data::SetValue("C:\\FileLoc", "Temporary path", "C:\\Temp");
    Data::SetValue("C:\\FileLoc", "ZAVC PO Input", kQueue);
    Data::SetValue("C:\\FileLoc", "Receiver interface", kQueue);
  }

  void TearDown() override {
    for (pid_t pid : started_) kill(pid, SIGKILL);
    for (pid_t pid : started_) waitpid(pid, nullptr, 0);
    if (!HasFailure() && !computers_.empty()) fs::remove_all(computers_[0]);
  }

  int Count() const { return static_cast<int>(computers_.size()); }

  // Starts a program of this test's helpers on a computer: 0 the first, wrapped round the
  // count. Under WINE the odd ones are the Windows computer.
  pid_t Start(int computer, std::vector<std::string> args) {
    computer %= Count();
    std::string drive = computers_[static_cast<size_t>(computer)].string();
    if (computer % 2 == 1 && !windowsHelpers_.empty()) {
      // The Windows build's helper of the same name, with the drive as Wine names it.
      args[0] = (fs::path(windowsHelpers_) / fs::path(args[0]).filename()).string() + ".exe";
      const char* wine = std::getenv("WINELOADER");
      args.insert(args.begin(), wine ? wine : "/usr/bin/wine");
      std::replace(drive.begin(), drive.end(), '/', '\\');
      drive = "Z:" + drive;
    }
    const pid_t pid = Computers::Start(args, {{"ZAV_DRIVE_C", drive}});
    started_.push_back(pid);
    return pid;
  }

  int Wait(pid_t pid) { return Computers::Wait(pid, started_); }

  void Kill(pid_t pid) {
    kill(pid, SIGKILL);
    Wait(pid);
  }

  fs::path OnA(const std::string& name) const { return computers_[0] / name; }

  static constexpr const char* kBank = "C:\\Data\\Bank";
  static constexpr const char* kQueue = "C:\\Queue\\Receiver.interface.POF";
  std::string kind_;
  std::vector<fs::path> computers_;  // the same subfolder under each computer's mount
  std::string windowsHelpers_;
  std::vector<pid_t> started_;
};

// Two writers on every computer mix appends, in-place writes, rebuilds and removals on one
// databank, two appenders add new keys as fast as they can, two readers look at entries nobody
// writes, each pair on two computers: every key holds the last value its writer was told was
// written, no other entry is lost, no line is torn or doubled.
TEST_P(ComputersTest, WritersOnEveryComputerLoseNothing) {
  std::string keep;
  for (int n = 1; n <= 100; ++n) keep += "Keep" + std::to_string(n) + "=v" + std::to_string(n) + "\r\n";
  std::ofstream(OnA("Data/Bank"), std::ios::binary) << keep;
  const int writers = 2 * Count();
  const int calls = 40 * Scale();
  std::vector<pid_t> programs;
  for (int w = 0; w < writers; ++w) {
    programs.push_back(Start(w, {Beside("zav_bank_worker"), kBank,
                                     "C:\\W" + std::to_string(w) + ".txt", "w" + std::to_string(w),
                                     std::to_string(calls)}));
  }
  // Appends are cheap on a local folder: there many more of them meet.
  const int appends = (kind_ == "WINE" ? 1500 : 100) * Scale();
  for (int a = 0; a < 2; ++a) {
    programs.push_back(Start(a * Count() / 2, {Beside("zav_bank_worker"), kBank, "C:\\A" + std::to_string(a) + ".txt",
                                 "append" + std::to_string(a), std::to_string(appends)}));
  }
  for (int r = 0; r < 2; ++r) {
    programs.push_back(Start(r * Count() / 2 + 1, {Beside("zav_bank_worker"), kBank, "C:\\R" + std::to_string(r) + ".txt",
                                 "reader", std::to_string(10 * Scale())}));
  }
  for (pid_t pid : programs) EXPECT_EQ(Wait(pid), 0);

  Data::ClearCaches();
  int refused = 0, total = 0;
  std::set<std::string> shared;
  for (int w = 0; w < writers; ++w) {
    std::map<std::string, std::string> last;
    for (const std::string& line : Lines(OnA("W" + std::to_string(w) + ".txt"))) {
      const size_t bar = line.find('|'), bar2 = line.rfind('|');
      ++total;
      if (line.substr(bar2 + 1) != "1") {
        ++refused;
        continue;
      }
      last[line.substr(0, bar)] = line.substr(bar + 1, bar2 - bar - 1);
    }
    for (const auto& [key, value] : last) {
      if (key == "Shared") {
        shared.insert(value);
      } else {
        EXPECT_EQ(Data::Query(kBank, key), value) << kind_ << " " << key;
      }
    }
  }
  EXPECT_EQ(total, writers * calls);
  // A refused write is reported, not lost. Windows programs cannot replace a databank that
  // another Windows program has open, and the appender here keeps it open nearly all the
  // time: their rebuilds give up more often. In runs where the Windows appender's stream
  // meets the Windows writers' rebuilds, 10 to 20 of the 160 writes are refused, and they are
  // those rebuilds; the bound leaves room for twice that.
  const int most = kind_ == "WINE" ? 4 : 50;
  EXPECT_LE(refused * most, total) << refused << " of " << total << " writes refused";
  for (int a = 0; a < 2; ++a) {
    const std::vector<std::string> journal = Lines(OnA("A" + std::to_string(a) + ".txt"));
    EXPECT_EQ(journal.size(), static_cast<size_t>(appends));
    for (const std::string& line : journal) {
      const size_t bar = line.find('|'), bar2 = line.rfind('|');
      if (line.substr(bar2 + 1) != "1") continue;
      EXPECT_EQ(Data::Query(kBank, line.substr(0, bar)), line.substr(bar + 1, bar2 - bar - 1))
          << kind_ << " appended " << line;
    }
  }
  if (!shared.empty()) {
    EXPECT_EQ(shared.count(Data::Query(kBank, "Shared")), 1u);
  }
  for (int r = 0; r < 2; ++r) EXPECT_TRUE(Lines(OnA("R" + std::to_string(r) + ".txt")).empty()) << r;
  for (int n = 1; n <= 100; ++n) {
    EXPECT_EQ(Data::Query(kBank, "Keep" + std::to_string(n)), "v" + std::to_string(n)) << n;
  }
  ExpectWholeLinesEachKeyOnce(OnA("Data/Bank"), [](const std::string& key) {
    return key.rfind("Keep", 0) == 0 || key == "Shared" || key.rfind("Kw", 0) == 0 ||
           key.rfind("A", 0) == 0;
  });
}

// A writer on the last computer killed anywhere in its writes: after the next program
// recovers, nothing of the databank is lost and the lock is not left standing.
TEST_P(ComputersTest, AWriterKilledOnAnotherComputerLosesNothing) {
  std::string keep;
  for (int n = 1; n <= 100; ++n) keep += "Keep" + std::to_string(n) + "=v" + std::to_string(n) + "\r\n";
  std::ofstream(OnA("Data/Bank"), std::ios::binary) << keep;
  for (int round = 0; round < 4 * Scale(); ++round) {
    const pid_t writer = Start(Count() - 1, {Beside("zav_bank_worker"), kBank, "C:\\W.txt", "w0", "100000"});
    const pid_t other = Start(0, {Beside("zav_bank_worker"), kBank, "C:\\V.txt", "w1", "30"});
    // A Windows program under Wine takes a while to start before its first write.
    const int starting = kind_ == "WINE" ? 600 : 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(starting + 60 + 37 * round));
    Kill(writer);
    EXPECT_EQ(Wait(other), 0);
    Data::ClearCaches();
    Data::SetValue(kBank, "After", std::to_string(round));
    EXPECT_EQ(Data::Query(kBank, "After"), std::to_string(round));
    for (int n = 1; n <= 100; ++n) {
      EXPECT_EQ(Data::Query(kBank, "Keep" + std::to_string(n)), "v" + std::to_string(n)) << n;
    }
    std::map<std::string, std::string> last;
    for (const std::string& line : Lines(OnA("V.txt"))) {
      const size_t bar = line.find('|'), bar2 = line.rfind('|');
      if (line.substr(bar2 + 1) == "1") last[line.substr(0, bar)] = line.substr(bar + 1, bar2 - bar - 1);
    }
    for (const auto& [key, value] : last) {
      if (key != "Shared") {
        EXPECT_EQ(Data::Query(kBank, key), value) << key << " round " << round;
      }
    }
    fs::remove(OnA("V.txt"));
  }
}

// Two senders on every computer, two receivers on two of them: every message arrives once,
// whole, even when a receiver is killed and another, on a third computer where there is one,
// takes its place.
TEST_P(ComputersTest, SendersAndReceiversOnEveryComputerPassEveryMessageOnce) {
  const int senders = 2 * Count();
  // As many messages in all however many computers send them: one queue takes them all.
  const int each = 80 * Scale() / Count();
  std::vector<pid_t> sending;
  for (int s = 0; s < senders; ++s) {
    sending.push_back(Start(s, {Beside("zav_messenger"), std::to_string(1 + s * each),
                                    std::to_string(each), "C:\\Queue\\sent.txt"}));
  }
  const auto receiver = [&](int computer, int n) {
    return Start(computer, {Beside("zav_messenger"), "receive", "Receiver",
                            "C:\\Queue\\journal" + std::to_string(n) + ".txt", "C:\\Queue\\stop.txt"});
  };
  pid_t first = receiver(0, 0);
  const pid_t second = receiver(1, 1);
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  Kill(first);  // killed while receiving; another program takes its place
  first = receiver(2 % Count(), 2);
  for (pid_t pid : sending) EXPECT_EQ(Wait(pid), 0);
  const auto deadline = Clock::now() + std::chrono::seconds(120 * Scale());
  // Until the queue stands empty; on sshfs it may be missing for a moment while a receiver
  // of the same computer puts the rest in its place.
  const auto drained = [&] {
    std::error_code error;
    return fs::file_size(OnA("Queue/Receiver.interface.POF"), error) == 0 && !error;
  };
  while (Clock::now() < deadline && !drained()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  std::ofstream(OnA("Queue/stop.txt")) << "stop";
  EXPECT_EQ(Wait(first), 0);
  EXPECT_EQ(Wait(second), 0);

  const int count = senders * each;
  std::vector<int> times(count + 1, 0);
  for (int n = 0; n < 3; ++n) {
    for (const std::string& line : Lines(OnA("Queue/journal" + std::to_string(n) + ".txt"))) {
      if (line == "end" || line.empty()) continue;
      const int number = std::atoi(line.c_str());
      ASSERT_TRUE(number >= 1 && number <= count) << "garbled or unsent message: " << line;
      ++times[number];
    }
  }
  // A receiver killed between taking a message and writing it down loses it from its journal
  // only: at most one such message, never one handed out twice.
  int missing = 0;
  for (int number = 1; number <= count; ++number) {
    EXPECT_LE(times[number], 1) << "message " << number << " handed out twice";
    missing += times[number] == 0 ? 1 : 0;
  }
  EXPECT_LE(missing, 1) << kind_;
  EXPECT_FALSE(fs::exists(OnA("Queue/VOK.Receiver.interface.POF.LCK")));
}

INSTANTIATE_TEST_SUITE_P(SharedFolders, ComputersTest, ::testing::Values("GLUSTER", "SSHFS", "WINE"),
                         [](const auto& info) { return std::string(info.param); });

// sshfs with its own defaults keeps what another computer changed for seconds: the library
// writes nothing there, and says why and how to mount it instead.
TEST(CachedFolderTest, AFolderWhoseClientCachesOtherComputersChangesIsNotWritten) {
  const char* cached = std::getenv("ZAV_SSHFS_CACHED");
  if (!cached) GTEST_SKIP() << "no sshfs mount with its defaults (scripts/with-shared-folders)";
  const fs::path drive = fs::path(cached) / ("cached-" + std::to_string(getpid()));
  fs::create_directories(drive);
  std::ofstream(drive / "Bank", std::ios::binary) << "A=1\r\n";
  setenv("ZAV_DRIVE_C", drive.c_str(), 1);
  EXPECT_FALSE(Data::TrySetValue("C:\\Bank", "A", "2"));
  EXPECT_FALSE(Data::TrySetValue("C:\\Bank", "B", "new"));
  EXPECT_EQ(Lines(drive / "Bank"), std::vector<std::string>{"A=1"});
  const std::string problem = Platform::AccessProblem("C:\\Bank", Platform::Access::Write);
  EXPECT_NE(problem.find("sshfs"), std::string::npos) << problem;
  EXPECT_NE(problem.find("attr_timeout=0"), std::string::npos) << problem;
  const Platform::FileSystemSeen seen = Platform::FileSystemOf("C:\\");
  EXPECT_EQ(seen.kind, "fuse.sshfs");
  EXPECT_FALSE(seen.problem.empty());
  fs::remove_all(drive);
}

}  // namespace
