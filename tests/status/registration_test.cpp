// Registration, information and the facts a registration records.

#include <gtest/gtest.h>

#include "common/platform.h"
#include "hosts/testing.h"
#include "zav/data.h"
#include "zav/status.h"
#include "support/status_fixture.h"

// The expected date, time and path are literal text, so this test depends on the fixture's clock
// standing at 14:03:27 on 5 July 2003 and on its executable path. The date is written month first,
// hence 07-05-2003.
TEST_F(StatusTest, RegistrationRecordsRunningDateTimeAndPath) {
  STATUS::ResetStatusLog(false);
  STATUS::RegisterApplication("Wrenview");
  EXPECT_EQ(Data::Query(kStatus, "Wrenview running"), "Yes");
  EXPECT_EQ(Data::Query(kStatus, "Wrenview last login date"), "07-05-2003");
  EXPECT_EQ(Data::Query(kStatus, "Wrenview last login time"), "14:03:27");
  EXPECT_EQ(Data::Query(kStatus, "Wrenview path"), "C:\\Prog\\wrenview.EXE");
  // The queries above would pass with extra or reordered entries. Comparing the whole file pins
  // the order of the four entries, the CRLF after each, and that a registration writes nothing
  // else.
  EXPECT_EQ(Status(),
            "Wrenview running=Yes\r\nWrenview last login date=07-05-2003\r\n"
            "Wrenview last login time=14:03:27\r\nWrenview path=C:\\Prog\\wrenview.EXE\r\n");
  EXPECT_TRUE(Logged("Registered application [Wrenview] at [C:\\Prog\\wrenview.EXE]"));
  EXPECT_EQ(STATUS::GetRunDate("Wrenview"), "07-05-2003");
  EXPECT_EQ(STATUS::GetRunTime("Wrenview"), "14:03:27");
}

// Only what follows the last dot is replaced, so my.tool.exe becomes my.tool.EXE. A name without
// an extension, such as mendra, gets .EXE appended.
TEST_F(StatusTest, RegisteredPathEndsInCapitalExeWhateverTheProgramsName) {
  const struct {
    const char* name;
    const char* executable;
    const char* registered;
  } cases[] = {
      {"A", "C:\\Prog\\Tool.Exe", "C:\\Prog\\Tool.EXE"},
      {"B", "C:\\Prog\\my.tool.exe", "C:\\Prog\\my.tool.EXE"},
      {"C", "C:\\Prog Files\\mendra", "C:\\Prog Files\\mendra.EXE"},
  };
  for (const auto& c : cases) {
    // The path is recorded at registration, so it has to be set first. Each case registers under
    // its own name, so an entry left by an earlier case cannot answer for it.
    Platform::Testing::SetExecutablePath(c.executable);
    STATUS::RegisterApplication(c.name);
    EXPECT_EQ(STATUS::GetRunPath(c.name), c.registered) << c.executable;
  }
}

TEST_F(StatusTest, UnregisteredApplicationStaysInstalledWithItsPath) {
  STATUS::RegisterApplication("Wrenview");
  // Dropping the registration's own log lines here lets the exact comparison below see the
  // unregistering alone.
  STATUS::ResetStatusLog(false);
  STATUS::UnregisterApplication("Wrenview");
  // Compared before the checks below, because IsInstalled logs a line of its own.
  EXPECT_EQ(LogTexts(), (std::vector<std::string>{"Unregistered application [Wrenview]"}));
  EXPECT_FALSE(STATUS::IsRunning("Wrenview"));
  EXPECT_TRUE(STATUS::IsInstalled("Wrenview"));
  EXPECT_EQ(STATUS::GetRunPath("Wrenview"), "C:\\Prog\\wrenview.EXE");
}

TEST_F(StatusTest, InformationIsStoredUnderNameAndInformationName) {
  STATUS::RegisterApplication("Wrenview");
  STATUS::ResetStatusLog(false);
  STATUS::RegisterInformation("Wrenview", "ID", "Wrenview v100");
  EXPECT_EQ(STATUS::RetrieveInformation("Wrenview", "ID"), "Wrenview v100");
  // The key is the application name, a blank and the information name: "Wrenview" and "ID" give
  // "Wrenview ID".
  EXPECT_EQ(Data::Query(kStatus, "Wrenview ID"), "Wrenview v100");
  EXPECT_EQ(LogTexts(),
            (std::vector<std::string>{
                "Registered additional information (ID) for [Wrenview]: [Wrenview v100]",
                "Retrieved additional information (ID) for [Wrenview]: [Wrenview v100]",
            }));

  // The information name "running" is the running value itself.
  STATUS::RegisterInformation("Wrenview", "running", "No");
  // The key built here is "Wrenview running", the entry that the registration set to Yes, so the
  // No written over it is what IsRunning finds.
  EXPECT_FALSE(STATUS::IsRunning("Wrenview"));

  // A blank value removes the entry.
  STATUS::RegisterInformation("Wrenview", "ID", "   ");
  // Looks at the raw file because an entry left with an empty value would also be retrieved as
  // empty text. Only the missing key shows that it was removed.
  EXPECT_EQ(Status().find("Wrenview ID"), std::string::npos);
  EXPECT_EQ(STATUS::RetrieveInformation("Wrenview", "ID"), "");
}

TEST_F(StatusTest, GettersLogWhatTheyFoundAndGiveEmptyTextForStrangers) {
  // The first operation locates the databank and logs that. Doing it before the reset keeps those
  // lines out of the list compared below.
  STATUS::OpenStatusDatabank();
  STATUS::ResetStatusLog(false);
  EXPECT_EQ(STATUS::GetRunDate("Nobody"), "");
  EXPECT_EQ(STATUS::GetRunTime("Nobody"), "");
  EXPECT_EQ(STATUS::GetRunPath("Nobody"), "");
  EXPECT_EQ(LogTexts(), (std::vector<std::string>{
                            "Application [Nobody]'s run date determined to be []",
                            "Application [Nobody]'s run time determined to be []",
                            "Application [Nobody]'s run path determined to be []",
                        }));
}

// A STATUS databank in a folder that does not exist cannot be written: the registration is
// tried again for a few seconds, paced, and then the program goes on.
TEST_F(StatusTest, RegistrationThatCannotBeWrittenGivesUpAndSaysSo) {
  LetTimeRun(1);
  // Has to be in place before the first STATUS operation, since a path once located is kept even
  // if FileLoc changes later.
  WriteBytes("C:\\FileLoc", "Temporary path=C:\\Zav\r\nSTATUS=C:\\Missing\\STATUS\r\n");
  STATUS::ResetStatusLog(false);
  ::testing::internal::CaptureStderr();
  const float before = Platform::Timer();
  STATUS::RegisterApplication("Wrenview");
  const float after = Platform::Timer();
  const std::string stderrText = ::testing::internal::GetCapturedStderr();

  // The lower bound shows that the registration kept trying instead of giving up at the first
  // failure, the upper one that it ends. The range is wide because log lines read the clock too,
  // and each reading moves the fake time on.
  EXPECT_GE(SecondsBetween(before, after), 5);
  EXPECT_LT(SecondsBetween(before, after), 30);
  EXPECT_TRUE(Logged("Registration was unsuccesfull []. Retrying..."));
  EXPECT_NE(stderrText.find("Could not register [Wrenview] in the STATUS databank "
                            "[C:\\Missing\\STATUS]"),
            std::string::npos);
  // Then the host's side of it: where the file would be, and why it cannot be written.
  EXPECT_NE(stderrText.find("\nC:\\Missing\\STATUS (" + Platform::HostPath("C:\\Missing\\STATUS") +
                            "): "),
            std::string::npos)
      << stderrText;
  // The failed tries must not create the missing folder and file as a side effect.
  EXPECT_FALSE(HostExists("C:\\Missing\\STATUS"));
}

// The outcome forms of the registry's writes: true while the STATUS databank takes them.
TEST_F(StatusTest, OutcomeFormsTellAWriteDone) {
  EXPECT_TRUE(STATUS::TryRegisterApplication("Wrenview"));
  EXPECT_TRUE(STATUS::TryRegisterInformation("Wrenview", "ID", "Wrenview v100"));
  // Comes last of the three writes so that the checks below can show what it leaves: the
  // information stays, and only the running state changes.
  EXPECT_TRUE(STATUS::TryUnregisterApplication("Wrenview"));
  EXPECT_EQ(STATUS::RetrieveInformation("Wrenview", "ID"), "Wrenview v100");
  EXPECT_FALSE(STATUS::IsRunning("Wrenview"));
}

// False when the STATUS databank cannot be written (a folder that does not exist), once the
// time given to the write ran out.
TEST_F(StatusTest, OutcomeFormsTellAWriteNotDone) {
  LetTimeRun(1);
  WriteBytes("C:\\FileLoc", "Temporary path=C:\\Zav\r\nSTATUS=C:\\Missing\\STATUS\r\n");
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(STATUS::TryRegisterApplication("Wrenview"));
  ::testing::internal::GetCapturedStderr();
  EXPECT_FALSE(STATUS::TryRegisterInformation("Wrenview", "ID", "Wrenview v101"));
  // Nothing was ever registered here, yet the answer is still false: the result tells whether the
  // write was done, not whether the application is already stopped.
  EXPECT_FALSE(STATUS::TryUnregisterApplication("Wrenview"));
  EXPECT_FALSE(HostExists("C:\\Missing\\STATUS"));
}
