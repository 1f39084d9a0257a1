// Text between the terminal and the shared files: the files hold Windows-1252 on every host;
// the Linux terminal speaks UTF-8, a Windows console the ANSI code page; JSON is UTF-8 on both.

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

#ifndef _WIN32
// What the code page cannot hold is refused, never stored as something else.
TEST_F(ZavCodePageTest, ACharacterOutsideTheCodePageIsRefused) {
  MakeDemoDrive();
  const auto before = DriveFiles();
  for (const std::string& typed : {std::string("\xCE\xA9mega"),  // Greek capital omega
                                   std::string("Z\xFCrich")}) {  // not UTF-8 at all
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"set", "C:\\Bank", "Town", typed},
          {"set", "C:\\Bank", typed, "1"},
          {"send", typed}}) {
      const Outcome outcome = Zav(arguments);
      EXPECT_EQ(outcome.status, 2) << arguments[0];
      EXPECT_NE(outcome.err.find("[" + typed +
                                 "] holds a character that the shared files "
                                 "cannot hold"),
                std::string::npos)
          << outcome.err;
    }
  }
  EXPECT_EQ(DriveFiles(), before);
}
#endif

}  // namespace
