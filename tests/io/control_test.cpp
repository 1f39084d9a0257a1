/*
 * Checks how a command number and its parameter become a message in the input file, and what the
 * console log then holds. Each check compares the whole file, so even one extra byte fails it.
 */
#include <gtest/gtest.h>

#include "zav/io.h"
#include "io/messaging_fixture.h"

namespace {

using ControlTest = MessagingTest;

// Numbers outside 1 to 9 still send an entry, with nothing after "DO ". Commands 2, 3 and 4 ignore
// the parameter, and 8 puts in the program's name instead.
TEST_F(ControlTest, CommandsBecomeShellTextsSentAsLocalMessages) {
  const struct {
    int32_t command;
    const char* line;
  } cases[] = {
      {1, "DO Shell: IP,10.0.0.2"},
      {2, "DO Shell: Please synchronize"},
      {3, "DO Shell: Send ID"},
      {4, "DO Shell: Send ID List"},
      {5, "DO Shell: ID,10.0.0.2"},
      {6, "DO Shell: Remove,10.0.0.2"},
      {7, "DO Shell: Status,10.0.0.2"},
      {8, "DO Shell: Return, Wrenview: Echo reply"},
      {9, "DO Shell: ZAV Plug,10.0.0.2"},
      {0, "DO "},
      {10, "DO "},
      {-1, "DO "},
  };
  for (const auto& c : cases) {
    std::string source = "10.0.0.5";
    IO::SendControlCommand("Wrenview", source, c.command, "10.0.0.2");
    EXPECT_EQ(ReadBytes(input), Message("10.0.0.5", c.line)) << c.command;
    // Sends append, so without this the next case would find two entries.
    WriteBytes(input, "");
  }
}

TEST_F(ControlTest, AMissingSourceGoesOutAsTheLocalIdAndIsLogged) {
  IO::ResetConsoleLog(false);
  std::string source;
  IO::SendControlCommand("Wrenview", source, -1, "p");
  EXPECT_EQ(source, localId);
  EXPECT_EQ(ReadBytes(input), Message(localId, "DO "));
  // The send logs its lines before the conversion does.
  const std::string sent = LogLine("Sent [SET SOURCE = 10.0.0.9\r\nDO ] to [" + input + "]") +
                           LogLine(" SourceComputer = 10.0.0.9") +
                           LogLine(" ToComputer = 0.0.0.0") + LogLine(" Text = ");
  EXPECT_EQ(ConsoleLog(), sent + LogLine("Converted control command; output = []") +
                              LogLine("AppName = Wrenview") + LogLine("SourceComputer = 10.0.0.9") +
                              LogLine("Command = -1") + LogLine("Parameter = p"));
}

}  // namespace
