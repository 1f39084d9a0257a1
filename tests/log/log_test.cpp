/*
 * Checks the text and file names of log lines, then the four switches that turn logging on. The
 * expected stamps rest on the fixture's clock, 14:03:27.53125 until a test sets another, and on
 * C:\Prog as the program folder, so whole files can be compared byte by byte. The two main reset
 * tests walk one table that ties a log's file name to its reset function and its switch, so a log
 * added there gets both the rotating and the deleting case.
 */
#include "zav/log.h"

#include <gtest/gtest.h>

#include "zav/data.h"
#include "zav/file.h"
#include "zav/io.h"
#include "zav/status.h"
#include "hosts/testing.h"
#include "support/fixture.h"

namespace {

class LogTest : public ZavTest {};

// The timer counts seconds since midnight: 14 * 3600 + 3 * 60 + 27 = 50607, with .53125 left over.
// A whole second gives no text, small values stay in plain notation, and 0.99999994 stops at seven
// digits without carrying to 1.
TEST(SecondFractionTest, UsesTheDigitsOfTheFloat) {
  const struct {
    float timer;
    const char* text;
  } cases[] = {
      {50607.53125f, ".53125"}, {50607.0f, ""},         {0.5f, ".5"},
      {0.25f, ".25"},           {0.1f, ".1"},           {0.001f, ".001"},
      {0.0001f, ".0001"},       {0.99999994f, ".9999999"},
  };
  for (const auto& c : cases) EXPECT_EQ(Log::SecondFraction(c.timer), c.text) << c.timer;
}

TEST_F(LogTest, DatabankLogLineHasDateTimeFractionAndText) {
  Log::LogDatabankIO("hello");
  // On a whole second the bar follows the seconds directly.
  Platform::Testing::UseFakeClock({2003, 7, 5, 14, 3, 28});
  Log::LogDatabankIO("two\r\nlines");
  Log::LogDatabankIO("");
  EXPECT_EQ(ReadBytes("C:\\Prog\\Database_IO.log"),
            "07-05-2003 14:03:27.53125| hello\r\n"
            "07-05-2003 14:03:28| two\r\nlines\r\n"
            "07-05-2003 14:03:28| \r\n");
}

TEST_F(LogTest, UsageLogNames) {
  Log::WriteUsageLog("STATUS", "a");
  Log::WriteUsageLog("", "b");
  MakeFolder("C:\\Logs");
  Log::WriteUsageLog("C:\\Logs\\full", "c");
  Log::WriteUsageLog("C:\\Logs\\full.txt", "d");
  EXPECT_EQ(ReadBytes("C:\\Prog\\STATUS.log"), "07-05-2003 14:03:27.53125| a\r\n");
  EXPECT_EQ(ReadBytes("C:\\Prog\\.log"), "07-05-2003 14:03:27.53125| b\r\n");
  EXPECT_EQ(ReadBytes("C:\\Logs\\full.log"), "07-05-2003 14:03:27.53125| c\r\n");
  EXPECT_EQ(ReadBytes("C:\\Logs\\full.txt"), "07-05-2003 14:03:27.53125| d\r\n");
}

// The search for a dot covers the whole path, so the one in My.Prog counts and STATUS stays as it
// is.
TEST_F(LogTest, AProgramFolderWithADotGetsNoLogExtension) {
  MakeFolder("C:\\My.Prog");
  Platform::Testing::SetExecutablePath("C:\\My.Prog\\wrenview.exe");
  Log::WriteUsageLog("STATUS", "x");
  EXPECT_TRUE(HostExists("C:\\My.Prog\\STATUS"));
  EXPECT_FALSE(HostExists("C:\\My.Prog\\STATUS.log"));
}

// The four resets behave alike; each is checked against its own files and switch.
struct ResetCase {
  const char* log;
  // True moves the log to its .x copy, false deletes it; either way logging is on afterwards.
  void (*reset)(bool);
  bool (*isOn)();
};

const ResetCase kResets[] = {
    {"Database_IO.log", Data::ResetDatabankLog, Data::DatabankLogging},
    {"VOK_use.log", File::ResetInterfaceLog, File::InterfaceLogging},
    {"Console_use.log", IO::ResetConsoleLog, IO::ConsoleLogging},
    {"STATUS.log", STATUS::ResetStatusLog, STATUS::StatusLogging},
};

TEST_F(LogTest, ResetKeepingTheOldLogRotatesIt) {
  for (const auto& c : kResets) {
    const std::string log = std::string("C:\\Prog\\") + c.log;
    EXPECT_FALSE(c.isOn()) << c.log;
    // An older copy is in place, so the rename has to replace it.
    WriteBytes(log + ".x", "older");
    WriteBytes(log, "first");
    c.reset(true);
    EXPECT_TRUE(c.isOn());
    EXPECT_FALSE(HostExists(log));
    EXPECT_EQ(ReadBytes(log + ".x"), "first");
    WriteBytes(log, "second");
    c.reset(true);
    EXPECT_EQ(ReadBytes(log + ".x"), "second");
    // No log present: the old copy goes and nothing takes its place.
    c.reset(true);
    EXPECT_FALSE(HostExists(log + ".x")) << c.log;
  }
}

TEST_F(LogTest, ResetWithoutKeepingDeletesOnlyTheLog) {
  for (const auto& c : kResets) {
    const std::string log = std::string("C:\\Prog\\") + c.log;
    WriteBytes(log, "log");
    WriteBytes(log + ".x", "old");
    c.reset(false);
    EXPECT_TRUE(c.isOn());
    EXPECT_FALSE(HostExists(log));
    EXPECT_EQ(ReadBytes(log + ".x"), "old") << c.log;
  }
}

TEST_F(LogTest, ResetTurnsTheSwitchOnEvenWhenTheRenameFails) {
  MakeFolder("C:\\Prog\\Database_IO.log.x");  // a folder: the old copy cannot be replaced
  WriteBytes("C:\\Prog\\Database_IO.log", "log");
  Data::ResetDatabankLog(true);
  EXPECT_TRUE(Data::DatabankLogging());
  // The log that could not be moved keeps its content.
  EXPECT_EQ(ReadBytes("C:\\Prog\\Database_IO.log"), "log");
}

}  // namespace
