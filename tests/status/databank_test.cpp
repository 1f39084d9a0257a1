// Finding the STATUS databank, the size check and the bounded repair wait.

#include <gtest/gtest.h>

#include "common/platform.h"
#include "zav/data.h"
#include "zav/status.h"
#include "support/status_fixture.h"

namespace {

const std::string kTitle = "ZAV STATUS subsystem";
const std::string kText =
    "The STATUS databank size has been determined to be too big (over 30k), which would "
    "otherwise cause this application to stop responding. \r\n\r\nThis application will now "
    "wait until the error is repaired and then resume loading.\r\n\r\nPress OK to begin.";

struct Message {
  int shown = 0;
  std::string title, text;
};

Message& CaptureMessages() {
  static Message message;
  Platform::SetMessageBoxHook([](const std::string& title, const std::string& text) {
    ++message.shown;
    message.title = title;
    message.text = text;
  });
  return message;
}

}  // namespace

TEST_F(StatusTest, FirstOperationLocatesTheDatabankTheRootDatabankNames) {
  STATUS::ResetStatusLog(false);
  EXPECT_EQ(STATUS::StatusDatabankPath(), "");
  EXPECT_FALSE(STATUS::IsInstalled("Wrenview"));
  EXPECT_EQ(STATUS::StatusDatabankPath(), kStatus);
  EXPECT_EQ(LogTexts(), (std::vector<std::string>{
                            "Located STATUS databank in [C:\\Zav\\STATUS]",
                            "Determined if [Mendra] is installed as [False]",
                            "",
                            "Determined if [Wrenview] is installed as [False]",
                        }));
}

TEST_F(StatusTest, WithoutKeyTheDatabankLiesInTheTemporaryFolderAndIsWrittenBack) {
  WriteBytes("C:\\FileLoc", "Other=1\r\n");
  Platform::SetEnv("TEMP", "C:\\Tmp");
  STATUS::OpenStatusDatabank();
  EXPECT_EQ(STATUS::StatusDatabankPath(), "C:\\Tmp\\STATUS");
  EXPECT_NE(ReadBytes("C:\\FileLoc").find("STATUS=C:\\Tmp\\STATUS\r\n"), std::string::npos);
}

TEST_F(StatusTest, LaterOperationsKeepTheLocatedPath) {
  STATUS::GetLocalID();
  WriteBytes("C:\\FileLoc", "STATUS=C:\\Elsewhere\\STATUS\r\n");
  STATUS::GetLocalID();
  EXPECT_EQ(STATUS::StatusDatabankPath(), kStatus);
}

struct SizeCase {
  const char* name;
  const char* mendraLine;
  size_t length;
  bool repairs;
  friend void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }
};

class SizeCheckTest : public StatusTest, public ::testing::WithParamInterface<SizeCase> {};

// The repair program here cannot start: the start-up wait gives up, and since the file is
// below the second limit and Mendra is not running, the repair wait ends at its first check.
TEST_P(SizeCheckTest, OnlyAnOversizedDatabankWithMendraInstalledIsRepaired) {
  const SizeCase& c = GetParam();
  LetTimeRun(2);
  Message& message = CaptureMessages();
  WriteStatus(Oversized(c.mendraLine, c.length));
  STATUS::ResetStatusLog(false);
  ::testing::internal::CaptureStderr();
  STATUS::OpenStatusDatabank();
  ::testing::internal::GetCapturedStderr();

  EXPECT_EQ(message.shown, c.repairs ? 1 : 0);
  EXPECT_EQ(Logged("Problem. Starting Mendra program."), c.repairs);
  EXPECT_EQ(Logged("Waiting..."), c.repairs);
  EXPECT_EQ(Logged("Mendra program finnished."), c.repairs);
  if (c.repairs) {
    EXPECT_EQ(message.title, kTitle);
    EXPECT_EQ(message.text, kText);
    EXPECT_TRUE(
        Logged("Running application [Mendra] (path is [C:\\Tools\\mendra.exe]) in state [6]"));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, SizeCheckTest,
    ::testing::Values(SizeCase{"Exactly30720", "Mendra path=C:\\Tools\\mendra.exe\r\n", 30720,
                               false},
                      SizeCase{"Over30720", "Mendra path=C:\\Tools\\mendra.exe\r\n", 30721, true},
                      SizeCase{"MendraMissing", "", 100000, false},
                      SizeCase{"MendraPathOfBlanks", "Mendra path =    \r\n", 100000, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StatusTest, SizeIsLoggedOnlyWhenMendraIsInstalled) {
  WriteStatus(Oversized("Mendra path=C:\\Tools\\mendra.exe\r\n", 30000));
  STATUS::ResetStatusLog(false);
  STATUS::OpenStatusDatabank();
  EXPECT_EQ(LogTexts(), (std::vector<std::string>{
                            "Located STATUS databank in [C:\\Zav\\STATUS]",
                            "Determined if [Mendra] is installed as [True]",
                            "Databank size [30000]",
                            "",
                        }));
}

// Mendra keeps reporting itself running and the file stays big: the program still comes up,
// a little over the bound later, even when the wait runs across midnight. Logging stays off:
// every log line reads the clock, which would move the fake time on.
TEST_F(StatusTest, RepairWaitGivesUpAfterItsBound) {
  LetTimeRun(2, {2003, 7, 5, 23, 59, 30});
  CaptureMessages();
  WriteStatus(Oversized("Mendra path=C:\\Tools\\mendra.exe\r\nMendra running=Yes\r\n", 60000));
  ::testing::internal::CaptureStderr();
  const float before = Platform::Timer();
  STATUS::OpenStatusDatabank();
  const float after = Platform::Timer();
  const std::string stderrText = ::testing::internal::GetCapturedStderr();

  const double waited = SecondsBetween(before, after);
  EXPECT_GE(waited, 60);
  EXPECT_LT(waited, 66);
  EXPECT_NE(stderrText.find("not repaired within 60 seconds"), std::string::npos);
}

// A rebuild leaves a moment without any file; that is not a finished repair.
TEST_F(StatusTest, RepairWaitDoesNotTakeAMissingFileForARepairedOne) {
  LetTimeRun(2);
  WriteStatus(Oversized("Mendra path=C:\\Tools\\mendra.exe\r\n", 40000));
  Platform::SetMessageBoxHook(
      [](const std::string&, const std::string&) { Platform::DeleteWithoutLock(kStatus); });
  ::testing::internal::CaptureStderr();
  STATUS::OpenStatusDatabank();
  const std::string stderrText = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(stderrText.find("not repaired within 60 seconds"), std::string::npos);
}
