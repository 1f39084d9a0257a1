// The repair with real processes: an oversized STATUS databank, the real repair program
// started through its registered path, and the wait until it has done its work.

#include <gtest/gtest.h>

#include "common/platform.h"
#include "hosts/testing.h"
#include "zav/text.h"
#include "zav/data.h"
#include "zav/status.h"
#include "support/status_fixture.h"

TEST_F(StatusTest, OversizedDatabankIsRepairedByTheRealMendra) {
  // Real waiting for a real program: the real clock.
  Platform::Testing::UseRealClock();
  const std::string mendra = Platform::WindowsPath(ZAV_MENDRA_PROGRAM);
  const std::string live = "Mendra path=" + mendra +
                           "\r\nPulse = 250           \r\nLocal ID=10.0.0.7\r\n\r\n"
                           "Other running=Yes\r\nOther info=\r\n";
  WriteStatus(Oversized(live, 60000));

  int shown = 0;
  std::string title;
  Platform::SetMessageBoxHook([&](const std::string& t, const std::string&) {
    ++shown;
    title = t;
  });
  STATUS::ResetStatusLog(false);
  ::testing::internal::CaptureStderr();
  STATUS::OpenStatusDatabank();
  const std::string stderrText = ::testing::internal::GetCapturedStderr();

  EXPECT_EQ(shown, 1);
  EXPECT_EQ(title, "ZAV STATUS subsystem");
  EXPECT_TRUE(Logged("Mendra program finnished.")) << stderrText;
  EXPECT_EQ(stderrText, "");

  // Small, with every live entry as before, and Mendra registered and gone again.
  EXPECT_LT(Status().size(), 1000u);
  EXPECT_EQ(Data::Query(kStatus, "Pulse"), "250");
  EXPECT_EQ(Data::Query(kStatus, "Local ID"), "10.0.0.7");
  EXPECT_EQ(Data::Query(kStatus, "Other running"), "Yes");
  EXPECT_EQ(Data::Query(kStatus, "Filler"), "an old value");
  EXPECT_EQ(Data::Query(kStatus, "Other info"), "");
  EXPECT_FALSE(STATUS::IsRunning("Mendra"));
  EXPECT_TRUE(Text::EndsWith(Text::Upper(STATUS::GetRunPath("Mendra")), "MENDRA.EXE"));
  EXPECT_NE(STATUS::GetRunDate("Mendra"), "");
  EXPECT_FALSE(HostExists("C:\\Zav\\MEB.Zav.STATUS.TMP"));
}
