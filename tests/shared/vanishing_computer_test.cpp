// A computer that vanishes: a client of the shared folder of its own, added for the test
// (scripts/shared-folders client, in the run folder ZAV_SHARED_FOLDERS_RUN) and killed while a
// program on it holds a lock or is halfway through a change. Its program is paused there
// (ZAV_PAUSE_BEFORE), the client is killed, and the program goes on against a folder that is
// gone. Its locks name another computer (ZAV_COMPUTER_NAME): nobody can tell whether their
// holder lives, as with a real second computer, so the lock rule's seven seconds unchanged
// decide. The programs on the other computers (the mounts ZAV_<kind>_A .. _D) carry on and
// lose nothing; the vanished one's program fails its calls, claims no write that did not land,
// and ends.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "zav/data.h"
#include "shared/computers.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace Computers;

// What the vanished computer's program does, and where it is when its computer vanishes.
enum class Work { Writer, Sender, Receiver };
struct Vanishing {
  const char* name;
  Work work;
  const char* pause;  // ZAV_PAUSE_BEFORE
};

const Vanishing kVanishings[] = {
    {"HoldingTheWritersTurnOfAnInterfaceFile", Work::Sender, "open:Receiver.interface.POF"},
    {"HoldingTheSwapFileOfADatabank", Work::Writer, "open:Bank.MEB.TMP"},
    {"HalfwayThroughARebuild", Work::Writer, "move:Bank.MEB.TMP"},
    {"HalfwayThroughTheRemovalOfAReceive", Work::Receiver, "move:Receiver.interface.POF"},
};

// Shown by its name in the tests' names and messages.
void PrintTo(const Vanishing& vanishing, std::ostream* out) { *out << vanishing.name; }

constexpr const char* kBank = "C:\\Data\\Bank";
// Far past any call's bound (30 s): a program still running then hangs.
constexpr auto kGenerous = std::chrono::seconds(180);

std::string Output(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
    pclose(pipe);
  }
  return out;
}

// A process that runs: a zombie left to an init that does not reap counts as gone.
bool Running(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return false;
  const size_t paren = line.rfind(')');
  return paren != std::string::npos && line.size() > paren + 2 && line[paren + 2] != 'Z';
}

// Waits for a program to pause (true) or to end; false also when neither comes by the deadline.
bool Paused(pid_t pid) {
  const auto deadline = Clock::now() + kGenerous;
  while (Clock::now() < deadline) {
    int status = 0;
    const pid_t got = waitpid(pid, &status, WNOHANG | WUNTRACED);
    if (got == pid) return WIFSTOPPED(status);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

class VanishingComputerTest : public ::testing::TestWithParam<std::tuple<std::string, Vanishing>> {
 protected:
  void SetUp() override {
    kind_ = std::get<0>(GetParam());
    const char* run = std::getenv("ZAV_SHARED_FOLDERS_RUN");
    if (!run) GTEST_SKIP() << "no run folder of the shared folders named (ZAV_SHARED_FOLDERS_RUN)";
    // Each case on a folder and a client of its own: nothing of an earlier case is in its way.
    const std::string folder =
        "vanishing-" + std::to_string(getpid()) + "-" + std::get<1>(GetParam()).name;
    for (const fs::path& mount : Mounts(kind_)) computers_.push_back(mount / folder);
    if (computers_.size() < 2) GTEST_SKIP() << kind_ << " is not mounted twice (scripts/with-shared-folders)";
    const fs::path own = fs::temp_directory_path() / ("zav-" + folder + "-" + kind_);
    point_ = own / "mount";
    local_ = own / "local";
    fs::create_directories(local_);
    const std::string pid = Output("bash " ZAV_SHARED_FOLDERS_SCRIPT " client '" + std::string(run) + "' " +
                                (kind_ == "GLUSTER" ? "gluster" : "sshfs") + " '" + point_.string() + "'");
    client_ = std::atoi(pid.c_str());
    ASSERT_GT(client_, 0) << "no client mounted at " << point_;
    for (const char* sub : {"Temp", "Data", "Queue"}) fs::create_directories(computers_[0] / sub);
    setenv("ZAV_DRIVE_C", computers_[0].c_str(), 1);
    Data::SetValue("C:\\FileLoc", "Temporary path", "C:\\Temp");
    Data::SetValue("C:\\FileLoc", "ZAVC PO Input", "C:\\Queue\\Receiver.interface.POF");
    Data::SetValue("C:\\FileLoc", "Receiver interface", "C:\\Queue\\Receiver.interface.POF");
  }

  void TearDown() override {
    for (pid_t pid : started_) kill(pid, SIGKILL);
    for (pid_t pid : started_) waitpid(pid, nullptr, 0);
    if (client_ > 0) kill(client_, SIGKILL);
    if (!point_.empty()) {
      Output("fusermount3 -uz '" + point_.string() + "' 2>/dev/null || umount -l '" + point_.string() +
          "' 2>/dev/null");
      std::error_code ignored;
      fs::remove_all(point_.parent_path(), ignored);
    }
    if (!HasFailure() && !computers_.empty()) fs::remove_all(computers_[0]);
  }

  // A program on one of the other computers (wrapped round their count).
  pid_t Start(int computer, const std::vector<std::string>& args) {
    const fs::path& drive = computers_[static_cast<size_t>(computer) % computers_.size()];
    started_.push_back(Computers::Start(args, {{"ZAV_DRIVE_C", drive.string()}}));
    return started_.back();
  }

  // The program on the vanishing computer, paused where the case says; its journals go to a
  // local folder, drive L:, that outlives the shared folder.
  pid_t StartVanishing(const std::vector<std::string>& args) {
    const pid_t pid = Computers::Start(
        args, {{"ZAV_DRIVE_C", (point_ / computers_[0].filename()).string()},
               {"ZAV_DRIVE_L", local_.string()},
               {"ZAV_PAUSE_BEFORE", std::get<1>(GetParam()).pause},
               {"ZAV_COMPUTER_NAME", "vanished"}});
    started_.push_back(pid);
    return pid;
  }

  // Kills the paused program's client and lets the program go on.
  void Vanish(pid_t program) {
    kill(client_, SIGKILL);
    while (Running(client_)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    client_ = 0;
    kill(program, SIGCONT);
  }

  int Wait(pid_t pid) { return Computers::Wait(pid, started_); }

  // The vanished computer's program must end by itself: killed after a generous deadline, it
  // fails the test.
  void AwaitEnd(pid_t pid) {
    const auto deadline = Clock::now() + kGenerous;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
      if (Clock::now() > deadline) {
        ADD_FAILURE() << "the vanished computer's program hangs; killed";
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    started_.erase(std::remove(started_.begin(), started_.end(), pid), started_.end());
  }

  fs::path OnA(const std::string& name) const { return computers_[0] / name; }
  int Others() const { return static_cast<int>(computers_.size()); }

  void WritersCarryOn();
  void MessagesCarryOn();

  std::string kind_;
  std::vector<fs::path> computers_;  // the same subfolder under each other computer's mount
  fs::path point_, local_;
  pid_t client_ = 0;
  std::vector<pid_t> started_;
};

// A writer on the vanished computer and one on every other: the others' calls all succeed, and
// every call that any writer was told was written holds.
void VanishingComputerTest::WritersCarryOn() {
  std::string keep;
  for (int n = 1; n <= 100; ++n) keep += "Keep" + std::to_string(n) + "=v" + std::to_string(n) + "\r\n";
  std::ofstream(OnA("Data/Bank"), std::ios::binary) << keep;
  const int calls = 20 * Scale();
  const pid_t vanishing = StartVanishing({Beside("zav_bank_worker"), kBank, "L:\\V.txt", "v", std::to_string(calls)});
  ASSERT_TRUE(Paused(vanishing)) << "the program did not reach " << std::get<1>(GetParam()).pause;
  std::vector<pid_t> writers;
  for (int w = 0; w < Others(); ++w) {
    writers.push_back(Start(w, {Beside("zav_bank_worker"), kBank, "C:\\W" + std::to_string(w) + ".txt",
                                "w" + std::to_string(w), std::to_string(calls)}));
  }
  Vanish(vanishing);
  AwaitEnd(vanishing);
  for (pid_t pid : writers) EXPECT_EQ(Wait(pid), 0);

  Data::ClearCaches();
  std::map<std::string, std::string> last;  // of writes reported written
  std::set<std::string> shared;
  for (int w = 0; w < Others(); ++w) {
    const std::vector<Call> journal = Journal(OnA("W" + std::to_string(w) + ".txt"));
    EXPECT_EQ(journal.size(), static_cast<size_t>(calls)) << w;
    for (const Call& call : journal) {
      EXPECT_TRUE(call.ok) << "writer " << w << " refused " << call.key << "=" << call.value;
      if (call.key == "Shared") shared.insert(call.value);
      last[call.key] = call.value;
    }
  }
  const std::vector<Call> vanished = Journal(local_ / "V.txt");
  ASSERT_EQ(vanished.size(), static_cast<size_t>(calls));
  EXPECT_FALSE(vanished.back().ok) << "a write succeeded on a computer whose folder is gone";
  for (const Call& call : vanished) {
    if (call.ok && call.key == "Shared") shared.insert(call.value);
    if (call.ok && call.key != "Shared") last[call.key] = call.value;
  }
  for (const auto& [key, value] : last) {
    if (key != "Shared") {
      EXPECT_EQ(Data::Query(kBank, key), value) << kind_ << " " << key;
    }
  }
  if (!shared.empty()) {
    EXPECT_EQ(shared.count(Data::Query(kBank, "Shared")), 1u);
  }
  for (int n = 1; n <= 100; ++n) {
    EXPECT_EQ(Data::Query(kBank, "Keep" + std::to_string(n)), "v" + std::to_string(n)) << n;
  }
  ExpectWholeLinesEachKeyOnce(OnA("Data/Bank"), [](const std::string& key) {
    return key == "Shared" || key.rfind("K", 0) == 0;
  });
}

// Senders on every other computer and two receivers among them; the vanished computer sends or
// receives. Every message reported sent arrives once, none twice, and the vanished receiver
// takes none (a removal that did not land).
void VanishingComputerTest::MessagesCarryOn() {
  const bool sender = std::get<1>(GetParam()).work == Work::Sender;
  const int each = 10 * Scale();
  std::vector<pid_t> programs;
  const auto send = [&](int s) {
    return Start(s, {Beside("zav_messenger"), std::to_string(1 + s * each), std::to_string(each),
                     "C:\\Queue\\sent.txt", "C:\\Queue\\sent" + std::to_string(s) + ".txt"});
  };
  pid_t vanishing = 0;
  if (sender) {
    vanishing = StartVanishing({Beside("zav_messenger"), "100000", std::to_string(each), "L:\\done.txt",
                                "L:\\sent.txt"});
  } else {
    // Messages waiting, for the vanishing receiver to take the first of.
    EXPECT_EQ(Wait(send(0)), 0);
    vanishing = StartVanishing({Beside("zav_messenger"), "receive", "Receiver", "L:\\journal.txt", "L:\\stop.txt"});
  }
  ASSERT_TRUE(Paused(vanishing)) << "the program did not reach " << std::get<1>(GetParam()).pause;
  for (int s = sender ? 0 : 1; s < Others() + 1; ++s) programs.push_back(send(s));
  std::vector<pid_t> receivers;
  for (int r = 0; r < 2; ++r) {
    receivers.push_back(Start(r * (Others() - 1), {Beside("zav_messenger"), "receive", "Receiver",
                                                   "C:\\Queue\\journal" + std::to_string(r) + ".txt",
                                                   "C:\\Queue\\stop.txt"}));
  }
  Vanish(vanishing);
  std::ofstream(local_ / "stop.txt") << "stop";
  AwaitEnd(vanishing);
  for (pid_t pid : programs) EXPECT_EQ(Wait(pid), 0);
  const auto deadline = Clock::now() + std::chrono::seconds(120 * Scale());
  const auto drained = [&] {
    std::error_code error;
    return fs::file_size(OnA("Queue/Receiver.interface.POF"), error) == 0 && !error;
  };
  while (Clock::now() < deadline && !drained()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  std::ofstream(OnA("Queue/stop.txt")) << "stop";
  for (pid_t pid : receivers) EXPECT_EQ(Wait(pid), 0);

  std::map<int, int> times;
  for (int r = 0; r < 2; ++r) {
    for (const std::string& line : Lines(OnA("Queue/journal" + std::to_string(r) + ".txt"))) {
      if (line != "end") ++times[std::atoi(line.c_str())];
    }
  }
  std::set<int> sent;
  for (int s = 0; s < Others() + 1; ++s) {
    for (const Call& call : Journal(OnA("Queue/sent" + std::to_string(s) + ".txt"))) {
      EXPECT_TRUE(call.ok) << "message " << call.key << " not sent";
      sent.insert(std::atoi(call.key.c_str()));
    }
  }
  if (sender) {
    const std::vector<Call> vanished = Journal(local_ / "sent.txt");
    ASSERT_EQ(vanished.size(), static_cast<size_t>(each));
    EXPECT_FALSE(vanished.back().ok) << "a message sent from a computer whose folder is gone";
    for (const Call& call : vanished) {
      if (call.ok) sent.insert(std::atoi(call.key.c_str()));
    }
  } else {
    EXPECT_EQ(Lines(local_ / "journal.txt"), std::vector<std::string>{"end"})
        << "a message taken by a removal that did not land";
  }
  for (int number : sent) EXPECT_EQ(times[number], 1) << "message " << number;
  for (const auto& [number, count] : times) {
    EXPECT_EQ(sent.count(number), 1u) << "garbled or unsent message " << number;
  }
}

TEST_P(VanishingComputerTest, OthersCarryOnAndNothingIsLost) {
  if (std::get<1>(GetParam()).work == Work::Writer) {
    WritersCarryOn();
  } else {
    MessagesCarryOn();
  }
}

INSTANTIATE_TEST_SUITE_P(SharedFolders, VanishingComputerTest,
                         ::testing::Combine(::testing::Values(std::string("GLUSTER"), std::string("SSHFS")),
                                            ::testing::ValuesIn(kVanishings)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
                         });

}  // namespace
