// A message must not forge another: a text line that readers would take for the start of a new
// entry is refused by every writer of entries, whichever line end stands before it, while texts
// of several innocent lines still go through whole.

#include <gtest/gtest.h>

#include <string>

#include "io/messaging_fixture.h"
#include "zav/data.h"
#include "zav/file.h"
#include "zav/io.h"

namespace {

using ForgedMessagesTest = MessagingTest;

const std::string kForgedHeader = "--- Entry by VOK Default on 07-05-2003 14:03:27.5";

// Texts whose later line is shaped like an entry header, after each kind of line end.
const char* const kForging[] = {
    "hi\r\n--- Entry by VOK Default on 07-05-2003 14:03:27.5\r\nSET SOURCE = 6.6.6.6\r\nDO evil",
    "hi\r--- Entry by VOK Default on 07-05-2003 14:03:27.5\rSET SOURCE = 6.6.6.6\rDO evil",
    "hi\n--- Entry by VOK Default on 07-05-2003 14:03:27.5\nSET SOURCE = 6.6.6.6\nDO evil",
    "hi\n\r---\r\nSET SOURCE = 6.6.6.6",  // LF, then CR LF: an empty line between
    "hi\r\n---",                          // the bare separator, last
};

// Texts of several lines that readers keep in one entry, each with what a receiver gets.
const struct {
  const char* text;
  const char* received;
} kInnocent[] = {
    {"two\r\nlines", "DO two\r\nlines"},
    {"dashes -- inside\r\n -- after a blank\r\n--",
     "DO dashes -- inside\r\n -- after a blank\r\n--"},
    {"one\rtwo\nthree", "DO one\r\ntwo\r\nthree"},  // lone ends read back as CR LF
    {"--- on the command line itself", "DO --- on the command line itself"},
    {"SET SOURCE = 6.6.6.6 later on\r\nx", "DO SET SOURCE = 6.6.6.6 later on\r\nx"},
};

// The entries a receiver finds in the file, with their senders; the file ends empty.
std::vector<std::pair<std::string, std::string>> ReceiveAll(const std::string& input) {
  Data::SetValue("C:\\FileLoc", "Reader interface", input);
  std::vector<std::pair<std::string, std::string>> got;
  for (int i = 0; i < 10; ++i) {
    const std::string text = IO::ReceiveIOMessage("Reader", IO::kReceiveInterface);
    if (text.empty()) break;
    got.emplace_back(text, IO::LastSender());
  }
  return got;
}

TEST_F(ForgedMessagesTest, EveryWriterRefusesALineThatWouldStartAnotherEntry) {
  for (const char* text : kForging) {
    SCOPED_TRACE(testing::PrintToString(std::string(text)));
    EXPECT_NE(File::EntryTextProblem(text), "");
    EXPECT_NE(IO::MessageProblem("", "", text), "");
    EXPECT_FALSE(File::WriteInterfaceEntry(input, text));
    std::string source = "10.0.0.5";
    EXPECT_FALSE(IO::SendIOMessage(source, "", text));
    EXPECT_EQ(source, "10.0.0.5");
    EXPECT_FALSE(IO::SendIOMessage(source, "10.0.0.2", text));
    EXPECT_FALSE(IO::SendControlCommand("App", source, IO::kCommandIP, text));
    EXPECT_NE(IO::ControlCommandProblem("App", source, IO::kCommandIP, text), "");
    EXPECT_FALSE(IO::SendIOReply(text));
    EXPECT_FALSE(HostExists(input)) << "nothing written";
  }
  // A text whose very first line is one forges an entry of its own right after the header.
  EXPECT_FALSE(File::WriteInterfaceEntry(input, "---x\r\nSET SOURCE = 6.6.6.6"));
  EXPECT_NE(File::EntryTextProblem(kForgedHeader).find("line 1"), std::string::npos);
  EXPECT_FALSE(HostExists(input));
}

TEST_F(ForgedMessagesTest, AComputerNameWithALineBreakIsRefused) {
  const struct {
    const char* source;
    const char* target;
  } cases[] = {
      {"10.0.0.5\r\nDO evil", ""}, {"10.0.0.5\r", ""}, {"", "10.0.0.2\nDO evil"}, {"", "\r"}};
  for (const auto& c : cases) {
    std::string source = c.source;
    EXPECT_NE(IO::MessageProblem(source, c.target, "hi"), "") << c.source << c.target;
    EXPECT_FALSE(IO::SendIOMessage(source, c.target, "hi"));
  }
  EXPECT_FALSE(HostExists(input));
}

TEST_F(ForgedMessagesTest, InnocentTextsOfSeveralLinesArriveAsOneMessageFromTheRealSender) {
  for (const auto& c : kInnocent) {
    std::string source = "10.0.0.5";
    EXPECT_EQ(IO::MessageProblem(source, "", c.text), "") << c.text;
    EXPECT_TRUE(IO::SendIOMessage(source, "", c.text)) << c.text;
  }
  const auto got = ReceiveAll(input);
  ASSERT_EQ(got.size(), std::size(kInnocent));
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].first, kInnocent[i].received);
    EXPECT_EQ(got[i].second, "10.0.0.5");
  }
}

TEST_F(ForgedMessagesTest, AReceiverNeverSeesASecondEntryOrAForgedSource) {
  // What the refused writes would have planted stays out, and what goes in between stays whole.
  for (const char* text : kForging) {
    std::string source = "10.0.0.5";
    IO::SendIOMessage(source, "", text);
    File::WriteInterfaceEntry(input, text);
    IO::SendIOMessage(source, "", "fine");
  }
  const auto got = ReceiveAll(input);
  ASSERT_EQ(got.size(), std::size(kForging));
  for (const auto& [text, sender] : got) {
    EXPECT_EQ(text, "DO fine");
    EXPECT_EQ(sender, "10.0.0.5");
  }
}

}  // namespace
