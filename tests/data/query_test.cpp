#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "hosts/testing.h"
#include "zav/data.h"
#include "support/fixture.h"

namespace {

class QueryTest : public ZavTest {
 protected:
  const std::string bank = "C:\\Bank";
  std::string Log() { return ReadBytes("C:\\Prog\\Database_IO.log"); }
  // Gives the file the same modification time as before a rewrite, to the second.
  void SetModified(const std::string& path, std::filesystem::file_time_type t) {
    std::filesystem::last_write_time(Platform::HostPath(path), t);
  }
  std::filesystem::file_time_type Modified(const std::string& path) {
    return std::filesystem::last_write_time(Platform::HostPath(path));
  }
};

TEST_F(QueryTest, KeysMatchTrimmedWithoutCaseAndTheFirstLineWins) {
  WriteBytes(bank,
             "no entry here\r\n"
             "Pulse=300\r\n"
             "  INTERNAL FLAG = EXISTS!  \r\n"
             "x = y = z\r\n"
             "=abc\r\n"
             "Dup=first\r\n"
             "dup=second\r\n");
  const struct {
    const char* key;
    const char* value;
  } cases[] = {
      {"PULSE", "300"}, {" pulse", "300"},   {"Pulse", "300"},     {"INTERNAL FLAG", "EXISTS!"},
      {"x", "y = z"},   {"dup", "first"},    {" ", "abc"},         {"missing", ""},
      {"no entry here", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Data::Query(bank, c.key), c.value) << c.key;
}

TEST_F(QueryTest, EmptyNameOrKeyGivesNothingAndLogsNothing) {
  WriteBytes(bank, "A=1\r\n");
  Data::ResetDatabankLog(false);
  EXPECT_EQ(Data::Query("", "A"), "");
  EXPECT_EQ(Data::Query(bank, ""), "");
  EXPECT_FALSE(HostExists("C:\\Prog\\Database_IO.log"));
}

TEST_F(QueryTest, LogTextsOfReadMissingAndCachedAnswers) {
  WriteBytes(bank, "K=V\r\n");
  Data::Query(bank, "K");  // starts the module before logging is on
  Data::ResetDatabankLog(false);
  Data::Query("C:\\Missing", " K ");
  Data::Query(bank, "Q");
  Data::Query(bank, "Q");
  Data::Query(bank, "K");
  const std::string head = "07-05-2003 14:03:27.53125| ";
  EXPECT_EQ(Log(), head + "Database C:\\Missing serial  Query [K] ==>> DATABANK NOT FOUND!!\r\n" +
                       head + "Database C:\\Bank serial 1 Query [Q] ==>> []\r\n" + head +
                       "Database C:\\Bank Query [Q] ==>> DeCached from read cache []\r\n" + head +
                       "Database C:\\Bank Query [K] ==>> DeCached from read cache [V]\r\n");
}

// A rebuild on another computer holds its lock while the databank's name is missing for a
// moment (sshfs renames over an open file in two steps): the answer waits for the lock to go
// and reads the databank put in place, whether the name was missing at the look or only at the
// open.
TEST_F(QueryTest, ADatabankMissingWhileARebuildPutsItInPlaceIsReadAfterwards) {
  const std::string aside = "C:\\Bank.old";
  const std::string otherComputersLock = "ZAV lock posix elsewhere - 1 1\r\n";
  const auto host = [](const std::string& path) { return std::filesystem::path(Platform::HostPath(path)); };
  MakeFolder("C:\\Tmp");
  WriteBytes("C:\\FileLoc", "Temporary path=C:\\Tmp\r\n");
  Data::InitDatabankAccess();
  struct Case {
    bool atTheOpen;
    std::string lockText;  // what the answer reads of the lock
    int endsAtRead;        // the read of the lock before which the rebuild ends
  };
  // The last: the lock was gone by the time it was read, the databank back in place.
  for (const Case& c : {Case{false, otherComputersLock, 2}, Case{true, otherComputersLock, 2},
                        Case{true, "", 1}}) {
    const bool atTheOpen = c.atTheOpen;
    WriteBytes(bank, "K=V" + std::to_string(atTheOpen) + "\r\n");
    Data::ClearCaches();
    const std::string swap = Data::AllocateSwap(bank);
    const auto takeAway = [&] {
      std::filesystem::rename(host(bank), host(aside));
      WriteBytes(swap, c.lockText);
    };
    const std::string swapName = swap.substr(swap.rfind('\\') + 1);
    const auto end = [&] {
      std::filesystem::rename(host(aside), host(bank));
      std::filesystem::remove(host(swap));
    };
    const auto putInPlace = [&] {
      Platform::Testing::BeforeNextOpen(swapName, [&] {
        if (c.endsAtRead == 1) return end();
        Platform::Testing::BeforeNextOpen(swapName, end);
      });
    };
    if (atTheOpen) {
      Platform::Testing::BeforeNextOpen("Bank", [&] {
        takeAway();
        putInPlace();
      });
    } else {
      takeAway();
      putInPlace();
    }
    EXPECT_EQ(Data::Query(bank, "K"), "V" + std::to_string(atTheOpen)) << atTheOpen;
    EXPECT_FALSE(HostExists(swap)) << atTheOpen;
  }
}

// A rewrite of the same length that keeps the stamp can only come in the moment of the file's
// last change; an answer read in that moment is held against the file. The stamp is set ahead
// of the clock, so that every read here falls in that moment however slowly the test runs.
TEST_F(QueryTest, AChangeIsSeenEvenWhenItKeepsLengthAndStamp) {
  WriteBytes(bank, "K=old\r\n");
  const auto stamp = std::filesystem::file_time_type::clock::now() + std::chrono::hours(1);
  SetModified(bank, stamp);
  EXPECT_EQ(Data::Query(bank, "K"), "old");
  WriteBytes(bank, "K=new\r\n");
  SetModified(bank, stamp);
  EXPECT_EQ(Data::Query(bank, "K"), "new");
  WriteBytes(bank, "K=newer\r\n");
  SetModified(bank, stamp);
  EXPECT_EQ(Data::Query(bank, "K"), "newer");
  WriteBytes(bank, "K=older\r\n");
  SetModified(bank, stamp + std::chrono::seconds(2));
  EXPECT_EQ(Data::Query(bank, "K"), "older");
}

TEST_F(QueryTest, ReadCacheKeepsThreeEntriesInSlotsOneTwoZero) {
  WriteBytes(bank, "A=1\r\nB=2\r\nC=3\r\nD=4\r\n");
  for (const char* key : {"A", "B", "C", "D"}) Data::Query(bank, key);
  Data::ResetDatabankLog(false);
  Data::Query(bank, "D");  // slot 1 now
  Data::Query(bank, "B");  // slot 2
  Data::Query(bank, "A");  // overwritten by D: read again
  const std::string log = Log();
  EXPECT_NE(log.find("Query [D] ==>> DeCached from read cache [4]"), std::string::npos);
  EXPECT_NE(log.find("Query [B] ==>> DeCached from read cache [2]"), std::string::npos);
  EXPECT_NE(log.find("serial 1 Query [A] ==>> [1]"), std::string::npos) << log;
}

TEST_F(QueryTest, TheCachesCompareKeysWithCase) {
  WriteBytes(bank, "Pulse=300\r\n");
  Data::Query(bank, "Pulse");
  Data::ResetDatabankLog(false);
  EXPECT_EQ(Data::Query(bank, "pulse"), "300");
  EXPECT_NE(Log().find("serial 1 Query [pulse] ==>> [300]"), std::string::npos);
}

TEST_F(QueryTest, AnEmptyFileGivesNothingLogsNothingAndCachesNothing) {
  WriteBytes(bank, "");
  Data::Query(bank, "K");
  Data::ResetDatabankLog(false);
  EXPECT_EQ(Data::Query(bank, "K"), "");
  EXPECT_FALSE(HostExists("C:\\Prog\\Database_IO.log"));
}

TEST_F(QueryTest, LineEndsOfEveryKindAndOddContentReadAlike) {
  const std::string longValue(1 << 20, 'v');
  const struct {
    const char* what;
    std::string bytes;
  } files[] = {
      {"LF only", "A=0\nK=lf\nB=1"},
      {"CR only", "A=0\rK=lf\rB=1"},
      {"no final line end", "A=0\r\nK=lf"},
      {"NUL bytes", std::string("\0\0bin=\0\r\nK=lf\r\n", 15)},
      {"1 MB line", "Long=" + longValue + "\r\nK=lf\r\n"},
  };
  int n = 0;
  for (const auto& f : files) {
    const std::string path = "C:\\Bank" + std::to_string(++n);  // a fresh cache entry each
    WriteBytes(path, f.bytes);
    EXPECT_EQ(Data::Query(path, "K"), "lf") << f.what;
    EXPECT_EQ(ReadBytes(path), f.bytes) << f.what;
  }
  EXPECT_EQ(Data::Query("C:\\Bank5", "Long").size(), longValue.size());
}

TEST_F(QueryTest, MissingFoldersFoldersAndOddNamesGiveNothing) {
  MakeFolder("C:\\Folder");
  WriteBytes("C:\\Bank", "K=v\r\n");
  EXPECT_EQ(Data::Query("C:\\No\\Such\\Folder\\Bank", "K"), "");
  EXPECT_EQ(Data::Query("C:\\Folder", "K"), "");
  EXPECT_EQ(Data::Query("Q:\\Bank", "K"), "");
  EXPECT_TRUE(HostExists("C:\\Folder"));
  EXPECT_FALSE(HostExists("C:\\No"));
  // Windows drops trailing blanks of a name: the same file answers.
  EXPECT_EQ(Data::Query("C:\\Bank  ", "K"), "v");
}

TEST(LineSplitTest, KeyOfLineAndValueOfLine) {
  EXPECT_EQ(Data::KeyOfLine("abc"), "");
  EXPECT_EQ(Data::ValueOfLine("abc"), "abc");
  EXPECT_EQ(Data::KeyOfLine("  a = b  "), "a");
  EXPECT_EQ(Data::ValueOfLine("  a = b  "), "b");
  EXPECT_EQ(Data::ValueOfLine("x = y = z"), "y = z");
  EXPECT_EQ(Data::KeyOfLine("=v"), "");
  EXPECT_EQ(Data::ValueOfLine("k="), "");
}

}  // namespace
