// Writing, reading and consuming interface-file entries.

#include <regex>

#include "zav/file.h"
#include "common/platform.h"
#include "hosts/testing.h"
#include "file/interface_fixture.h"

namespace {

const std::string kLogHead = "07-05-2003 14:03:27.53125| ";

class InterfaceEntryTest : public InterfaceTest {
 protected:
  void SetUp() override {
    InterfaceTest::SetUp();
    File::InitInterfaceFileAccess();
  }

  static std::string Log() { return ReadBytes("C:\\Prog\\VOK_use.log"); }

  std::string box_ = "C:\\Box\\in.POF";
};

// A full disk cut an entry short, with no room left for its line end: the writer says so, and
// the next entry begins on a line of its own once room comes back.
TEST_F(InterfaceEntryTest, EntryCutShortByAFullDiskIsReportedAndKeptApartFromTheNext) {
  Platform::Testing::InjectFileFault(Platform::Testing::FileFault::Write, "\\in.POF",
                                     static_cast<int64_t>(kHeader.size()) + 4);
  std::string path = box_;
  EXPECT_FALSE(File::WriteInterfaceEntry(path, "Price=1000000"));
  Platform::Testing::ClearFileFaults();
  EXPECT_EQ(ReadBytes(box_), kHeader + "Pric");
  EXPECT_TRUE(File::WriteInterfaceEntry(path, "next"));
  EXPECT_EQ(ReadBytes(box_), kHeader + "Pric\r\n" + kHeader + "next\r\n");
  // A line cut between its two line-end characters is ended with the one missing.
  WriteBytes(box_, kHeader + "A\r");
  EXPECT_TRUE(File::WriteInterfaceEntry(path, "B"));
  EXPECT_EQ(ReadBytes(box_), kHeader + "A\r\n" + kHeader + "B\r\n");
  // Another program's line left open behind this program's own last entry, in the same file.
  ASSERT_TRUE(Platform::AppendToFile(box_, "C"));
  EXPECT_TRUE(File::WriteInterfaceEntry(path, "D"));
  EXPECT_EQ(ReadBytes(box_), kHeader + "A\r\n" + kHeader + "B\r\nC\r\n" + kHeader + "D\r\n");
}

TEST_F(InterfaceEntryTest, EntriesAreReadAndConsumedFromTheTop) {
  std::string path = "in.POF";
  File::WriteInterfaceEntry(path, "A");
  EXPECT_EQ(path, "C:\\Prog\\in.POF");
  path = "in.POF";
  File::WriteInterfaceEntry(path, "B");
  EXPECT_EQ(ReadBytes("C:\\Prog\\in.POF"), kHeader + "A\r\n" + kHeader + "B\r\n");

  path = "in.POF";
  EXPECT_EQ(File::ReadInterfaceFile(path), "A\r\n");
  EXPECT_EQ(path, "C:\\Prog\\in.POF");
  path = "in.POF";
  EXPECT_TRUE(File::RemoveTopEntry(path));
  EXPECT_EQ(path, "C:\\Prog\\in.POF");
  EXPECT_EQ(ReadBytes(path), kHeader + "B\r\n");
  EXPECT_EQ(File::ReadInterfaceFile(path), "B\r\n");

  File::DeleteTopEntry(path);
  EXPECT_TRUE(HostExists(path));
  EXPECT_EQ(ReadBytes(path), "");
  EXPECT_EQ(File::ReadInterfaceFile(path), "");
  EXPECT_FALSE(File::RemoveTopEntry(path));
  EXPECT_TRUE(HostExists(path));
}

// Size and time come from the open that read the entry, so they go with it.
TEST_F(InterfaceEntryTest, ReadTellsWhatTheFileWasWhenItWasRead) {
  Platform::FileInfo seen;
  std::string path = box_;
  EXPECT_EQ(File::ReadInterfaceFile(path, seen), "");
  EXPECT_FALSE(seen.exists);
  File::WriteInterfaceEntry(box_, "A");
  File::WriteInterfaceEntry(box_, "B");
  path = box_;
  EXPECT_EQ(File::ReadInterfaceFile(path, seen), "A\r\n");
  const Platform::FileInfo looked = Platform::Stat(box_);
  EXPECT_TRUE(seen.exists);
  EXPECT_EQ(seen.length, looked.length);
  EXPECT_EQ(seen.modified, looked.modified);
}

TEST_F(InterfaceEntryTest, BlankTextOrPathWritesAndLogsNothing) {
  File::ResetInterfaceLog(false);
  struct Case {
    std::string path, text;
  } cases[] = {{box_, "   "}, {box_, ""}, {"   ", "A"}, {"", "A"}};
  for (auto& c : cases) {
    File::WriteInterfaceEntry(c.path, c.text);
    EXPECT_FALSE(HostExists(box_));
  }
  std::string path = box_;
  EXPECT_EQ(File::ReadInterfaceFile(path), "");
  File::DeleteTopEntry(path);
  EXPECT_FALSE(HostExists("C:\\Prog\\VOK_use.log"));

  File::WriteInterfaceEntry(path, "\r\n");  // only the space counts as blank
  EXPECT_EQ(ReadBytes(box_), kHeader + "\r\n\r\n");
}

TEST_F(InterfaceEntryTest, MultiLineTextIsOneEntry) {
  File::WriteInterfaceEntry(box_, "L1\r\nL2");
  File::WriteInterfaceEntry(box_, "M");
  EXPECT_EQ(File::ReadInterfaceFile(box_), "L1\r\nL2\r\n");
  File::DeleteTopEntry(box_);
  EXPECT_EQ(ReadBytes(box_), kHeader + "M\r\n");
}

// Readers know an entry only by a line that begins with "---".
TEST_F(InterfaceEntryTest, SeparatorRuleDecidesWhereEntriesBegin) {
  struct Case {
    std::string file, top, afterDelete;
  } cases[] = {
      // a text line that begins with "---" starts an entry of its own
      {kHeader + "A\r\n---B\r\nC\r\n", "A\r\n", "---B\r\nC\r\n"},
      // no separator at all: one entry; any line ending is read, CR LF is written
      {"x\r\ny\nz\r", "x\r\ny\r\nz\r\n", ""},
      // lines before the first header belong to the top entry
      {"pre\r\n" + kHeader + "A\r\n" + kHeader + "B\r\n", "pre\r\nA\r\n", kHeader + "B\r\n"},
      // what is copied back ends every line with CR LF
      {kHeader + "A\n---B\nC\rD", "A\r\n", "---B\r\nC\r\nD\r\n"},
      // an entry without text lines
      {kHeader + kHeader + "B\r\n", "", kHeader + "B\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    WriteBytes(box_, c.file);
    EXPECT_EQ(File::ReadInterfaceFile(box_), c.top);
    EXPECT_TRUE(File::RemoveTopEntry(box_));
    EXPECT_EQ(ReadBytes(box_), c.afterDelete);
  }
}

TEST_F(InterfaceEntryTest, EachOperationLogsItsText) {
  File::ResetInterfaceLog(false);
  File::WriteInterfaceEntry(box_, "A\r\nA2");
  File::WriteInterfaceEntry(box_, "B");
  File::ReadInterfaceFile(box_);
  File::DeleteTopEntry(box_);
  const std::string log = Log();
  const std::string written = kLogHead + "Wrote down (C:\\Box\\in.POF, 1):\r\n " +
                              kHeader.substr(0, kHeader.size() - 2) + "| ";
  const std::string expected =
      written + "A\r\nA2\r\n" + written + "B\r\n" + kLogHead +
      "Read (C:\\Box\\in.POF, 1): [A\r\nA2\r\n]\r\n" + kLogHead +
      "Deleted top entry from C:\\Box\\in.POF, 1, swap C:\\Box\\VOK.in.POF.1.";
  ASSERT_EQ(log.substr(0, expected.size()), expected);
  EXPECT_TRUE(std::regex_match(log.substr(expected.size()), std::regex("[0-9A-F]+\\.TMP, 2\r\n")))
      << log;
}

TEST_F(InterfaceEntryTest, MissingFolderLosesTheEntryButLogsIt) {
  File::ResetInterfaceLog(false);
  std::string path = "C:\\Gone\\in.POF";
  File::WriteInterfaceEntry(path, "A");
  EXPECT_FALSE(HostExists(path));
  EXPECT_EQ(Log(), kLogHead + "Wrote down (C:\\Gone\\in.POF, 1):\r\n " +
                       kHeader.substr(0, kHeader.size() - 2) + "| A\r\n");
}

TEST_F(InterfaceEntryTest, MissingOrEmptyFileIsLeftAloneWithoutLog) {
  File::ResetInterfaceLog(false);
  EXPECT_EQ(File::ReadInterfaceFile(box_), "");
  EXPECT_FALSE(File::RemoveTopEntry(box_));
  EXPECT_FALSE(HostExists(box_));
  WriteBytes(box_, "");
  EXPECT_EQ(File::ReadInterfaceFile(box_), "");
  EXPECT_FALSE(File::RemoveTopEntry(box_));
  EXPECT_TRUE(HostExists(box_));
  EXPECT_FALSE(HostExists("C:\\Prog\\VOK_use.log"));
}

}  // namespace
