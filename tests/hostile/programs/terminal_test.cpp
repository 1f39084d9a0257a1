// Values planted in shared files reach the terminal harmless: `zav` shows a text holding a
// control character quoted, with C escapes, so that no escape sequence, bell, tab or line end of
// the file's acts on the terminal or breaks a record. JSON stays as it was; `zav get` into a
// pipe hands scripts the value itself.

#include <gtest/gtest.h>

#include <string>

#ifndef _WIN32
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#endif

#include "zav/data.h"
#include "zav/zav_fixture.h"

namespace {

using HostileTerminalTest = ZavCliTest;

// Planted values (a databank line each) and how a list field shows them, in the files' code
// page (the terminal gets them in its own).
const struct {
  const char* key;
  const char* value;
  const char* shown;
} kPlanted[] = {
    {"Plain", "Caf\xE9 C:\\Path", "Caf\xE9 C:\\Path"},  // as it was: no quotes
    {"Colour", "\x1B[31mred\x1B[0m", "\"\\e[31mred\\e[0m\""},
    {"Title", "\x1B]0;owned\x07", "\"\\e]0;owned\\a\""},
    {"Bell", "ding\x07", "\"ding\\a\""},
    {"Tab", "a\tb", "\"a\\tb\""},
    {"Del", "x\x7F", "\"x\\177\""},
    {"Other", "\x01\x1F", "\"\\001\\037\""},
    {"C1",
     "\x9D"
     "0;t\x9C",
     "\"\\2350;t\x9C\""},                                     // 0x9D is a C1 control in Unicode
    {"Quote", "\"quoted\" \\e", "\"\\\"quoted\\\" \\\\e\""},  // would read as quoted
};

std::string Bank() {
  std::string bytes;
  for (const auto& p : kPlanted) bytes += std::string(p.key) + "=" + p.value + "\r\n";
  return bytes + "Key\twith tab=1\r\n";
}

// No byte that would act on a terminal: only "\n" ends lines (and "\r\n" where the host's text
// stream writes it), and only `separators` stand between fields.
void ExpectHarmless(std::string out, const std::string& what, const std::string& separators = "") {
#ifdef _WIN32
  out = Lines(out);
#endif
  for (const char c : out) {
    const auto b = static_cast<unsigned char>(c);
    const bool allowed = c == '\n' || separators.find(c) != std::string::npos;
    EXPECT_FALSE((b < 0x20 && !allowed) || b == 0x7F)
        << what << ": byte " << int(b) << " in " << out;
  }
}

TEST_F(HostileTerminalTest, ListQuotesEveryFieldHoldingAControlCharacter) {
  WriteBytes("C:\\Bank", Bank());
  std::string expected;
  int line = 0;
  for (const auto& p : kPlanted) {
    expected +=
        std::to_string(++line) + "\t" + p.key + "\t" + Platform::ForTerminal(p.shown) + "\n";
  }
  expected += std::to_string(++line) + "\t\"Key\\twith tab\"\t1\n";
  const Outcome list = ZavAsWritten({"list", "C:\\Bank"});
  EXPECT_EQ(list.status, 0) << list.err;
  EXPECT_EQ(Lines(list.out), expected);
  ExpectHarmless(list.out, "list", "\t");
}

TEST_F(HostileTerminalTest, JsonIsAsItWas) {
  WriteBytes("C:\\Bank", "Colour=\x1B[31mred\r\nDel=x\x7F\r\nC=Caf\xE9\t\"q\"\\\r\n");
  const Outcome json = Zav({"list", "--json", "C:\\Bank"});
  EXPECT_EQ(json.out,
            "[\n {\"line\": 1, \"key\": \"Colour\", \"value\": \"\\u001b[31mred\"},\n"
            " {\"line\": 2, \"key\": \"Del\", \"value\": \"x\x7F\"},\n"
            " {\"line\": 3, \"key\": \"C\", \"value\": \"Caf\xC3\xA9\\t\\\"q\\\"\\\\\"}\n]\n");
}

TEST_F(HostileTerminalTest, PeekQuotesEachLineOfTheEntryThatHoldsOne) {
  WriteBytes("C:\\Box.POF",
             "--- Entry by VOK Default on 07-05-2003 14:03:27.5\r\nSET SOURCE = 1.2.3.4\r\n"
             "DO \x1B[2J\x1B[Hcleared\r\ntab\there\x07\r\nplain line\r\nlone\rcr\x7F\r\n");
  const Outcome peek = ZavAsWritten({"peek", "C:\\Box.POF"});
  EXPECT_EQ(peek.status, 0) << peek.err;
  EXPECT_EQ(Lines(peek.out),
            "SET SOURCE = 1.2.3.4\n\"DO \\e[2J\\e[Hcleared\"\n\"tab\\there\\a\"\nplain line\n"
            "lone\n\"cr\\177\"\n");
  ExpectHarmless(peek.out, "peek");
}

TEST_F(HostileTerminalTest, GetGivesAPipeTheValueItselfAndATerminalItsQuotedForm) {
  WriteBytes("C:\\Bank", Bank());
  for (const auto& p : kPlanted) {
    const Outcome get = ZavAsWritten({"get", "C:\\Bank", p.key});
    EXPECT_EQ(get.status, 0) << get.err;
    EXPECT_EQ(Lines(get.out), Platform::ForTerminal(p.value) + "\n") << p.key;
  }
#ifndef _WIN32
  // Through a pseudo-terminal, as a person runs it.
  for (const auto& p : kPlanted) {
    struct termios raw {};
    cfmakeraw(&raw);  // no "\r" added before "\n"
    int terminal = -1;
    const pid_t child = forkpty(&terminal, nullptr, &raw, nullptr);
    ASSERT_GE(child, 0);
    if (child == 0) {
      execl(ZAV_PROGRAM, ZAV_PROGRAM, "get", "C:\\Bank", p.key, static_cast<char*>(nullptr));
      _exit(127);
    }
    std::string out;
    char buffer[256];
    for (ssize_t got; (got = read(terminal, buffer, sizeof buffer)) > 0;) out.append(buffer, got);
    close(terminal);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_EQ(WEXITSTATUS(status), 0) << p.key;
    EXPECT_EQ(out, Platform::ForTerminal(p.shown) + "\n") << p.key;
    ExpectHarmless(out, p.key);
  }
#endif
}

TEST_F(HostileTerminalTest, SendRefusesATextThatWouldForgeAnotherEntry) {
  MakeDemoDrive();
  const auto before = DriveFiles();
  for (const char* text : {"hi\n--- Entry by VOK Default on 07-05-2003\nSET SOURCE = 6.6.6.6",
                           "hi\r---", "ok\r\n---"}) {
    const Outcome send = Zav({"send", text});
    EXPECT_EQ(send.status, 2) << text;
    EXPECT_NE(send.err.find("begins with \"---\""), std::string::npos) << send.err;
  }
  const Outcome target = Zav({"send", "--to", "1.2.3.4\rDO x", "hi"});
  EXPECT_EQ(target.status, 2) << target.err;
  EXPECT_EQ(DriveFiles(), before);
  // The command line itself may begin with it: only the start of a line starts an entry.
  EXPECT_EQ(Zav({"send", "--", "--- two\nlines -- fine"}).status, 0);
}

// The list shows every line that QueryByLineNumber gives an entry for, with its number, its key
// and its value, however odd the databank's lines.
TEST_F(HostileTerminalTest, ListShowsWhatLineAccessGivesOnOddLines) {
  const std::string bank =
      "no equals sign\r\n\r\n   \r\nA = 1\r\nA = 2\r\n=\r\n = \r\n=only value\r\nkey only=\r\n"
      "x = y = z\n\rlone\rends\nlast=open";
  WriteBytes("C:\\Odd", bank);
  std::string expected;
  for (int32_t line = 1; line <= Data::CountLines("C:\\Odd"); ++line) {
    const TextPair entry = Data::QueryByLineNumber("C:\\Odd", line);
    if (entry.first.empty() && entry.second.empty()) continue;
    expected += std::to_string(line) + "\t" + entry.first + "\t" + entry.second + "\n";
  }
  EXPECT_EQ(expected,
            "4\tA\t1\n5\tA\t2\n8\t\tonly value\n9\tkey only\t\n10\tx\ty = z\n"
            "14\tlast\topen\n");  // what line access gives, fixed here as well
  const Outcome list = Zav({"list", "C:\\Odd"});
  EXPECT_EQ(list.status, 0) << list.err;
  EXPECT_EQ(list.out, expected);
}

}  // namespace
