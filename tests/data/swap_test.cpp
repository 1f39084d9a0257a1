#include <algorithm>
#include <chrono>
#include <filesystem>

#include "common/platform.h"
#include "hosts/testing.h"
#include "zav/data.h"
#include "support/fixture.h"
#include "support/log_texts.h"

namespace {

const std::string kSwap = "C:\\Tmp\\MEB.Root.FileLoc.TMP";

// The store started with its temporary folder C:\Tmp, named by the root databank.
class SwapTest : public ZavTest {
 protected:
  void SetUp() override {
    ZavTest::SetUp();
    MakeFolder("C:\\Tmp");
    WriteBytes("C:\\FileLoc", "Temporary path=C:\\Tmp\r\n");
    Data::InitDatabankAccess();
  }

  static long Count(const std::vector<std::string>& texts, const std::string& text) {
    return static_cast<long>(std::count(texts.begin(), texts.end(), text));
  }
};

struct SwapCase {
  const char* name;
  const char* existing;  // a databank file to create first, or nullptr
  const char* swap;
};

TEST_F(SwapTest, SwapPathNamesParentFolderAndStoredFile) {
  MakeFolder("C:\\Shared");
  const SwapCase cases[] = {
      {"C:\\FileLoc", nullptr, "C:\\Tmp\\MEB.Root.FileLoc.TMP"},
      {"C:\\Shared\\STATUS", "C:\\Shared\\STATUS", "C:\\Tmp\\MEB.Shared.STATUS.TMP"},
      // The file's name as stored, not as asked for.
      {"C:\\Shared\\status", "C:\\Shared\\STATUS", "C:\\Tmp\\MEB.Shared.STATUS.TMP"},
      {"C:\\Shared\\Missing", nullptr, "C:\\Tmp\\MEB.Shared..TMP"},
      // Only the exact root name is "Root"; a name without "\" has no parent folder.
      {"c:\\FileLoc", nullptr, "C:\\Tmp\\MEB.c:.FileLoc.TMP"},
      {"NoSuchBank", nullptr, "C:\\Tmp\\MEB.Root..TMP"},
  };
  for (const auto& c : cases) {
    if (c.existing) WriteBytes(c.existing, "A=1\r\n");
    EXPECT_EQ(Data::AllocateSwap(c.name), c.swap) << c.name;
  }
}

TEST_F(SwapTest, MissingRootDatabankLeavesFileNameEmpty) {
  Platform::DeleteWithoutLock("C:\\FileLoc");
  EXPECT_EQ(Data::AllocateSwap("C:\\FileLoc"), "C:\\Tmp\\MEB.Root..TMP");
}

TEST_F(SwapTest, FreeSwapReturnsAtOnceWithOnlyTheAllocatedText) {
  Data::ResetDatabankLog(false);
  EXPECT_EQ(Data::AllocateSwap("C:\\FileLoc"), kSwap);
  EXPECT_EQ(LogTexts("Database_IO.log"),
            std::vector<std::string>{"Database [C:\\FileLoc] ==>> allocated swap [" + kSwap + "]"});
}

TEST_F(SwapTest, StaleSwapIsRemovedAfterSevenSecondsEvenWithLoggingOff) {
  WriteBytes(kSwap, "left by a writer that died\r\n");
  Platform::Testing::UseFakeClock({2003, 7, 5, 14, 3, 27}, 0.53125, 0.25);
  EXPECT_EQ(Data::AllocateSwap("C:\\FileLoc"), kSwap);
  EXPECT_FALSE(HostExists(kSwap));
  EXPECT_EQ(LogTexts("Database_IO.log"),
            std::vector<std::string>{"!!! Swap conflict [" + kSwap + "] TIMEOUT. File removed."});
}

TEST_F(SwapTest, WaitWritesAWaitingTextEachSecondThenTimesOut) {
  WriteBytes(kSwap, "stale\r\n");
  Data::ResetDatabankLog(false);
  Platform::Testing::UseFakeClock({2003, 7, 5, 14, 3, 27}, 0.53125, 0.25);
  Data::AllocateSwap("C:\\FileLoc");
  const auto texts = LogTexts("Database_IO.log");
  ASSERT_GE(texts.size(), 3u);
  const std::string waiting = "!!! Swap conflict [" + kSwap + "] Waiting...";
  // One waiting text for every second of the wait, the first at once: seven or eight in all.
  EXPECT_GE(Count(texts, waiting), 7);
  EXPECT_LE(Count(texts, waiting), 8);
  EXPECT_EQ(texts[0], waiting);
  EXPECT_EQ(texts[texts.size() - 2], "!!! Swap conflict [" + kSwap + "] TIMEOUT. File removed.");
  EXPECT_EQ(texts.back(), "Database [C:\\FileLoc] ==>> allocated swap [" + kSwap + "]");
}

TEST_F(SwapTest, WaitAcrossMidnightStillTimesOut) {
  WriteBytes(kSwap, "stale\r\n");
  Platform::Testing::UseFakeClock({2003, 7, 5, 23, 59, 57}, 0.5, 0.25);
  EXPECT_EQ(Data::AllocateSwap("C:\\FileLoc"), kSwap);
  EXPECT_FALSE(HostExists(kSwap));
}

// Several programs judge one stale lock at once: another removes it first and a new one stands
// in its place when this program comes to remove it. The wait goes on with the new lock
// instead of giving up on the old one.
TEST_F(SwapTest, AStaleLockRemovedByAnotherWaiterFirstIsNoReasonToGiveUp) {
  WriteBytes(kSwap, "left by a writer that died\r\n");
  Platform::Testing::UseFakeClock({2003, 7, 5, 14, 3, 27}, 0.53125, 0.25);
  Platform::Testing::BeforeNextMove("FileLoc.TMP", [] {
    WriteBytes("C:\\Tmp\\taken", "left by another writer that died\r\n");
    std::filesystem::rename(Platform::HostPath("C:\\Tmp\\taken"), Platform::HostPath(kSwap));
  });
  EXPECT_EQ(Data::AllocateSwap("C:\\FileLoc"), kSwap);
  EXPECT_FALSE(HostExists(kSwap));
}

// A real second process holds the swap file for two seconds: the wait ends when it lets go,
// on the real clock, without removing anything.
TEST_F(SwapTest, WaitEndsWhenAnotherProcessReleasesTheSwap) {
  Platform::Testing::SetExecutablePath("");
  const std::string holder = Platform::ProgramFolder() + "\\zav_swap_holder.exe";
  Platform::Testing::SetExecutablePath("C:\\Prog\\wrenview.exe");
  Platform::Testing::UseRealClock();
  Data::ResetDatabankLog(false);

  ASSERT_TRUE(Platform::StartProgram("\"" + holder + "\" " + kSwap + " 2000", 6));
  const auto started = std::chrono::steady_clock::now();
  while (!Platform::Stat(kSwap).exists &&
         std::chrono::steady_clock::now() - started < std::chrono::seconds(10)) {
    Platform::Yield(5);
  }
  ASSERT_TRUE(Platform::Stat(kSwap).exists) << "the holder did not start";

  const auto waitFrom = std::chrono::steady_clock::now();
  EXPECT_EQ(Data::AllocateSwap("C:\\FileLoc"), kSwap);
  const double waited =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - waitFrom).count();
  EXPECT_GT(waited, 1.0);
  EXPECT_LT(waited, 7.0);

  const auto texts = LogTexts("Database_IO.log");
  const long waits = Count(texts, "!!! Swap conflict [" + kSwap + "] Waiting...");
  EXPECT_GE(waits, 2);
  EXPECT_LE(waits, 3);
  EXPECT_EQ(texts.back(), "Database [C:\\FileLoc] ==>> allocated swap [" + kSwap + "]");
  EXPECT_EQ(Count(texts, "!!! Swap conflict [" + kSwap + "] TIMEOUT. File removed."), 0);
}

}  // namespace
