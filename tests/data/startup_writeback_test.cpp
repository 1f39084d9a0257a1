#include "zav/data.h"
#include "support/fixture.h"

namespace {

using StartupWriteBackTest = ZavTest;

struct StartCase {
  const char* what;
  const char* root;  // C:\FileLoc before the start, nullptr: none
  const char* zav;
  const char* temp;
  const char* folder;
  const char* rootAfter;
};

// The folder found elsewhere is written into the root databank so that the next start, and
// every other application, finds it there; a folder the root databank holds is left alone.
TEST_F(StartupWriteBackTest, FolderNotInTheRootDatabankIsWrittenBack) {
  const StartCase cases[] = {
      {"no root databank, TEMP", nullptr, "", "C:\\Temp", "C:\\Temp",
       "Temporary path=C:\\Temp\r\n"},
      {"no root databank, nothing set", nullptr, "", "", "C:\\Prog", "Temporary path=C:\\Prog\r\n"},
      {"root databank without the key, ZAV", "STATUS=C:\\S\r\n", "C:\\Z", "C:\\Temp", "C:\\Z",
       "STATUS=C:\\S\r\nTemporary path=C:\\Z\r\n"},
      {"root databank holds the folder", "Temporary path = D:\\Tmp\r\n", "C:\\Z", "", "D:\\Tmp",
       "Temporary path = D:\\Tmp\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Data::ClearCaches();
    Platform::DeleteWithoutLock("C:\\FileLoc");
    if (c.root) WriteBytes("C:\\FileLoc", c.root);
    Platform::SetEnv("ZAV", c.zav);
    Platform::SetEnv("TEMP", c.temp);
    Data::InitDatabankAccess();
    EXPECT_EQ(Data::DatabankTempFolder(), c.folder);
    EXPECT_EQ(ReadBytes("C:\\FileLoc"), c.rootAfter);
  }
}

}  // namespace
