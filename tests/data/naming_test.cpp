/*
 * Checks how a databank name becomes a full path and where the temporary folder comes from. The
 * first name that is not answered by the memo of the last resolved name starts the module, which
 * sets the run path from the executable's folder and picks the temporary folder.
 * Data::InitDatabankAccess does the same on request, so the tests set the environment and files
 * before either call.
 */
#include <gtest/gtest.h>

#include "hosts/testing.h"
#include "zav/data.h"
#include "support/fixture.h"

namespace {

class NamingTest : public ZavTest {};

TEST_F(NamingTest, NamesResolveAfterStartUp) {
  // Set before the first resolution, because the temporary folder is chosen at start-up.
  Platform::SetEnv("ZAV", "C:\\Tmp");
  // A name with a drive stays as it is and others go below the run path. A leading backslash is
  // kept, hence the double one in "C:\Prog\\STATUS", and so is a trailing space. "\C:x" goes to
  // the temporary folder instead.
  const struct {
    const char* name;
    const char* path;
  } cases[] = {
      {"C:\\FileLoc", "C:\\FileLoc"},
      {"D:\\Data\\Bank", "D:\\Data\\Bank"},
      {"STATUS", "C:\\Prog\\STATUS"},
      {"\\STATUS", "C:\\Prog\\\\STATUS"},
      {"\\C:x", "C:\\Tmp\\C:x"},
      {"Sub\\Bank ", "C:\\Prog\\Sub\\Bank "},
  };
  for (const auto& c : cases) EXPECT_EQ(Data::ResolveDatabankPath(c.name), c.path) << c.name;
}

TEST_F(NamingTest, EmptyNameHitsTheStartingMemoUntilAnotherNameIsResolved) {
  EXPECT_EQ(Data::ResolveDatabankPath(""), "");
  EXPECT_EQ(Data::DatabankTempFolder(), "");  // the memo hit started nothing
  Data::ResolveDatabankPath("STATUS");
  // With the memo now holding STATUS, the empty name is joined to the run path like any other.
  EXPECT_EQ(Data::ResolveDatabankPath(""), "C:\\Prog\\");
}

TEST_F(NamingTest, ASecondStartUpMovesTheRunPath) {
  EXPECT_EQ(Data::ResolveDatabankPath("STATUS"), "C:\\Prog\\STATUS");
  MakeFolder("C:\\Other");
  Platform::Testing::SetExecutablePath("C:\\Other\\wrenview.exe");
  Data::InitDatabankAccess();  // resolves C:\FileLoc itself, which replaces the memo
  EXPECT_EQ(Data::ResolveDatabankPath("STATUS"), "C:\\Other\\STATUS");
}

TEST_F(NamingTest, TemporaryFolderComesFromTheFirstSourceThatHasOne) {
  struct Case {
    const char* root;  // the root databank's text, or nullptr for no file
    const char* zav;
    const char* temp;
    const char* tmp;
    const char* folder;
  };
  // Each row takes away the source that won in the row before: the root databank's entry, ZAV,
  // TEMP, TMP, and at last the run path. In the second row the root databank exists but lacks the
  // entry.
  const Case cases[] = {
      {"Temporary path = D:\\Tmp\r\n", "C:\\Z", "C:\\T", "C:\\M", "D:\\Tmp"},
      {"Other=1\r\n", "C:\\Z", "C:\\T", "C:\\M", "C:\\Z"},
      {nullptr, "", "C:\\T", "C:\\M", "C:\\T"},
      {nullptr, "", "", "C:\\M", "C:\\M"},
      {nullptr, "", "", "", "C:\\Prog"},
  };
  for (const auto& c : cases) {
    if (c.root) {
      WriteBytes("C:\\FileLoc", c.root);
    } else {
      // Takes away the file left by an earlier row; when there is none, the failure is ignored.
      std::remove(Platform::HostPath("C:\\FileLoc").c_str());
    }
    Platform::SetEnv("ZAV", c.zav);
    Platform::SetEnv("TEMP", c.temp);
    Platform::SetEnv("TMP", c.tmp);
    // Started by hand for each row, since resolving a name starts the module only once.
    Data::InitDatabankAccess();
    EXPECT_EQ(Data::DatabankTempFolder(), c.folder);
  }
}

TEST_F(NamingTest, StartUpLogsItsFoldersWhenLoggingIsOn) {
  Data::ResetDatabankLog(false);
  WriteBytes("C:\\FileLoc", "Temporary path=C:\\Tmp\r\n");
  Data::ResolveDatabankPath("Bank");
  const std::string log = ReadBytes("C:\\Prog\\Database_IO.log");
  EXPECT_NE(log.find("| Innitialized databank access with tempdir [C:\\Tmp], runpath [C:\\Prog]"
                     "\r\n07-05-2003 14:03:27.53125|    \r\n"),
            std::string::npos)
      << log;
  // Only the first resolution starts the module.
  Data::ResolveDatabankPath("Other");
  EXPECT_EQ(ReadBytes("C:\\Prog\\Database_IO.log"), log);
  EXPECT_EQ(Data::ResolveDatabankPath("C:\\FileLoc"), "C:\\FileLoc");
}

}  // namespace
