// Commands that only look change nothing on the drive: no root databank, no temporary folder,
// no default written back. They say what is missing instead.

#include <gtest/gtest.h>

#include <functional>

#include "zav_fixture.h"

namespace fs = std::filesystem;

namespace {

using ZavLookingTest = ZavCliTest;

void ExpectEach(const std::vector<CommandCase>& looks,
                const std::function<Outcome(const std::vector<std::string>&)>& zav) {
  for (const auto& look : looks) {
    const Outcome outcome = zav(look.arguments);
    const std::string what = look.arguments[0] + " " + look.arguments.back();
    EXPECT_EQ(outcome.status, look.status) << what << ": " << outcome.err;
    EXPECT_NE((outcome.err + outcome.out).find(look.said), std::string::npos)
        << what << ": " << outcome.err << outcome.out;
  }
}

// Every file and folder under a host folder.
std::vector<std::string> Everything(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    names.push_back(entry.path().string());
  }
  return names;
}

TEST_F(ZavLookingTest, OnAnEmptyDriveNothingIsMadeAndTheMissingRootIsNamed) {
  const auto before = Everything(driveC_);
  const std::string noRoot = "neither a file nor a key of C:\\FileLoc (which is not there: ";
  const std::vector<CommandCase> looks = {
      {{"get", "STATUS", "Pulse"}, 3, "[STATUS] names no databank: it is " + noRoot},
      {{"list", "STATUS"}, 3, "[STATUS] names no databank"},
      {{"peek", "Zav interface"}, 3, "[Zav interface] names no interface file: it is " + noRoot},
      {{"watch", "--count", "1", "Zav interface"}, 3, "names no interface file"},
      {{"apps"}, 3, "zav apps: nothing has registered: C:\\FileLoc ("},
      {{"pulse"}, 3, "nothing has registered: C:\\FileLoc ("},
      {{"local-id"}, 3, "nothing has registered"},
      {{"log"}, 1, "): no log here (a program writes its logs beside itself"},
      {{"log", "--app", "Ledger"}, 3, "C:\\FileLoc ("},
      {{"doctor"}, 1, "PROBLEM\troot databank\tC:\\FileLoc ("},
  };
  ExpectEach(looks, [&](const auto& arguments) { return Zav(arguments); });
  EXPECT_EQ(Everything(driveC_), before);
}

// A drive on which the programs would record defaults: the root databank without "STATUS",
// the STATUS databank without "Pulse" and with an entry that has no value.
TEST_F(ZavLookingTest, DefaultsAreNotWrittenBackWhileLooking) {
  WriteBytes("C:\\FileLoc", "Temporary path=C:\\Temp\r\nZav interface=C:\\Q.POF\r\n");
  WriteBytes("C:\\Q.POF", "--- 07-05-2003 14:03:27.5\r\nDO hello\r\n");
  MakeFolder("C:\\Temp");
  WriteBytes("C:\\Temp\\STATUS", "Empty=\r\nLocal ID=10.0.0.1\r\n");
  const auto before = DriveFiles();
  const std::vector<CommandCase> looks = {
      {{"pulse"}, 1, "the STATUS databank C:\\Temp\\STATUS holds no \"Pulse\": programs take 1000"},
      {{"watch", "--count", "1", "Zav interface"}, 0, ""},
      {{"peek", "Zav interface"}, 0, ""},
      {{"apps"}, 1, "no application has registered in the STATUS databank C:\\Temp\\STATUS"},
      {{"get", "C:\\Temp\\STATUS", "Empty"}, 1, ""},
      {{"list", "C:\\Temp\\STATUS"}, 0, ""},
      {{"local-id"}, 0, ""},
      {{"log", "--app", "Nobody"}, 3, "[Nobody] has not registered"},
      {{"doctor"}, 1, "PROBLEM"},
  };
  ExpectEach(looks, [&](const auto& arguments) { return Zav(arguments); });
  EXPECT_EQ(DriveFiles(), before);
}

}  // namespace
