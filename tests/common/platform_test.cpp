#include "common/platform.h"
#include "hosts/testing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "support/fixture.h"

namespace {

using Platform::File;

class PlatformTest : public ZavTest {};

TEST_F(PlatformTest, DriveMappingAndBothSeparators) {
  WriteBytes("C:\\bank.txt", "x");
  EXPECT_EQ(std::filesystem::path(Platform::HostPath("C:\\bank.txt")),
            std::filesystem::path(driveC_) / "bank.txt");
  EXPECT_TRUE(Platform::Stat("C:/bank.txt").exists);
  // No folder sub exists, so "sub\.." has to cancel out in the text of the path instead of being
  // looked up on the disk.
  EXPECT_TRUE(Platform::Stat("c:\\.\\sub\\..\\bank.txt").exists);
  EXPECT_FALSE(Platform::Stat("Q:\\bank.txt").exists);  // unmapped drive
  EXPECT_FALSE(Platform::Stat("\\\\server\\share\\bank.txt").exists);
}

TEST_F(PlatformTest, NamesMatchWithoutRegardToCaseAndKeepTheStoredName) {
  MakeFolder("C:\\Shared");
  WriteBytes("C:\\Shared\\Status", "12345");
  const auto info = Platform::Stat("C:\\SHARED\\status");
  EXPECT_TRUE(info.exists);
  EXPECT_EQ(info.length, 5);
  EXPECT_EQ(Platform::StoredName("c:\\shared\\STATUS"), "Status");
  EXPECT_EQ(Platform::StoredName("C:\\Shared\\Missing"), "");
  // Appending to another spelling reaches the same file; a new file keeps the case given.
  EXPECT_TRUE(Platform::AppendToFile("C:\\shared\\STATUS", "6"));
  // The byte joined the existing five, so the other spelling did not create a second file beside
  // the first, even where the host tells case apart.
  EXPECT_EQ(ReadBytes("C:\\Shared\\Status"), "123456");
  EXPECT_TRUE(Platform::AppendToFile("C:\\shared\\NewFile", "n"));
  EXPECT_EQ(Platform::StoredName("C:\\Shared\\newfile"), "NewFile");
}

TEST_F(PlatformTest, TrailingBlanksAndDotsOfNamesAreDroppedAsOnWindows) {
  WriteBytes("C:\\STATUS", "s");
  EXPECT_TRUE(Platform::Stat("C:\\STATUS ").exists);
  EXPECT_TRUE(Platform::Stat("C:\\STATUS.").exists);
  EXPECT_EQ(Platform::StoredName("C:\\STATUS  "), "STATUS");
}

TEST_F(PlatformTest, OnlyNormalFilesExist) {
  MakeFolder("C:\\Folder");
  const auto info = Platform::Stat("C:\\Folder");
  EXPECT_FALSE(info.exists);
  EXPECT_EQ(Platform::StoredName("C:\\Folder"), "");
  File file("C:\\Folder", File::Mode::Read);
  EXPECT_FALSE(file.IsOpen());
  EXPECT_FALSE(Platform::DeleteWithoutLock("C:\\Folder"));
  EXPECT_TRUE(HostExists("C:\\Folder"));
}

TEST_F(PlatformTest, LineReaderReportsEachLineAndItsOffset) {
  WriteBytes("C:\\lines", "a\r\nbb\ncc\rd\r\r\nlast");
  File file("C:\\lines", File::Mode::Read);
  ASSERT_TRUE(file.IsOpen());
  Platform::LineReader reader(file);
  std::vector<std::pair<std::string, int64_t>> lines;
  std::string line;
  int64_t offset;
  while (reader.Next(line, offset)) lines.emplace_back(line, offset);
  // A CR, an LF or a CR LF pair ends a line. The CR at 10 ends "d"; the CR at 11 and the LF at 12
  // are one pair, which gives the empty line at 11. "last" begins at 13 and is reported although
  // nothing ends it.
  const std::vector<std::pair<std::string, int64_t>> expected = {
      {"a", 0}, {"bb", 3}, {"cc", 6}, {"d", 9}, {"", 11}, {"last", 13}};
  EXPECT_EQ(lines, expected);
}

TEST_F(PlatformTest, LineReaderHandlesLongLinesAcrossChunksAndACrLfSplitByAChunk) {
  const std::string big(1 << 20, 'x');
  // The CR of the first line end falls on the last byte of the first read (4 KiB); the second
  // line runs over several of the later 64 KiB reads.
  const std::string first(4095, 'y');
  WriteBytes("C:\\long", first + "\r\n" + big + "\nz");
  File file("C:\\long", File::Mode::Read);
  Platform::LineReader reader(file);
  std::string line;
  int64_t offset;
  ASSERT_TRUE(reader.Next(line, offset));
  EXPECT_EQ(line, first);
  ASSERT_TRUE(reader.Next(line, offset));
  EXPECT_EQ(line.size(), big.size());
  // 4095 bytes of text plus two for CR LF. If the LF that opens the second read were taken for a
  // line end of its own, an empty line would appear at 4096 instead.
  EXPECT_EQ(offset, 4097);
  ASSERT_TRUE(reader.Next(line, offset));
  EXPECT_EQ(line, "z");
  EXPECT_FALSE(reader.Next(line, offset));
}

TEST_F(PlatformTest, ChannelsAreTheLowestFreeNumbers) {
  WriteBytes("C:\\a", "a");
  File one("C:\\a", File::Mode::Read);
  File two("C:\\a", File::Mode::Read);
  EXPECT_EQ(one.Channel(), 1);
  EXPECT_EQ(two.Channel(), 2);
  // Closing gives back channel 1 while the second file keeps 2, so the next file opened fills the
  // gap and 3 becomes the lowest free number.
  one.Close();
  EXPECT_EQ(Platform::LowestFreeChannel(), 1);
  File three("C:\\a", File::Mode::Read);
  EXPECT_EQ(three.Channel(), 1);
  EXPECT_EQ(Platform::LowestFreeChannel(), 3);
  File failed("C:\\missing", File::Mode::Read);
  EXPECT_FALSE(failed.IsOpen());
  // A file that failed to open has channel 0, which is no real channel, as numbering starts at 1.
  EXPECT_EQ(failed.Channel(), 0);
}

TEST_F(PlatformTest, WritesAppendsBytesRenamesAndDeletes) {
  EXPECT_TRUE(Platform::AppendToFile("C:\\f", "ab"));
  EXPECT_TRUE(Platform::AppendToFile("C:\\f", "cd"));
  {
    File file("C:\\f", File::Mode::ReadWrite);
    char byte = 0;
    EXPECT_EQ(file.ReadBytesAt(2, &byte, 1), 1);
    EXPECT_EQ(byte, 'c');
    EXPECT_TRUE(file.WriteBytesAt(2, "X"));
    EXPECT_EQ(file.ReadBytesAt(10, &byte, 1), 0);
  }
  EXPECT_EQ(ReadBytes("C:\\f"), "abXd");
  {
    File file("C:\\f", File::Mode::CreateNew);
    EXPECT_TRUE(file.Write("new"));
  }
  EXPECT_EQ(ReadBytes("C:\\f"), "new");
  WriteBytes("C:\\g", "g");
  EXPECT_FALSE(Platform::RenameWithoutLock("C:\\f", "C:\\G"));  // never replaces a file
  EXPECT_TRUE(Platform::RenameWithoutLock("C:\\F", "C:\\h"));
  EXPECT_FALSE(HostExists("C:\\f"));
  EXPECT_EQ(ReadBytes("C:\\h"), "new");
  EXPECT_TRUE(Platform::DeleteWithoutLock("C:\\H"));
  EXPECT_FALSE(HostExists("C:\\h"));
  EXPECT_FALSE(Platform::DeleteWithoutLock("C:\\h"));
}

TEST_F(PlatformTest, StampPartsComeFromOneLook) {
  WriteBytes("C:\\s", "12345");
  const auto info = Platform::Stat("C:\\s");
  ASSERT_TRUE(info.exists);
  EXPECT_EQ(info.length, 5);
  EXPECT_GT(info.modified, 0);
  EXPECT_EQ(Platform::Stat("C:\\nothing").exists, false);
}

TEST_F(PlatformTest, ProgramFolderAndEnvironmentInWindowsForm) {
  EXPECT_EQ(Platform::ExecutablePath(), "C:\\Prog\\wrenview.exe");
  EXPECT_EQ(Platform::ProgramFolder(), "C:\\Prog");
  Platform::SetEnv("TEMP", Platform::HostPath("C:\\Prog"));
  EXPECT_EQ(Platform::GetEnv("TEMP"), "C:\\Prog");
  // This value is already in Windows form and must come back untouched.
  Platform::SetEnv("ZAV", "D:\\Tmp");
  EXPECT_EQ(Platform::GetEnv("ZAV"), "D:\\Tmp");
  Platform::SetEnv("ZAV", "");
  EXPECT_EQ(Platform::GetEnv("ZAV"), "");
}

// How a test names a program that the build put somewhere on the host. A POSIX path outside
// every mapped drive lies on Z:, as under Wine.
TEST_F(PlatformTest, WindowsPathIsTheWayBackFromAHostPath) {
  MakeFolder("C:\\Prog\\Tools");
  WriteBytes("C:\\Prog\\Tools\\mendra", "x");
  EXPECT_EQ(Platform::WindowsPath(Platform::HostPath("C:\\Prog\\Tools\\mendra")),
            "C:\\Prog\\Tools\\mendra");
  EXPECT_EQ(Platform::WindowsPath("/usr/bin/env"), "Z:\\usr\\bin\\env");
}

TEST_F(PlatformTest, FakeClockGivesDateTimeAndTimer) {
  const auto now = Platform::Now();
  EXPECT_EQ(now.year, 2003);
  EXPECT_EQ(now.month, 7);
  EXPECT_EQ(now.day, 5);
  EXPECT_EQ(now.hour, 14);
  EXPECT_EQ(now.minute, 3);
  EXPECT_EQ(now.second, 27);
  // 14 * 3600 + 3 * 60 + 27 = 50607 seconds since midnight, plus the fraction. The fraction is
  // 17/32, which a float holds exactly at this size, so comparing for equality is sound.
  EXPECT_EQ(Platform::Timer(), 50607.53125f);
  // Moves on to midnight and 1.25 seconds beyond: the date goes up by one day and the timer starts
  // again from zero.
  Platform::Testing::AdvanceFakeClock(86400 - 50607.53125 + 1.25);
  EXPECT_EQ(Platform::Now().day, 6);
  EXPECT_EQ(Platform::Timer(), 1.25f);
}

// The epoch and the wait clock move with the fake time of day, and so does a pause.
TEST_F(PlatformTest, FakeClockRulesTheEpochTheWaitClockAndThePauses) {
  const int64_t epoch = Platform::SecondsSinceEpoch();
  const double wait = Platform::MonotonicSeconds();
  Platform::Testing::AdvanceFakeClock(90);
  EXPECT_EQ(Platform::SecondsSinceEpoch(), epoch + 90);
  EXPECT_EQ(Platform::MonotonicSeconds(), wait + 90);
  Platform::Yield(250);
  EXPECT_EQ(Platform::Timer(), 50607.53125f + 90.25f);
  EXPECT_EQ(Platform::SecondsSinceEpoch(), epoch + 90);
}

TEST_F(PlatformTest, RandomNumbersRepeatForASeedAndStayBelowOne) {
  Platform::Randomize(50607.53125);
  const double a = Platform::Random();
  // Seeding again with the same number restarts the sequence, so its first value must equal the
  // one drawn before.
  Platform::Randomize(50607.53125);
  EXPECT_EQ(Platform::Random(), a);
  for (int i = 0; i < 1000; ++i) {
    const double r = Platform::Random();
    EXPECT_GE(r, 0.0);
    EXPECT_LT(r, 1.0);
  }
}

}  // namespace
