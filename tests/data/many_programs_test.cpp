// Several real programs on one databank: writers mixing appends, in-place writes, rebuilds and
// removals, readers beside them, and writers killed part-way. Afterwards every key holds the
// last value its writer was told was written, and no untouched entry is missing. ZAV_SOAK (a
// number) multiplies the calls for a longer run.

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/platform.h"
#include "hosts/testing.h"
#include "zav/text.h"
#include "zav/data.h"
#include "data_writing.h"

namespace {

namespace PT = Platform::Testing;

class ManyProgramsTest : public DataWritingTest {
 protected:
  void SetUp() override {
    DataWritingTest::SetUp();
    PT::UseRealClock();
    PT::SetExecutablePath("");
    worker_ = "\"" + Platform::ProgramFolder() + "\\zav_bank_worker.exe\" ";
    PT::SetExecutablePath("C:\\Prog\\wrenview.exe");
    for (int n = 1; n <= 100; ++n) keep_ += "Keep" + std::to_string(n) + "=v" + std::to_string(n) + "\r\n";
    WriteBytes(kBank, keep_);
    const std::string soak = Platform::GetEnv("ZAV_SOAK");
    scale_ = soak.empty() ? 1 : std::max(1, std::stoi(soak));
  }

  intptr_t Start(const std::string& journal, const std::string& role, int count) {
    const intptr_t program = PT::StartWaitableProgram(worker_ + kBank + " " + journal + " " +
                                                      role + " " + std::to_string(count));
    EXPECT_NE(program, 0);
    return program;
  }

  // The journal's lines, "<key>|<value>|<ok>" for writers.
  static std::vector<std::string> Lines(const std::string& journal) {
    std::vector<std::string> lines;
    std::istringstream in(ReadBytes(journal));
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
    }
    return lines;
  }

  void ExpectUntouchedEntries() {
    Data::ClearCaches();
    for (int n = 1; n <= 100; ++n) {
      EXPECT_EQ(Data::Query(kBank, "Keep" + std::to_string(n)), "v" + std::to_string(n)) << n;
    }
  }

  // A databank large enough that its writers find their lines through the index of its image.
  std::string LargeBank() const {
    std::string bank = keep_;
    for (int n = 1; bank.size() < 80 * 1024; ++n) bank += "Pad" + std::to_string(n) + " = padding\r\n";
    return bank;
  }

  std::string worker_;
  std::string keep_;
  int scale_ = 1;
};

TEST_F(ManyProgramsTest, EveryKeyHoldsItsLastReportedValueAndNothingElseIsLost) {
  for (const int writers : {2, 4, 8}) {
    // Four writers on a large databank, where writes go through the index.
    const bool large = writers == 4;
    WriteBytes(kBank, large ? LargeBank() : keep_);
    std::vector<intptr_t> programs;
    for (int w = 0; w < writers; ++w) {
      programs.push_back(Start("C:\\W" + std::to_string(w) + ".txt", "w" + std::to_string(w), 40 * scale_));
    }
    for (int r = 0; r < 2; ++r) programs.push_back(Start("C:\\R" + std::to_string(r) + ".txt", "reader", 20 * scale_));
    for (const intptr_t program : programs) EXPECT_EQ(PT::WaitForProgram(program), 0);

    Data::ClearCaches();
    std::set<std::string> sharedCandidates;
    for (int w = 0; w < writers; ++w) {
      std::map<std::string, std::string> last;
      const std::string journal = "C:\\W" + std::to_string(w) + ".txt";
      for (const std::string& line : Lines(journal)) {
        const size_t bar = line.find('|');
        const size_t bar2 = line.rfind('|');
        // Writers that meet never turn each other away: each waits for the other's rebuild.
        EXPECT_EQ(line.substr(bar2 + 1), "1") << writers << " writers, " << line;
        last[line.substr(0, bar)] = line.substr(bar + 1, bar2 - bar - 1);
      }
      for (const auto& [key, value] : last) {
        if (key == "Shared") {
          sharedCandidates.insert(value);
        } else {
          EXPECT_EQ(Data::Query(kBank, key), value) << writers << " writers, " << key;
        }
      }
      Platform::DeleteWithoutLock(journal);
    }
    if (!sharedCandidates.empty()) {
      EXPECT_EQ(sharedCandidates.count(Data::Query(kBank, "Shared")), 1u) << writers << " writers";
    }
    for (int r = 0; r < 2; ++r) {
      const std::string journal = "C:\\R" + std::to_string(r) + ".txt";
      EXPECT_EQ(ReadBytes(journal), "") << writers << " writers";
      Platform::DeleteWithoutLock(journal);
    }
    ExpectUntouchedEntries();
    if (large) {
      EXPECT_EQ(Data::Query(kBank, "Pad1000"), "padding");
    }
  }
}

// A writer killed at a moment of the test's choosing, in the middle of its writes: after the
// next program recovers, its keys hold its last reported value or the one it was writing.
TEST_F(ManyProgramsTest, AWriterKilledAnywhereLosesNothing) {
  for (int kill = 0; kill < 6 * scale_; ++kill) {
    const intptr_t program = Start("C:\\W.txt", "w0", 100000);
    Platform::Yield(30 + 17 * kill);
    PT::KillProgram(program);
    PT::WaitForProgram(program);
    Data::AllocateSwap(kBank);
    EXPECT_FALSE(Platform::Stat(kSwap).exists) << kill;
    ExpectUntouchedEntries();
    std::map<std::string, int> lastCall;  // the call number of each key's last reported value
    int call = 0;
    for (const std::string& line : Lines("C:\\W.txt")) {
      ++call;
      if (line.size() > 2 && line.substr(line.size() - 2) == "|1") lastCall[line.substr(0, line.find('|'))] = call;
    }
    for (const auto& [key, number] : lastCall) {
      const std::string value = Data::Query(kBank, key);
      if (value.empty()) continue;  // a removal, reported or under way
      EXPECT_GE(std::stoi(value.substr(value.find(':') + 1)), number) << key << " after kill " << kill;
    }
    Platform::DeleteWithoutLock("C:\\W.txt");
  }
}

}  // namespace
