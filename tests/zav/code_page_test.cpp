// Text between the terminal and the shared files: the files hold Windows-1252 on every host;
// the Linux terminal speaks UTF-8; a Windows program reads its arguments in UTF-16 and writes
// the files' bytes to a pipe (a console gets UTF-16); JSON is UTF-8 on both.

#include <gtest/gtest.h>

#include "zav_fixture.h"

namespace {

using ZavCodePageTest = ZavCliTest;

// "Zürich €": ü is Latin-1, € one of the letters where Windows-1252 differs from Latin-1.
const std::string kStored = "Z\xFCrich \x80";
const std::string kUtf8 = "Z\xC3\xBCrich \xE2\x82\xAC";
#ifdef _WIN32
const std::string kTyped = kStored;  // the ANSI code page, as the files hold it
const std::string kSharpS = "\xDF";
#else
const std::string kTyped = kUtf8;
const std::string kSharpS = "\xC3\x9F";
#endif

TEST_F(ZavCodePageTest, TextIsStoredInTheCodePageAndShownAsTheTerminalSpeaks) {
  MakeDemoDrive();
  ASSERT_EQ(Zav({"set", "C:\\Bank", "Town", kTyped}).status, 0);
  EXPECT_EQ(ReadBytes("C:\\Bank"), "Town=" + kStored + "\r\n");

  // A value another program wrote in the code page, read back through every way out.
  WriteBytes("C:\\Bank", "Town=" + kStored +
                             "\r\nStra\xDF"
                             "e=1\r\n");
  EXPECT_EQ(Zav({"get", "C:\\Bank", "Town"}).out, kTyped + "\n");
  EXPECT_EQ(Zav({"get", "C:\\Bank", "STRA" + kSharpS + "E"}).out, "1\n");
  EXPECT_EQ(Zav({"list", "C:\\Bank"}).out, "1\tTown\t" + kTyped + "\n2\tStra" + kSharpS + "e\t1\n");
  const Outcome json = Zav({"list", "--json", "C:\\Bank"});
  EXPECT_NE(json.out.find("\"value\": \"" + kUtf8 + "\""), std::string::npos) << json.out;
  EXPECT_NE(json.out.find("\"key\": \"Stra\xC3\x9F"
                          "e\""),
            std::string::npos)
      << json.out;
}

// The five bytes that Windows-1252 leaves undefined are the control characters of the same number
// (U+0081, U+008D, U+008F, U+0090, U+009D), as Windows maps them, in and out.
TEST_F(ZavCodePageTest, TheUndefinedBytesAreTheirControlCharacters) {
  MakeDemoDrive();
  const std::string stored = "<\x81\x8D\x8F\x90\x9D>";
  const std::string utf8 = "<\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D>";
#ifdef _WIN32
  const std::string typed = stored;
#else
  const std::string typed = utf8;
#endif
  ASSERT_EQ(Zav({"set", "C:\\Bank", "Odd", typed}).status, 0);
  EXPECT_EQ(ReadBytes("C:\\Bank"), "Odd=" + stored + "\r\n");
  EXPECT_EQ(Zav({"get", "C:\\Bank", "Odd"}).out, typed + "\n");
  const Outcome json = Zav({"list", "--json", "C:\\Bank"});
  EXPECT_NE(json.out.find("\"value\": \"" + utf8 + "\""), std::string::npos) << json.out;
}

// What the code page cannot hold is refused, never stored as something else: on Windows too,
// where the ANSI code page would have made an omega an "O".
TEST_F(ZavCodePageTest, ACharacterOutsideTheCodePageIsRefused) {
  MakeDemoDrive();
  const auto before = DriveFiles();
  std::vector<std::string> refused = {"\xCE\xA9mega",  // Greek capital omega
                                      "\xC2\x80"};     // U+0080: 0x80 is the euro sign
#ifndef _WIN32
  refused.push_back("Z\xFCrich");  // not UTF-8 at all; a Windows command line is always Unicode
#endif
  for (const std::string& typed : refused) {
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"set", "C:\\Bank", "Town", typed},
          {"set", "C:\\Bank", typed, "1"},
          {"send", typed}}) {
      const Outcome outcome = ZavTypedInUtf8(arguments);
      EXPECT_EQ(outcome.status, 2) << arguments[0];
      EXPECT_NE(outcome.err.find("holds a character that the shared files cannot hold"),
                std::string::npos)
          << outcome.err;
    }
  }
  EXPECT_EQ(DriveFiles(), before);
}

}  // namespace
