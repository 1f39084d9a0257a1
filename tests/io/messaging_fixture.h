#pragma once

#include <string>

#include "support/fixture.h"

// A ZAV drive on which messages can travel: the root databank names the temporary folder, the
// STATUS databank (which holds the local ID) and the message input file.
class MessagingTest : public ZavTest {
 protected:
  void SetUp() override {
    ZavTest::SetUp();
    MakeFolder("C:\\Temp");
    MakeFolder("C:\\Queue");
    WriteBytes("C:\\FileLoc",
               "Temporary path = C:\\Temp\r\n"
               "STATUS = C:\\STATUS\r\n"
               "ZAVC PO Input = " +
                   input + "\r\n");
    WriteBytes("C:\\STATUS", "Local ID = " + localId + "\r\n");
  }

  // The header line of every entry written under the test clock.
  static std::string Header() {
    return "--- Entry by VOK Default on 07-05-2003 14:03:27.53125\r\n";
  }
  // An entry as a writer lays it down: the header, then the text and CR LF.
  static std::string Entry(const std::string& text) { return Header() + text + "\r\n"; }
  // A message entry: the source line and the command line.
  static std::string Message(const std::string& source, const std::string& line) {
    return Entry("SET SOURCE = " + source + "\r\n" + line);
  }
  // The line a log entry written under the test clock begins with.
  static std::string LogLine(const std::string& text) {
    return "07-05-2003 14:03:27.53125| " + text + "\r\n";
  }
  std::string ConsoleLog() { return ReadBytes("C:\\Prog\\Console_use.log"); }

  const std::string input = "C:\\Queue\\PO.POF";
  const std::string localId = "10.0.0.9";
};
