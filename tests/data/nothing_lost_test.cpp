// What a databank keeps when other programs, dead programs and full disks are about: a swap
// file is never deleted while it may hold the only copy, a live lock is never broken, a value
// that ends in "=" is a value, a half-written entry is not removed, a cut append is no value,
// and a read-only databank is not rebuilt.

#include <filesystem>
#include <functional>
#include <string>

#include "common/platform.h"
#include "hosts/testing.h"
#include "zav/data.h"
#include "data/writing.h"
#include "data_writing.h"

namespace {

namespace fs = std::filesystem;
namespace PT = Platform::Testing;

class NothingLostTest : public DataWritingTest {
 protected:
  // A waiting clock: every timer read moves a quarter of a second, so a time-out comes at once.
  static void WaitQuickly() { PT::UseFakeClock({2003, 7, 5, 14, 3, 27}, 0.5, 0.25); }
};

// Programs of the older way renamed the databank to the swap path and copied it back; one
// that died left the only full copy there.
TEST_F(NothingLostTest, ADeadProgramsSwapCopyComesBack) {
  const struct {
    const char* what;
    const char* bank;
    const char* after;
  } cases[] = {
      {"copy back begun", "A=1\r\n", "B=2\r\nC=3\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes(kBank, c.bank);
    WriteBytes(kSwap, "A=1\r\nB=2\r\nC=3\r\n");
    WaitQuickly();
    Data::RemoveEntry(kBank, "A");
    EXPECT_EQ(ReadBytes(kBank), c.after);
    EXPECT_FALSE(HostExists(kSwap));
  }
}

// One that died right after renaming the databank away left it missing: the swap file is
// found by the databank's name as the writer gives it (in any case) and comes back whole
// before the write, by every write way, rather than a fresh file taking the databank's place.
TEST_F(NothingLostTest, AMissingDatabanksSwapCopyComesBackBeforeTheWrite) {
  const struct {
    const char* key;
    const char* value;
    const char* after;
  } cases[] = {
      {"D", "4", "A=1\r\nB=2\r\nC=3\r\nD=4\r\n"},        // the write that creates the file
      {"B", "twenty", "A=1\r\nC=3\r\nB=twenty\r\n"},   // a rebuild
      {"A", "", "B=2\r\nC=3\r\n"},                      // a removal
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    Platform::DeleteWithoutLock(kBank);
    WriteBytes(kSwap, "A=1\r\nB=2\r\nC=3\r\n");
    WaitQuickly();
    EXPECT_TRUE(Data::TrySetValue("C:\\Data\\BANK", c.key, c.value));
    EXPECT_EQ(ReadBytes(kBank), c.after);
    EXPECT_FALSE(HostExists(kSwap));
  }
  // The same for the rewrites of a whole databank.
  const Data::LineCopy withoutB = [](std::string_view line, std::string& out) {
    if (line != "B=2") (out += line) += "\r\n";
  };
  const struct {
    const char* what;
    std::function<void()> run;
    const char* after;
  } rewrites[] = {
      {"RemoveAllSerials", [] { Data::RemoveAllSerials("C:\\Data\\BANK", "S"); }, "A=1\r\nB=2\r\n"},
      {"RewriteDatabank", [&] { Data::RewriteDatabank("C:\\Data\\BANK", withoutB); },
       "A=1\r\nS1=x\r\n"},
  };
  for (const auto& r : rewrites) {
    SCOPED_TRACE(r.what);
    Platform::DeleteWithoutLock(kBank);
    WriteBytes(kSwap, "A=1\r\nB=2\r\nS1=x\r\n");
    WaitQuickly();
    r.run();
    EXPECT_EQ(ReadBytes(kBank), r.after);
    EXPECT_FALSE(HostExists(kSwap));
  }
}

// A program that holds its lock lives: the time-out gives up instead of deleting the lock.
TEST_F(NothingLostTest, ALiveLockIsNeverBroken) {
  WriteBytes(kBank, "A=1\r\n");
  Platform::File lock(kSwap, Platform::File::Mode::CreateExclusive);
  ASSERT_TRUE(lock.IsOpen());
  WaitQuickly();
  const double from = Platform::Timer();
  EXPECT_FALSE(Data::TrySetValue(kBank, "A", "longer"));
  // The search waits out one time-out and AllocateSwap another; taking the lock adds none.
  EXPECT_LT(Platform::Timer() - from, 2 * 7.0 + 3);
  EXPECT_TRUE(HostExists(kSwap));
  EXPECT_EQ(ReadBytes(kBank), "A=1\r\n");
  lock.Close();
  // Left empty by a program that died: gone at once, without the wait.
  PT::UseRealClock();
  EXPECT_TRUE(Data::TrySetValue(kBank, "A", "longer"));
  EXPECT_FALSE(HostExists(kSwap));
}

TEST_F(NothingLostTest, AValueEndingInEqualsSurvivesRebuilds) {
  WriteBytes(kBank, "Token=YWJj=\r\nB=2\r\n");
  Data::SetValue(kBank, "B", "twenty");
  EXPECT_EQ(ReadBytes(kBank), "Token=YWJj=\r\nB=twenty\r\n");
}

// A long write becomes visible a part at a time: "K=" at the end of the file may be the start
// of "K=value".
TEST_F(NothingLostTest, QueryRemovesAnEmptyEntryOnlyWhenItsLineIsEnded) {
  WriteBytes(kBank, "A=1\r\nK=");
  EXPECT_EQ(Data::Query(kBank, "K"), "");
  EXPECT_EQ(ReadBytes(kBank), "A=1\r\nK=");
  Data::ClearCaches();
  WriteBytes(kBank, "A=1\r\nK=\r\n");
  EXPECT_EQ(Data::Query(kBank, "K"), "");
  EXPECT_EQ(ReadBytes(kBank), "A=1\r\n");
}

TEST_F(NothingLostTest, AnAppendCutShortByAFullDiskLeavesNoValue) {
  WriteBytes(kBank, "A=1\r\n");
  PT::InjectFileFault(PT::FileFault::Write, "\\Data\\Bank", 9);  // "Price=100" lands
  EXPECT_FALSE(Data::TrySetValue(kBank, "Price", "1000000"));
  PT::ClearFileFaults();
  Data::ClearCaches();
  EXPECT_EQ(Data::Query(kBank, "Price"), "");
  EXPECT_EQ(Data::Query(kBank, "A"), "1");
}

TEST_F(NothingLostTest, AReadOnlyDatabankIsNotRebuilt) {
  WriteBytes(kBank, "A=1\r\nB=2\r\n");
  const fs::path host = Platform::HostPath(kBank);
  fs::permissions(host, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  ASSERT_TRUE(Platform::Stat(kBank).readOnly);
  EXPECT_FALSE(Data::TrySetValue(kBank, "A", "longer"));
  Data::RemoveEntry(kBank, "B");
  fs::permissions(host, fs::perms::owner_write, fs::perm_options::add);
  EXPECT_EQ(ReadBytes(kBank), "A=1\r\nB=2\r\n");
}

// While the new file is being put in place, the databank's path holds the old one whole.
TEST_F(NothingLostTest, ReadersNeverFindTheDatabankMissingOrHalfWritten) {
  WriteBytes(kBank, "A=1\r\nB=2\r\nC=3\r\n");
  std::string seen;
  PT::BeforeNextMove("Bank.MEB.TMP", [&] { seen = ReadBytes(kBank); });
  Data::SetValue(kBank, "B", "twenty");
  EXPECT_EQ(seen, "A=1\r\nB=2\r\nC=3\r\n");
  EXPECT_EQ(ReadBytes(kBank), "A=1\r\nC=3\r\nB=twenty\r\n");
}

}  // namespace
