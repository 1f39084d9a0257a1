// AppendLine writes where it is told; the usage logs place their files in the program folder.

#include "file/interface_fixture.h"
#include "zav/log.h"

namespace {

class AppendLineTest : public InterfaceTest {};

TEST_F(AppendLineTest, LinesGoToThePathAsHanded) {
  Log::AppendLine("C:\\Box\\notes.txt", "one");
  Log::AppendLine("C:\\Box\\notes.txt", "two");
  EXPECT_EQ(ReadBytes("C:\\Box\\notes.txt"), "one\r\ntwo\r\n");
}

TEST_F(AppendLineTest, UsageLogsLandInTheProgramFolder) {
  Log::WriteUsageLog("STATUS", "x");
  Log::WriteUsageLog("C:\\Box\\tool.txt", "y");
  EXPECT_EQ(ReadBytes("C:\\Prog\\STATUS.log"), "07-05-2003 14:03:27.53125| x\r\n");
  EXPECT_EQ(ReadBytes("C:\\Box\\tool.txt"), "07-05-2003 14:03:27.53125| y\r\n");
}

}  // namespace
