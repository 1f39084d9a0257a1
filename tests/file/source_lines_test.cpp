// The source line that opens a message.

#include "support/fixture.h"
#include "zav/file.h"
#include "zav/status.h"

namespace {

class SourceLineTest : public ZavTest {
 protected:
  void SetUp() override {
    ZavTest::SetUp();
    WriteBytes("C:\\FileLoc", "Temporary path = C:\\Tmp\r\nSTATUS = C:\\STATUS\r\n");
    WriteBytes("C:\\STATUS", "Local ID = 10.0.0.7\r\n");
  }
};

TEST_F(SourceLineTest, AddSourceLinePutsTheLocalIdInPlaceOfNoSource) {
  struct Case {
    std::string source, text, marked, sourceAfter;
  } cases[] = {
      {"0.0.0.0", "T", "SET SOURCE = 10.0.0.7\r\nT", "10.0.0.7"},
      {"", "T", "SET SOURCE = 10.0.0.7\r\nT", "10.0.0.7"},
      {"  ", "T", "SET SOURCE = 10.0.0.7\r\nT", "10.0.0.7"},
      {" 0.0.0.0 ", "T", "SET SOURCE = 10.0.0.7\r\nT", "10.0.0.7"},
      {" 1.2.3.4", "T", "SET SOURCE =  1.2.3.4\r\nT", " 1.2.3.4"},
      {"0.0.0.0", "", "", "0.0.0.0"},
      {"0.0.0.0", "   ", "", "0.0.0.0"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.source + "|" + c.text);
    std::string source = c.source;
    EXPECT_EQ(File::AddSourceLine(source, c.text, STATUS::GetLocalID), c.marked);
    EXPECT_EQ(source, c.sourceAfter);
  }
}

TEST_F(SourceLineTest, ParseSourceLineSplitsSourceAndText) {
  struct Case {
    std::string text, source, rest;
  } cases[] = {
      {"SET SOURCE = 1.2.3.4\r\nT\r\n", "1.2.3.4", "T"},
      {"set Source = 1.2.3.4\r\nT", "1.2.3.4", "T"},
      {"SET SOURCE 1.2.3.4\r\nT", "SET SOURCE 1.2.3.4", "T"},  // no "=": the whole line
      {"SET SOURCE\r\nA = B", "", "A = B"},                    // "=" after the line break
      {"SET SOURCE = A\r\n  \r\nT\r\n\r\n", "A", "T\r\n"},     // one CR LF off each end
      {"SET SOURCE = A\r\n  T  ", "A", "T"},
      {"SET SOURCE = 1.2.3.4", "1.2.3.4", ""},  // no line break: no text
      {"SET SOURCE", "SET SOURCE", ""},
      {"Hi\r\nSET SOURCE = 1.2.3.4\r\n", "10.0.0.7", "Hi\r\nSET SOURCE = 1.2.3.4\r\n"},
      {"", "10.0.0.7", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The fallback serves only texts that don't open with a source line, and these come back
    // whole, closing CR LF included. An opening line with an empty source gives "", not the local
    // ID.
    const TextPair record = File::ParseSourceLine(c.text, STATUS::GetLocalID);
    EXPECT_EQ(record.first, c.source);
    EXPECT_EQ(record.second, c.rest);
    // The record must be replaced on every parse, fallback rows included.
    EXPECT_EQ(File::LastSourceRecord(), record);
  }
}

// Before the mend, a source line without any line break gave the text from its second
// character as the message: "ET SOURCE = ...".
TEST_F(SourceLineTest, SourceLineAloneCarriesNoMessage) {
  const TextPair record = File::ParseSourceLine("SET SOURCE = 1.2.3.4", STATUS::GetLocalID);
  EXPECT_EQ(record, (TextPair{"1.2.3.4", ""}));
}

TEST_F(SourceLineTest, StripOuterLineBreaksTakesOneFromEachEndAndTrimsOnlyTheResult) {
  struct Case {
    std::string text, result, textAfter;
  } cases[] = {
      {"\r\n", "", ""},
      {"\r\n a \r\n", "a", " a "},
      {"\r\n\r\nx\r\n\r\n", "\r\nx\r\n", "\r\nx\r\n"},
      {" x ", "x", " x "},
  };
  for (auto& c : cases) {
    std::string text = c.text;
    // The argument loses only its line breaks, while the returned string is trimmed of blanks too:
    // "\r\n a \r\n" leaves " a " and returns "a". Trimming spares CR LF, so "\r\nx\r\n" survives
    // in both.
    EXPECT_EQ(File::StripOuterLineBreaks(text), c.result);
    EXPECT_EQ(text, c.textAfter);
  }
}

}  // namespace
