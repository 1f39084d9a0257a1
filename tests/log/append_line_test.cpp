// AppendLine places its file through the interface files' name mapping.

#include "file/interface_fixture.h"
#include "zav/log.h"

namespace {

class AppendLineTest : public InterfaceTest {};

TEST_F(AppendLineTest, PathIsResolvedBeforeTheLineIsAppended) {
  struct Case {
    std::string name, file;
  } cases[] = {
      {"notes.txt", "C:\\Prog\\notes.txt"},
      {"C:\\Box\\notes.txt", "C:\\Box\\notes.txt"},
      {"\\other.txt", "C:\\Prog\\\\other.txt"},
  };
  for (const auto& c : cases) {
    Log::AppendLine(c.name, "one");
    // The second call must add to the file, not replace it.
    Log::AppendLine(c.name, "two");
    EXPECT_EQ(ReadBytes(c.file), "one\r\ntwo\r\n") << c.name;
  }
}

TEST_F(AppendLineTest, UsageLogsLandInTheProgramFolder) {
  Log::WriteUsageLog("STATUS", "x");
  EXPECT_EQ(ReadBytes("C:\\Prog\\STATUS.log"), "07-05-2003 14:03:27.53125| x\r\n");
}

}  // namespace
