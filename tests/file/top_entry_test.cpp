// The swap copy through which the top entry is consumed, and what happens when the way out or
// back is blocked: no entry may be lost.

#include <filesystem>
#include <chrono>
#include <regex>
#include <thread>
#include <vector>

#include "common/platform.h"
#include "hosts/testing.h"
#include "zav/file.h"
#include "file/interface_fixture.h"

namespace {

using Platform::Testing::FileFault;

class TopEntryTest : public InterfaceTest {
 protected:
  void SetUp() override {
    InterfaceTest::SetUp();
    File::InitInterfaceFileAccess();
  }

  const std::string kTwoEntries = kHeader + "A\r\n" + kHeader + "B\r\n";

  // The swap copies standing in the temporary folder.
  static std::vector<std::string> SwapCopies() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(Platform::HostPath("C:\\Tmp"))) {
      names.push_back("C:\\Tmp\\" + entry.path().filename().string());
    }
    return names;
  }

  static std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(Platform::HostPath(folder))) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }

  std::string path_ = "C:\\Prog\\in.POF";
};

TEST_F(TopEntryTest, SwapCopyNameCarriesStoredNameCounterAndRandomNumber) {
  WriteBytes("C:\\Prog\\Wrenview.interface.POF", "x");
  const std::regex form(
      R"(C:\\Tmp\\VOK\.Wrenview\.interface\.POF\.1\.(0|[1-9A-F][0-9A-F]{0,2})\.TMP)");
  for (int seed = 0; seed < 20; ++seed) {
    Platform::Randomize(seed);
    const std::string name = File::MakeSwapCopyName("C:\\Prog\\WRENVIEW.Interface.pof");
    EXPECT_TRUE(std::regex_match(name, form)) << name;
  }
}

TEST_F(TopEntryTest, CounterRisesWhileTheNameIsTaken) {
  WriteBytes(path_, "x");
  Platform::Randomize(7);
  const std::string first = File::MakeSwapCopyName(path_);
  WriteBytes(first, "taken");
  Platform::Randomize(7);
  const std::string second = File::MakeSwapCopyName(path_);
  EXPECT_NE(second, first);
  EXPECT_TRUE(std::regex_match(second, std::regex(R"(C:\\Tmp\\VOK\.in\.POF\.2\.[0-9A-F]+\.TMP)")))
      << second;
}

TEST_F(TopEntryTest, NothingIsLeftBesideTheFileOrInTheTemporaryFolder) {
  WriteBytes(path_, kTwoEntries);
  EXPECT_TRUE(File::RemoveTopEntry(path_));
  EXPECT_EQ(ReadBytes(path_), kHeader + "B\r\n");
  EXPECT_TRUE(SwapCopies().empty());
  EXPECT_EQ(FilesIn("C:\\Prog"), std::vector<std::string>{"in.POF"});
}

TEST_F(TopEntryTest, TakesTheTextOfTheEntryItRemoved) {
  WriteBytes(path_, "\r\n" + kTwoEntries);  // a line before the first header belongs to it
  std::string text;
  EXPECT_TRUE(File::TakeTopEntry(path_, text));
  EXPECT_EQ(text, "\r\nA\r\n");
  EXPECT_TRUE(File::TakeTopEntry(path_, text));
  EXPECT_EQ(text, "B\r\n");
  EXPECT_EQ(ReadBytes(path_), "");
  EXPECT_FALSE(File::TakeTopEntry(path_, text));
  EXPECT_EQ(text, "");
}

// Whatever keeps the removal from finishing, the file keeps every entry and nothing is left
// beside it.
TEST_F(TopEntryTest, RemovalThatCannotFinishKeepsEveryEntry) {
  const std::string entries = kTwoEntries + kHeader + "C\r\n";
  const struct {
    const char* what;
    FileFault fault;
    const char* pathEnd;
    int64_t bytes;
  } cases[] = {
      {"the file is held by another program", FileFault::Open, "\\in.POF", 0},
      {"the file cannot be read to its end", FileFault::Read, "\\in.POF", 40},
      {"the new file cannot be made", FileFault::Open, ".TMP", 0},
      {"the disk fills while the new file is written", FileFault::Write, ".TMP", 10},
      {"the new file cannot take the file's place", FileFault::RenameFrom, ".TMP", 0},
  };
  for (const auto& c : cases) {
    WriteBytes(path_, entries);
    Platform::Testing::InjectFileFault(c.fault, c.pathEnd, c.bytes);
    std::string text;
    EXPECT_FALSE(File::TakeTopEntry(path_, text)) << c.what;
    EXPECT_EQ(text, "") << c.what;
    Platform::Testing::ClearFileFaults();
    EXPECT_EQ(ReadBytes(path_), entries) << c.what;
    EXPECT_EQ(FilesIn("C:\\Prog"), std::vector<std::string>{"in.POF"}) << c.what;
  }
}

TEST_F(TopEntryTest, FailedRemovalIsLoggedWithTheSwapCopyName) {
  File::ResetInterfaceLog(false);
  WriteBytes(path_, kTwoEntries);
  Platform::Testing::InjectFileFault(FileFault::Open, "\\in.POF");
  EXPECT_FALSE(File::RemoveTopEntry(path_));
  EXPECT_EQ(ReadBytes(path_), kTwoEntries);
  const std::string log = ReadBytes("C:\\Prog\\VOK_use.log");
  EXPECT_TRUE(std::regex_search(
      log,
      std::regex(
          R"(\| Deleted top entry from C:\\Prog\\in\.POF, 1, swap C:\\Tmp\\VOK\.in\.POF\.1\.[0-9A-F]+\.TMP, 1)")))
      << log;
}

// Another program appends while the file is held: its entry waits and goes into the new file,
// behind the entries that were there before it.
TEST_F(TopEntryTest, EntryWrittenDuringTheRemovalIsKept) {
  WriteBytes(path_, kTwoEntries);
  std::thread writer;
  Platform::Testing::BeforeNextMove("\\in.POF", [&] {
    writer = std::thread([&] { Platform::AppendToFile(path_, kHeader + "W\r\n"); });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  });
  EXPECT_TRUE(File::RemoveTopEntry(path_));
  writer.join();
  // On Windows the writer may also come in the instant between the two renames and go first.
  const std::string after = ReadBytes(path_);
  EXPECT_TRUE(after == kHeader + "B\r\n" + kHeader + "W\r\n" ||
              after == kHeader + "W\r\n" + kHeader + "B\r\n")
      << after;
}

// Another receiver took the top entry just before this one came: this one takes the next
// entry, and says so.
// Receivers take the writers' turn: another receiver that comes in the middle of a removal
// takes nothing, and each entry is handed out once.
TEST_F(TopEntryTest, AnotherReceiverWaitsForTheWritersTurn) {
  WriteBytes(path_, kTwoEntries + kHeader + "C\r\n");
  bool otherRemoved = true;
  Platform::Testing::BeforeNextOpen("\\in.POF", [&] {
    std::string other = path_;
    otherRemoved = File::RemoveTopEntry(other);
  });
  std::string text;
  EXPECT_TRUE(File::TakeTopEntry(path_, text));
  EXPECT_FALSE(otherRemoved);
  EXPECT_EQ(text, "A\r\n");
  EXPECT_EQ(ReadBytes(path_), kHeader + "B\r\n" + kHeader + "C\r\n");
  EXPECT_FALSE(Platform::PathTaken("C:\\Prog\\VOK.in.POF.LCK")) << "the turn is given back";
}

// A turn left by a program whose life cannot be told from here (another computer, or Windows
// programs beside Linux ones) is taken once it has stood unchanged for seven seconds, even by a
// writer whose bound is shorter; the next wait for the same lock goes on counting.
TEST_F(TopEntryTest, ATurnLeftByAProgramThatCannotBeToldIsTakenAfterSevenSeconds) {
  Platform::Testing::UseFakeClock({2003, 7, 5, 14, 3, 27}, 0.5, 0.01);
  ASSERT_TRUE(Platform::SetWaitSeconds(2));
  WriteBytes("C:\\Prog\\VOK.in.POF.LCK", "ZAV lock windows ELSEWHERE - 42 x\r\n");
  std::string path = path_;
  EXPECT_TRUE(File::WriteInterfaceEntry(path, "first"));
  EXPECT_NE(ReadBytes(path_).find("\r\nfirst\r\n"), std::string::npos);
  EXPECT_FALSE(HostExists("C:\\Prog\\VOK.in.POF.LCK"));
}

// A removal whose program dies at any step of its file work (here: every file operation from
// that step on fails) leaves the file whole, with or without its top entry, and the next
// removal takes the right entry.
TEST_F(TopEntryTest, RemovalStoppedAtAnyStepLeavesTheFileOldOrNew) {
  using Platform::Testing::StopKind;
  const std::string entries = kTwoEntries + kHeader + "C\r\n";
  const std::string after = kHeader + "B\r\n" + kHeader + "C\r\n";
  WriteBytes(path_, entries);
  Platform::Testing::StopAtFileOperation(0, StopKind::FailAll);
  ASSERT_TRUE(File::RemoveTopEntry(path_));
  const int64_t steps = Platform::Testing::FileOperationCount();
  ASSERT_GT(steps, 2);
  for (int64_t n = 1; n <= steps; ++n) {
    WriteBytes(path_, entries);
    Platform::Testing::StopAtFileOperation(n, StopKind::FailAll);
    std::string text;
    const bool removed = File::TakeTopEntry(path_, text);
    Platform::Testing::ClearFileFaults();
    EXPECT_EQ(ReadBytes(path_), removed ? after : entries) << "stopped at step " << n;
    EXPECT_EQ(text, removed ? "A\r\n" : "") << "stopped at step " << n;
    std::string next;
    EXPECT_TRUE(File::TakeTopEntry(path_, next));
    EXPECT_EQ(next, removed ? "B\r\n" : "A\r\n") << "stopped at step " << n;
  }
}

}  // namespace
