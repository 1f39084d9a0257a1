#include <gtest/gtest.h>

#include "common/platform.h"
#include "hosts/testing.h"
#include "zav/data.h"
#include "zav/io.h"
#include "io/messaging_fixture.h"

namespace {

class ReceiveTest : public MessagingTest {
 protected:
  void SetUp() override {
    MessagingTest::SetUp();
    Data::SetValue("C:\\FileLoc", "App interface", queue);
  }
  std::string Receive() { return IO::ReceiveIOMessage("App", 0); }

  const std::string queue = "C:\\Queue\\App.interface.POF";
};

TEST_F(ReceiveTest, FirstUseRecordsTheDefaultLocationAndTakesNothing) {
  const struct {
    const char* name;
    int32_t type;
    const char* key;
    const char* location;
  } cases[] = {
      {"Wrenview", 0, "Wrenview interface", "C:\\Prog\\Wrenview.interface.POF"},
      {"Wrenview", 1, "Wrenview outbox", "C:\\Prog\\Wrenview.outbox.POF"},
      {"Wrenview", 2, "Wrenview ", "C:\\Prog\\Wrenview..POF"},
      {" Spaced ", -1, " Spaced  ", "C:\\Prog\\Spaced..POF"},
  };
  for (const auto& c : cases) {
    WriteBytes(c.location, Message("10.0.0.7", "DO waiting"));
    EXPECT_EQ(IO::ReceiveIOMessage(c.name, c.type), "") << c.key;
    EXPECT_EQ(Data::Query("C:\\FileLoc", c.key), c.location) << c.key;
    EXPECT_EQ(ReadBytes(c.location), Message("10.0.0.7", "DO waiting")) << c.key;
    EXPECT_EQ(IO::ReceiveIOMessage(c.name, c.type), "DO waiting") << c.key;
  }
  // The key keeps the name as given, blanks and all.
  EXPECT_NE(ReadBytes("C:\\FileLoc").find(" Spaced  ="), std::string::npos);
}

TEST_F(ReceiveTest, EntriesComeOutInOrderWithTheirSenders) {
  WriteBytes(queue, Message("10.0.0.7", "DO first\r\nsecond line") + Entry("no source") +
                        Message("10.0.0.8", "DO last"));
  EXPECT_EQ(Receive(), "DO first\r\nsecond line");
  EXPECT_EQ(IO::LastSender(), "10.0.0.7");
  EXPECT_EQ(ReadBytes(queue), Entry("no source") + Message("10.0.0.8", "DO last"));

  EXPECT_EQ(Receive(), "no source\r\n");
  EXPECT_EQ(IO::LastSender(), "0.0.0.0");
  EXPECT_EQ(Receive(), "DO last");
  EXPECT_EQ(IO::LastSender(), "10.0.0.8");
  EXPECT_EQ(ReadBytes(queue), "");

  // Nothing left: nothing taken, and the last sender stays.
  EXPECT_EQ(Receive(), "");
  EXPECT_EQ(IO::LastSender(), "10.0.0.8");
}

TEST_F(ReceiveTest, AMarkerInsideTheTextLeavesItWholeFromTheLocalComputer) {
  WriteBytes(queue, Entry("DO run\r\nset source = later"));
  EXPECT_EQ(Receive(), "DO run\r\nset source = later\r\n");
  EXPECT_EQ(IO::LastSender(), localId);
}

TEST_F(ReceiveTest, WhatOneProgramSendsAnotherReceives) {
  Data::SetValue("C:\\FileLoc", "ZAVC PO Input", queue);
  std::string source = "10.0.0.5";
  IO::SendIOMessage(source, "10.0.0.6", "Shell: Send ID\r\nand more");
  EXPECT_EQ(Receive(), "SENDTO [10.0.0.6] Shell: Send ID\r\nand more");
  EXPECT_EQ(IO::LastSender(), "10.0.0.5");
}

TEST_F(ReceiveTest, AMissingOrEmptyFileGivesNothingAndLogsNothing) {
  IO::ResetConsoleLog(false);
  EXPECT_EQ(Receive(), "");
  WriteBytes(queue, "");
  EXPECT_EQ(Receive(), "");
  EXPECT_EQ(IO::LastSender(), "");
  EXPECT_FALSE(HostExists("C:\\Prog\\Console_use.log"));
}

TEST_F(ReceiveTest, LogsTheTextTheSenderTheNameAndTheType) {
  Data::SetValue("C:\\FileLoc", "App ", queue);
  WriteBytes(queue, Message("10.0.0.7", "DO hi") + Entry("plain"));
  IO::ResetConsoleLog(false);
  Receive();
  IO::ReceiveIOMessage("App", -3);
  EXPECT_EQ(ConsoleLog(), LogLine("Recieved [DO hi]") + LogLine(" Source = 10.0.0.7") +
                              LogLine(" AppName = App") + LogLine(" AppType = 0") +
                              LogLine("Recieved [plain\r\n]") + LogLine(" Source = 0.0.0.0") +
                              LogLine(" AppName = App") + LogLine(" AppType = -3"));
}

TEST_F(ReceiveTest, ARelativeLocationIsLookedForWhereItIsRead) {
  Data::SetValue("C:\\FileLoc", "App interface", "App.interface.POF");
  WriteBytes("C:\\Prog\\App.interface.POF", Message("10.0.0.7", "DO found"));
  EXPECT_EQ(Receive(), "DO found");
}

// The entry cannot leave the file while another program holds it without sharing: it must not
// be handed out, or every call would hand out the same message again.
TEST_F(ReceiveTest, AnEntryThatCannotBeRemovedIsNotHandedOut) {
  WriteBytes(queue, Message("10.0.0.7", "DO once"));
  IO::ResetConsoleLog(false);
  Platform::Testing::InjectFileFault(Platform::Testing::FileFault::Open, "App.interface.POF");
  EXPECT_EQ(Receive(), "");
  EXPECT_EQ(Receive(), "");
  EXPECT_EQ(IO::LastSender(), "");
  EXPECT_EQ(ReadBytes(queue), Message("10.0.0.7", "DO once"));
  EXPECT_FALSE(HostExists("C:\\Prog\\Console_use.log"));

  Platform::Testing::ClearFileFaults();
  EXPECT_EQ(Receive(), "DO once");
  EXPECT_EQ(Receive(), "");
  EXPECT_EQ(IO::LastSender(), "10.0.0.7");
}

// A second receiver takes the top entry between this receiver's look at the file and its
// removal: this receiver hands out the entry that its own removal took, so no message comes
// out twice and none is lost.
TEST_F(ReceiveTest, TwoReceiversNeverHandOutOneEntryTwice) {
  WriteBytes(queue, Message("10.0.0.7", "DO one") + Message("10.0.0.8", "DO two") +
                        Message("10.0.0.9", "DO three"));
  // The other receiver comes while this one has the writers' turn: it takes nothing.
  std::string other = "not called";
  Platform::Testing::BeforeNextOpen("App.interface.POF", [&] { other = Receive(); });
  EXPECT_EQ(Receive(), "DO one");
  EXPECT_EQ(IO::LastSender(), "10.0.0.7");
  EXPECT_EQ(other, "");
  EXPECT_EQ(Receive(), "DO two");
  EXPECT_EQ(Receive(), "DO three");
  EXPECT_EQ(Receive(), "");
}

// Another program in the middle of appending holds the file open: moving the file away now
// could leave that program's entry in the swap copy, so the top entry waits for the next call.
TEST_F(ReceiveTest, NothingIsTakenWhileAWriterHoldsTheFileOpen) {
  WriteBytes(queue, Message("10.0.0.7", "DO wait"));
  {
    Platform::File writer(queue, Platform::File::Mode::Append);
    ASSERT_TRUE(writer.IsOpen());
    EXPECT_EQ(Receive(), "");
    EXPECT_EQ(ReadBytes(queue), Message("10.0.0.7", "DO wait"));
    writer.Write(Entry("behind"));
  }
  EXPECT_EQ(Receive(), "DO wait");
  EXPECT_EQ(Receive(), "behind\r\n");
}

// Two headers in a row, as another program may leave them: the empty entry is taken out so
// that the messages behind it still arrive.
TEST_F(ReceiveTest, AnEntryWithoutTextIsRemovedInsteadOfBlockingTheQueue) {
  WriteBytes(queue, Header() + Message("10.0.0.7", "DO behind"));
  EXPECT_EQ(Receive(), "");
  EXPECT_EQ(IO::LastSender(), "0.0.0.0");
  EXPECT_EQ(Receive(), "DO behind");
  EXPECT_EQ(IO::LastSender(), "10.0.0.7");
  EXPECT_EQ(ReadBytes(queue), "");
}

}  // namespace
