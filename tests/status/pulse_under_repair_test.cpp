// The window reads the pulse (and writes a default where it finds none) while the repair
// program rewrites the STATUS databank again and again: the pulse never changes.

#include <gtest/gtest.h>

#include "common/platform.h"
#include "hosts/testing.h"
#include "zav/data.h"
#include "zav/status.h"
#include "support/status_fixture.h"

TEST_F(StatusTest, ThePulseNeverChangesWhileMendraRewritesTheDatabank) {
  Platform::Testing::UseRealClock();
  const std::string mendra = Platform::WindowsPath(ZAV_MENDRA_PROGRAM);
  std::string bank = "Mendra path=" + mendra + "\r\nPulse=5\r\n";
  for (int n = 0; n < 300; ++n) bank += "Entry" + std::to_string(n) + "=value " + std::to_string(n) + "\r\n";
  WriteStatus(bank);
  const std::string run = "\"" + mendra + "\"";
  for (int pass = 0; pass < 15; ++pass) {
    const intptr_t program = Platform::Testing::StartWaitableProgram(run);
    ASSERT_NE(program, 0);
    for (int read = 0; read < 40; ++read) {
      Data::ClearCaches();
      ASSERT_EQ(STATUS::GetPulse(), 5) << "pass " << pass << ", read " << read;
    }
    EXPECT_EQ(Platform::Testing::WaitForProgram(program), 0);
  }
  Data::ClearCaches();
  EXPECT_EQ(Data::Query(kStatus, "Pulse"), "5");
  EXPECT_EQ(Data::Query(kStatus, "Entry299"), "value 299");
}
