// The platform layer's files where the hosts' own rules show: what counts as an existing file,
// the modification time and its text, appending and positioned byte access.

#include <chrono>
#include <filesystem>
#include <string>

#include "common/platform.h"
#include "hosts/testing.h"
#include "support/fixture.h"

namespace fs = std::filesystem;

using PlatformFilesTest = ZavTest;

TEST_F(PlatformFilesTest, FoldersMissingFilesAndPatternsCountAsMissing) {
  MakeFolder("C:\\Shared\\Inner");
  WriteBytes("C:\\Shared\\Status.dat", "abc");
  for (const char* path :
       {"C:\\Shared", "C:\\Shared\\Inner", "C:\\Shared\\None.dat", "C:\\Nowhere\\Status.dat",
        "C:\\Shared\\*", "C:\\Shared\\Stat?s.dat", "C:\\Shared\\*.dat", ""}) {
    EXPECT_FALSE(Platform::Stat(path).exists) << path;
    EXPECT_EQ(Platform::StoredName(path), "") << path;
    EXPECT_FALSE(Platform::DeleteWithoutLock(path)) << path;
    EXPECT_FALSE(Platform::RenameWithoutLock(path, "C:\\Moved.dat")) << path;
    EXPECT_FALSE(Platform::File(path, Platform::File::Mode::Read).IsOpen()) << path;
  }
  EXPECT_FALSE(HostExists("C:\\Moved.dat"));
  EXPECT_EQ(ReadBytes("C:\\Shared\\Status.dat"), "abc");
}

// A NUL byte ends a name for the host's calls: "C:\\Data\\Bank<NUL>.bak" would be the file
// "C:\\Data\\Bank". Such a name names no file: it is missing, and nothing can be written to it.
TEST_F(PlatformFilesTest, NameWithANulByteNamesNoFile) {
  MakeFolder("C:\\Data");
  WriteBytes("C:\\Data\\Bank", "A=1\r\n");
  const std::string nul = std::string("C:\\Data\\Bank") + '\0' + ".bak";
  EXPECT_FALSE(Platform::Stat(nul).exists);
  EXPECT_FALSE(Platform::PathTaken(nul));
  EXPECT_EQ(Platform::StoredName(nul), "");
  EXPECT_EQ(Platform::HostPath(nul), "");
  EXPECT_FALSE(Platform::File(nul, Platform::File::Mode::Read).IsOpen());
  EXPECT_FALSE(Platform::AppendToFile(nul, "B=2\r\n"));
  EXPECT_FALSE(Platform::File(nul, Platform::File::Mode::CreateNew).IsOpen());
  EXPECT_FALSE(Platform::RenameWithoutLock("C:\\Data\\Bank", nul));
  EXPECT_FALSE(Platform::DeleteWithoutLock(nul));
  EXPECT_EQ(ReadBytes("C:\\Data\\Bank"), "A=1\r\n");
}

TEST_F(PlatformFilesTest, HiddenAndSystemFilesCountAsMissing) {
  WriteBytes("C:\\Probe.dat", "abc");
  if (!Platform::Testing::MarkHidden("C:\\Probe.dat")) {
    GTEST_SKIP() << "the host has no hidden or system attribute (POSIX)";
  }
  for (const bool system : {false, true}) {
    const std::string path = system ? "C:\\System.dat" : "C:\\Hidden.dat";
    WriteBytes(path, "abc");
    ASSERT_TRUE(Platform::Stat(path).exists);
    ASSERT_TRUE(Platform::Testing::MarkHidden(path, system));
    EXPECT_FALSE(Platform::Stat(path).exists) << path;
    EXPECT_EQ(Platform::StoredName(path), "") << path;
    EXPECT_FALSE(Platform::DeleteWithoutLock(path)) << path;
    EXPECT_FALSE(Platform::RenameWithoutLock(path, "C:\\Moved.dat")) << path;
    EXPECT_FALSE(Platform::File(path, Platform::File::Mode::Read).IsOpen()) << path;
    EXPECT_TRUE(HostExists(path)) << path;
  }
}

TEST_F(PlatformFilesTest, ModificationTimeIsTheFilesToTheSecond) {
  using namespace std::chrono;
  WriteBytes("C:\\Stamped.dat", "x");
  const sys_seconds moment = sys_days{year{2003} / 7 / 5} + hours{12} + minutes{3} + seconds{27};
  fs::last_write_time(Platform::HostPath("C:\\Stamped.dat"),
                      file_clock::from_sys(moment + milliseconds{700}));
  EXPECT_EQ(Platform::Stat("C:\\Stamped.dat").modified, moment.time_since_epoch().count());
}

TEST_F(PlatformFilesTest, GeneralDateTimeIsTheHostsForm) {
  const int64_t moment = 1057406607;  // 2003-07-05 12:03:27 UTC
  const std::string text = Platform::GeneralDateTime(moment);
  EXPECT_EQ(Platform::GeneralDateTime(moment), text);
  EXPECT_NE(Platform::GeneralDateTime(moment + 1), text);
  EXPECT_NE(text.find("2003"), std::string::npos) << text;
  EXPECT_NE(text.find(":27"), std::string::npos) << text;
#ifndef _WIN32
  // yyyy-mm-dd hh:mm:ss in local time: the zone may move the day, never the seconds.
  ASSERT_EQ(text.size(), 19u) << text;
  EXPECT_EQ(text.substr(0, 9), "2003-07-0");
  EXPECT_EQ(text[10], ' ');
  EXPECT_EQ(text.substr(16), ":27");
#endif
}

TEST_F(PlatformFilesTest, AppendCreatesTheFileAndEveryWriteLandsAtTheEnd) {
  Platform::File first("C:\\Log.txt", Platform::File::Mode::Append);
  Platform::File second("c:\\LOG.TXT", Platform::File::Mode::Append);
  ASSERT_TRUE(first.IsOpen());
  ASSERT_TRUE(second.IsOpen());
  EXPECT_TRUE(first.Write("one "));
  EXPECT_TRUE(second.Write("two "));
  EXPECT_TRUE(first.Write("three"));
  first.Close();
  second.Close();
  EXPECT_EQ(ReadBytes("C:\\Log.txt"), "one two three");
  EXPECT_EQ(Platform::StoredName("C:\\log.txt"), "Log.txt");
  EXPECT_FALSE(Platform::AppendToFile("C:\\Nowhere\\Log.txt", "x"));
}

TEST_F(PlatformFilesTest, BytesAtAPositionLeaveSequentialReadingAlone) {
  WriteBytes("C:\\Bytes.dat", "0123456789");
  Platform::File file("C:\\Bytes.dat", Platform::File::Mode::ReadWrite);
  ASSERT_TRUE(file.IsOpen());
  char buffer[3];
  ASSERT_EQ(file.Read(buffer, 3), 3);
  EXPECT_TRUE(file.WriteBytesAt(8, "X"));
  char byte = 0;
  EXPECT_EQ(file.ReadBytesAt(0, &byte, 1), 1);
  EXPECT_EQ(byte, '0');
  EXPECT_EQ(file.ReadBytesAt(10, &byte, 1), 0);
  ASSERT_EQ(file.Read(buffer, 3), 3);
  EXPECT_EQ(std::string(buffer, 3), "345");
  file.Close();
  EXPECT_EQ(ReadBytes("C:\\Bytes.dat"), "01234567X9");
  EXPECT_FALSE(Platform::File("C:\\None.dat", Platform::File::Mode::ReadWrite).IsOpen());
}

// A follower reads a growing log again and again from where it stopped: what lies before the
// offset is not read at all, so a long log costs no more than a short one.
TEST_F(PlatformFilesTest, ReadFileFromReadsNothingBeforeTheOffset) {
  WriteBytes("C:\\Log.txt", std::string(1 << 20, 'x') + "tail");
  Platform::Testing::StopAtFileOperation(0, Platform::Testing::StopKind::FailAll);
  EXPECT_EQ(Platform::ReadFileFrom("C:\\Log.txt", 1 << 20), "tail");
  EXPECT_LE(Platform::Testing::FileOperationCount(), 3);  // the open, the read, the end
}

// The handle that read a file appends after what another program appended meanwhile, and its
// positioned writes still land where they are aimed.
TEST_F(PlatformFilesTest, WriteAtEndFollowsOtherAppendsAndLeavesPositionsAlone) {
  WriteBytes("C:\\Bank.db", "A=1\r\n");
  Platform::File file("C:\\Bank.db", Platform::File::Mode::ReadWrite);
  ASSERT_TRUE(file.IsOpen());
  char buffer[8];
  ASSERT_EQ(file.Read(buffer, sizeof buffer), 5);
  ASSERT_TRUE(Platform::AppendToFile("C:\\Bank.db", "B=2\r\n"));
  EXPECT_TRUE(file.WriteAtEnd("C=3\r\n"));
  EXPECT_TRUE(file.WriteBytesAt(2, "9"));
  EXPECT_EQ(file.Read(buffer, sizeof buffer), 0);  // reading goes on at the end
  file.Close();
  EXPECT_EQ(ReadBytes("C:\\Bank.db"), "A=9\r\nB=2\r\nC=3\r\n");
  EXPECT_FALSE(Platform::File("C:\\Bank.db", Platform::File::Mode::Read).WriteAtEnd("x"));
}
