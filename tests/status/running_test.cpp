// Whether an application is installed or running, starting it, and EnsureRunning's wait.

#include <gtest/gtest.h>

#include "common/platform.h"
#include "zav/status.h"
#include "support/status_fixture.h"

namespace {

// Located, with the STATUS log started afresh: the texts that follow are the operation's.
void LocateAndStartLog() {
  // Opening comes first so that whatever it logs is dropped by the reset below.
  STATUS::OpenStatusDatabank();
  // This call also switches logging on: NothingIsLoggedWhileLoggingIsOff never makes it and finds
  // no log file.
  STATUS::ResetStatusLog(false);
}

}  // namespace

// Key names match in any case, so "b" finds "B running". The value is compared without its
// surrounding blanks and in any case, and only a whole yes counts: " yes " passes, while "Y", an
// empty value and a missing key all read as not running. A path of nothing but blanks counts as
// not installed, the same as no path at all.
TEST_F(StatusTest, RunningAndInstalledValuesAreReadLeniently) {
  WriteStatus(
      "A running= yes \r\nB running=YES\r\nC running=No\r\nD running=Y\r\nE running=\r\n"
      "A path=C:\\A\\a.EXE\r\nB path =    \r\n");
  EXPECT_TRUE(STATUS::IsRunning("A"));
  EXPECT_TRUE(STATUS::IsRunning("b"));
  EXPECT_FALSE(STATUS::IsRunning("C"));
  EXPECT_FALSE(STATUS::IsRunning("D"));
  EXPECT_FALSE(STATUS::IsRunning("E"));
  EXPECT_FALSE(STATUS::IsRunning("Never"));
  EXPECT_TRUE(STATUS::IsInstalled("A"));
  EXPECT_FALSE(STATUS::IsInstalled("B"));
  EXPECT_FALSE(STATUS::IsInstalled("Never"));
}

// The fixture never creates C:\Nowhere, so no real program starts, yet the attempt is still
// logged. The entry shows kMinimizedNoFocus as its number, 6.
TEST_F(StatusTest, RunApplicationLogsItsStartAndWritesNothing) {
  WriteStatus("App path=C:\\Nowhere\\app.exe\r\n");
  LocateAndStartLog();
  // Taken after the databank is opened, so a difference can only come from RunApplication.
  const std::string before = Status();
  STATUS::RunApplication("App", STATUS::kMinimizedNoFocus);
  EXPECT_EQ(Status(), before);
  EXPECT_EQ(LogTexts(),
            (std::vector<std::string>{
                "Running application [App] (path is [C:\\Nowhere\\app.exe]) in state [6]",
            }));
}

// The exact list proves the negative: a start would add a "Running application" line between the
// running check and the last text.
TEST_F(StatusTest, EnsureRunningStartsNothingForARunningApplication) {
  WriteStatus("App path=C:\\Nowhere\\app.exe\r\nApp running=Yes\r\n");
  LocateAndStartLog();
  STATUS::EnsureRunning("App", STATUS::kMinimizedNoFocus);
  EXPECT_EQ(LogTexts(), (std::vector<std::string>{
                            "Supposed to make sure [App] is running...",
                            "Determined if [App] is installed as [True]",
                            "Determined if [App] is running as [True]",
                            " App now running!",
                        }));
}

// No STATUS entry gives App a path here. The installed check comes first and ends the call, so the
// list holds no running check.
TEST_F(StatusTest, EnsureRunningReturnsAtOnceForAnApplicationNotInstalled) {
  LocateAndStartLog();
  STATUS::EnsureRunning("App", STATUS::kMinimizedNoFocus);
  EXPECT_EQ(LogTexts(), (std::vector<std::string>{
                            "Supposed to make sure [App] is running...",
                            "Determined if [App] is installed as [False]",
                            " App not installed",
                        }));
}

// Logging stays off here: every log line reads the clock, which would move the fake time on.
TEST_F(StatusTest, EnsureRunningGivesUpOnAProgramThatNeverReports) {
  // Each clock read adds 2 seconds, so a wait of 30 seconds is over after about 15 reads, without
  // real waiting.
  LetTimeRun(2);
  WriteStatus("App path=C:\\Nowhere\\app.exe\r\nApp running=No\r\n");
  STATUS::OpenStatusDatabank();
  int events = 0;
  Platform::SetPendingEventsHook([&] { ++events; });
  ::testing::internal::CaptureStderr();
  // Reading the timer moves the fake clock too, which is one reason the upper bound below is 40
  // and not exactly 30.
  const float before = Platform::Timer();
  STATUS::EnsureRunning("App", STATUS::kMinimizedNoFocus);
  const float after = Platform::Timer();
  const std::string stderrText = ::testing::internal::GetCapturedStderr();

  const double waited = SecondsBetween(before, after);
  EXPECT_GE(waited, 30);
  EXPECT_LT(waited, 40);
  // Events must be processed throughout the wait, not just once. Five rounds in 30 seconds still
  // allows three clock reads of 2 seconds in each round.
  EXPECT_GE(events, 5);
  EXPECT_NE(stderrText.find("[App] did not report itself running within 30 seconds"),
            std::string::npos);
}

// The window keeps working while EnsureRunning waits; here its third round of events comes
// with the started program's registration. The running value flips in place, keeping the
// file's length, which only a fresh read of the key notices.
TEST_F(StatusTest, EnsureRunningProcessesEventsAndSeesTheApplicationStart) {
  LetTimeRun(2);
  // The blank after No makes the value three characters long, like the Yes that replaces it.
  WriteStatus("App path=C:\\Nowhere\\app.exe\r\nApp running=No \r\n");
  LocateAndStartLog();
  int events = 0;
  Platform::SetPendingEventsHook([&] {
    // The hook stands in for the started program, which cannot register itself because its path
    // does not exist.
    if (++events == 3) WriteStatus("App path=C:\\Nowhere\\app.exe\r\nApp running=Yes\r\n");
  });
  STATUS::EnsureRunning("App", STATUS::kMinimizedNoFocus);
  // The checks after rounds one and two still read False and the one after round three reads True,
  // so the wait ends without a fourth round.
  EXPECT_EQ(events, 3);
  EXPECT_EQ(LogTexts(),
            (std::vector<std::string>{
                "Supposed to make sure [App] is running...",
                "Determined if [App] is installed as [True]",
                "Determined if [App] is running as [False]",
                " App found not to be running",
                "Running application [App] (path is [C:\\Nowhere\\app.exe]) in state [6]",
                "Determined if [App] is running as [False]",
                " App not yet running, waiting...",
                "Determined if [App] is running as [False]",
                "Determined if [App] is running as [False]",
                "Determined if [App] is running as [True]",
                " App now running!",
            }));
}

// Running never reads Yes in this test. The only sign of the run is the last login date and time,
// which are absent at the start and appear in the second round of events. EnsureRunning must take
// them as proof and stop waiting, with no timeout message on stderr.
TEST_F(StatusTest, EnsureRunningSeesAQuickProgramThatHasAlreadyEnded) {
  LetTimeRun(2);
  WriteStatus("App path=C:\\Nowhere\\app.exe\r\nApp running=No\r\n");
  LocateAndStartLog();
  int events = 0;
  Platform::SetPendingEventsHook([&] {
    if (++events == 2) {
      WriteStatus(
          "App path=C:\\Nowhere\\app.exe\r\nApp running=No \r\nApp last login date=07-05-2003\r\n"
          "App last login time=14:03:40\r\n");
    }
  });
  ::testing::internal::CaptureStderr();
  STATUS::EnsureRunning("App", STATUS::kMinimizedNoFocus);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(events, 2);
  EXPECT_EQ(LogTexts().back(), " App has run and already ended");
}

// Calls the logging operations with no ResetStatusLog before them. App takes EnsureRunning's
// already running path and Other its not installed path, so neither starts a program or waits.
TEST_F(StatusTest, NothingIsLoggedWhileLoggingIsOff) {
  LetTimeRun(2);
  WriteStatus("App path=C:\\Nowhere\\app.exe\r\nApp running=Yes\r\n");
  STATUS::RegisterApplication("Wrenview");
  STATUS::RegisterInformation("Wrenview", "ID", "Wrenview v100");
  STATUS::EnsureRunning("App", STATUS::kMinimizedNoFocus);
  STATUS::EnsureRunning("Other", STATUS::kMinimizedNoFocus);
  STATUS::GetPulse();
  STATUS::GetLocalID();
  STATUS::UnregisterApplication("Wrenview");
  EXPECT_FALSE(STATUS::StatusLogging());
  EXPECT_FALSE(HostExists("C:\\Prog\\STATUS.log"));
}
