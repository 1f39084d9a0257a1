// The swap copy through which the top entry is consumed, and what happens when the way out or
// back is blocked: no entry may be lost.

#include <filesystem>
#include <regex>
#include <vector>

#include "common/platform.h"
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

TEST_F(TopEntryTest, SwapCopyIsGoneAfterwards) {
  WriteBytes(path_, kTwoEntries);
  EXPECT_TRUE(File::RemoveTopEntry(path_));
  EXPECT_EQ(ReadBytes(path_), kHeader + "B\r\n");
  EXPECT_TRUE(SwapCopies().empty());
}

TEST_F(TopEntryTest, FileThatCannotMoveKeepsItsEntriesAndIsLogged) {
  std::filesystem::remove_all(Platform::HostPath("C:\\Tmp"));
  File::ResetInterfaceLog(false);
  WriteBytes(path_, kTwoEntries);
  EXPECT_FALSE(File::RemoveTopEntry(path_));
  EXPECT_EQ(ReadBytes(path_), kTwoEntries);
  const std::string log = ReadBytes("C:\\Prog\\VOK_use.log");
  EXPECT_TRUE(std::regex_search(
      log,
      std::regex(
          R"(\| Deleted top entry from C:\\Prog\\in\.POF, 1, swap C:\\Tmp\\VOK\.in\.POF\.1\.[0-9A-F]+\.TMP, 1)")))
      << log;
}

// The interface file has moved to its swap copy when the copy-back fails: the swap copy must
// come back rather than be deleted.
TEST_F(TopEntryTest, CopyBackThatCannotOpenTheFileBringsTheSwapCopyBack) {
  WriteBytes(path_, kTwoEntries);
  Platform::Testing::InjectFileFault(FileFault::Open, "\\in.POF");
  EXPECT_FALSE(File::RemoveTopEntry(path_));
  EXPECT_EQ(ReadBytes(path_), kTwoEntries);
  EXPECT_TRUE(SwapCopies().empty());
}

TEST_F(TopEntryTest, CopyBackThatFailsHalfWayBringsTheSwapCopyBack) {
  WriteBytes(path_, kTwoEntries + kHeader + "C\r\n");
  Platform::Testing::InjectFileFault(FileFault::Write, "\\in.POF", 10);
  EXPECT_FALSE(File::RemoveTopEntry(path_));
  EXPECT_EQ(ReadBytes(path_), kTwoEntries + kHeader + "C\r\n");
  EXPECT_TRUE(SwapCopies().empty());
}

// A read of the swap copy that fails part-way leaves only a part of the rest: it must not
// replace the entries that were not read.
TEST_F(TopEntryTest, SwapCopyThatCannotBeReadToTheEndComesBack) {
  const std::string entries = kTwoEntries + kHeader + "C\r\n";
  WriteBytes(path_, entries);
  Platform::Testing::InjectFileFault(FileFault::Read, ".TMP",
                                     static_cast<int64_t>(entries.size()) - 3);
  EXPECT_FALSE(File::RemoveTopEntry(path_));
  EXPECT_EQ(ReadBytes(path_), entries);
  EXPECT_TRUE(SwapCopies().empty());
}

// A writer that appends while the file stands at its swap copy creates a new file; the
// remaining entries follow its entry.
TEST_F(TopEntryTest, EntryWrittenMeanwhileBecomesTheTopEntry) {
  WriteBytes(path_, kTwoEntries);
  const std::string other = kHeader + "W\r\n";
  Platform::Testing::BeforeNextOpen("\\in.POF", [&] { WriteBytes(path_, other); });
  EXPECT_TRUE(File::RemoveTopEntry(path_));
  EXPECT_EQ(ReadBytes(path_), other + kHeader + "B\r\n");
  EXPECT_TRUE(SwapCopies().empty());
}

TEST_F(TopEntryTest, FailedCopyBackBehindAnotherWritersEntryKeepsBothFiles) {
  WriteBytes(path_, kTwoEntries);
  const std::string other = kHeader + "W\r\n";
  Platform::Testing::BeforeNextOpen("\\in.POF", [&] { WriteBytes(path_, other); });
  Platform::Testing::InjectFileFault(FileFault::Write, "\\in.POF", 10);
  EXPECT_FALSE(File::RemoveTopEntry(path_));
  EXPECT_EQ(ReadBytes(path_).substr(0, other.size()), other);
  const auto swaps = SwapCopies();
  ASSERT_EQ(swaps.size(), 1u);
  EXPECT_EQ(ReadBytes(swaps[0]), kTwoEntries);
}

}  // namespace
