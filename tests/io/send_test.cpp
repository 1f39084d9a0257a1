/*
 * Follows messages from the send calls into the input file, and checks the caller's source
 * variable, the returned success and the console log along the way. The fixture's databank names
 * the input file and the local ID; the reply test also receives from a second file, since a reply
 * is addressed to whoever sent the last message received.
 */
#include <gtest/gtest.h>

#include "hosts/testing.h"
#include "zav/data.h"
#include "zav/io.h"
#include "io/messaging_fixture.h"

namespace {

using SendTest = MessagingTest;

TEST_F(SendTest, MessagesGoIntoTheInputFileWithTheirSourceAndCommandLine) {
  const struct {
    const char* source;
    const char* target;
    const char* text;
    const char* sentSource;  // the caller's variable afterwards
    const char* line;
  } cases[] = {
      {"", "", "hello", "10.0.0.9", "DO hello"},
      {"   ", "0.0.0.0", "hello", "10.0.0.9", "DO hello"},
      {"0.0.0.0", "10.0.0.2", "hello", "10.0.0.9", "SENDTO [10.0.0.2] hello"},
      {"10.0.0.5", " 0.0.0.0", "x", "10.0.0.5", "SENDTO [ 0.0.0.0] x"},
      {" 10.0.0.5", "", "x", " 10.0.0.5", "DO x"},
      {"10.0.0.5", "", "", "10.0.0.5", "DO "},
      {"10.0.0.5", "", "two\r\nlines", "10.0.0.5", "DO two\r\nlines"},
  };
  for (const auto& c : cases) {
    std::string source = c.source;
    EXPECT_TRUE(IO::SendIOMessage(source, c.target, c.text)) << c.line;
    EXPECT_EQ(source, c.sentSource) << c.line;
    EXPECT_EQ(ReadBytes(input), Message(c.sentSource, c.line));
    WriteBytes(input, "");
  }
}

TEST_F(SendTest, MessagesAreAppendedBehindWaitingOnes) {
  std::string source = "10.0.0.5";
  IO::SendIOMessage(source, "", "first");
  IO::SendIOMessage(source, "", "second");
  EXPECT_EQ(ReadBytes(input), Message("10.0.0.5", "DO first") + Message("10.0.0.5", "DO second"));
}

TEST_F(SendTest, LogsTheMarkedMessageTheResolvedPathAndItsParts) {
  IO::ResetConsoleLog(false);
  std::string source;
  IO::SendIOMessage(source, "10.0.0.2", "hi");
  EXPECT_EQ(ConsoleLog(),
            LogLine("Sent [SET SOURCE = 10.0.0.9\r\nSENDTO [10.0.0.2] hi] to [" + input + "]") +
                LogLine(" SourceComputer = 10.0.0.9") + LogLine(" ToComputer = 10.0.0.2") +
                LogLine(" Text = hi"));
}

TEST_F(SendTest, WithoutAnInputFileNothingIsWrittenButTheLogTextsAre) {
  // Rewrites the databank without its "ZAVC PO Input" entry, so the path resolves to nothing and
  // the log shows "to []".
  WriteBytes("C:\\FileLoc", "Temporary path = C:\\Temp\r\nSTATUS = C:\\STATUS\r\n");
  IO::ResetConsoleLog(false);
  std::string source = "10.0.0.5";
  EXPECT_FALSE(IO::SendIOMessage(source, "", "lost"));
  EXPECT_FALSE(HostExists(input));
  EXPECT_EQ(ConsoleLog(), LogLine("Sent [SET SOURCE = 10.0.0.5\r\nDO lost] to []") +
                              LogLine(" SourceComputer = 10.0.0.5") + LogLine(" ToComputer = ") +
                              LogLine(" Text = lost"));
}

// A message that could not be written is reported, not taken for sent.
TEST_F(SendTest, AMessageThatCannotBeWrittenIsReported) {
  // The fault stays in force until it is cleared, which must happen before the two sends that are
  // expected to succeed.
  Platform::Testing::InjectFileFault(Platform::Testing::FileFault::Open, "\\PO.POF");
  EXPECT_FALSE(IO::SendIOMessage("10.0.0.5", "", "refused"));
  Platform::Testing::ClearFileFaults();
  EXPECT_TRUE(IO::SendIOReply("answer"));
  EXPECT_TRUE(IO::SendControlCommand("Wrenview", "", IO::kCommandEchoReply, ""));
}

// ResetConsoleLog is not called here, unlike in the tests that expect a log.
TEST_F(SendTest, WithLoggingOffNoConsoleLogIsWritten) {
  std::string source;
  IO::SendIOMessage(source, "", "quiet");
  EXPECT_FALSE(HostExists("C:\\Prog\\Console_use.log"));
}

TEST_F(SendTest, ReplyGoesFromTheLocalIdToTheLastSender) {
  const std::string queue = "C:\\Queue\\App.interface.POF";
  Data::SetValue("C:\\FileLoc", "App interface", queue);

  IO::SendIOReply("nobody yet");  // nothing received: a local message
  WriteBytes(queue, Message("10.0.0.7", "DO question") + Entry("unmarked"));
  ASSERT_EQ(IO::ReceiveIOMessage("App", 0), "DO question");
  IO::SendIOReply("answer");
  ASSERT_EQ(IO::ReceiveIOMessage("App", 0), "unmarked\r\n");
  IO::SendIOReply("after unmarked");

  // The replies collect in the input file, apart from the queue being received, so all three can
  // be checked together in the order they were sent.
  EXPECT_EQ(ReadBytes(input), Message("10.0.0.9", "DO nobody yet") +
                                  Message("10.0.0.9", "SENDTO [10.0.0.7] answer") +
                                  Message("10.0.0.9", "DO after unmarked"));
}

}  // namespace
