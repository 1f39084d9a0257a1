// What `zav` refuses, and how: a clear message on standard error, the documented exit status,
// and nothing written on the drive.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "common/platform.h"
#include "zav_fixture.h"

namespace fs = std::filesystem;

namespace {

using ZavBadInputTest = ZavCliTest;

// The cases share one demo drive and run in order, so a case that wrote something could also
// disturb the ones after it.
TEST_F(ZavBadInputTest, RefusedWithAMessageAndNothingWritten) {
  MakeDemoDrive();
  // Each case gives the arguments, the exit status and a piece of the expected message. Status 2
  // goes with arguments that are refused for what they say, 3 with a databank, file or application
  // that cannot be found. Every case needs at least two arguments, since the failure messages read
  // arguments[1]. The oversized entry is matched only up to "about 31", so the demo databank's
  // exact size does not matter.
  const std::vector<CommandCase> cases = {
      {{"get", "C:\\Missing", "Key"}, 3, "zav get: C:\\Missing (" + Host("C:\\Missing") + "): "},
      {{"get", "Nowhere", "Key"}, 3, "[Nowhere] names no databank"},
      {{"list", "C:\\ZAV\\None\\Bank"}, 3, "C:\\ZAV\\None\\Bank ("},
      {{"rm", "C:\\Missing", "Key"}, 3, "C:\\Missing ("},
      {{"set", "STATUS", "a=b", "v"}, 2, "a key cannot hold \"=\""},
      {{"set", "STATUS", "a\nb", "v"}, 2, "a key cannot hold a line break"},
      {{"get", "STATUS", "a\r\nb"}, 2, "a key cannot hold a line break"},
      {{"set", "STATUS", "Key", "one\r\ntwo=2"}, 2, "a value cannot hold a line break"},
      {{"set", "STATUS", "  ", "v"}, 2, "a key cannot be blank"},
      {{"set", "STATUS", "a\tb", "v"}, 2, "a key cannot hold a tab or another control character"},
      {{"get", "STATUS", "bell\x07"}, 2, "a key cannot hold a tab or another control character"},
      {{"set", "STATUS", "Big", std::string(31000, 'x')},
       2,
       "the entry would make the STATUS databank C:\\ZAV\\STATUS about 31"},
      {{"set", "STATUS", "Key", " "}, 2, "a blank value removes the key"},
      {{"pulse", "fast"}, 2, "a pulse in milliseconds is a whole number from 1 up: [fast]"},
      {{"pulse", "0"}, 2, "whole number"},
      {{"pulse", "-5"}, 2, "whole number"},
      {{"pulse", "99999999999"}, 2, "whole number"},
      {{"receive", "--wait", "soon"}, 2, "--wait is a whole number"},
      {{"receive", "--app", "Nobody"}, 3, "has no \"Nobody interface\""},
      {{"get", "--bogus", "STATUS", "Pulse"}, 2, "unknown option '--bogus'"},
      {{"get", "STATUS"}, 2, "usage: zav get [--json] BANK KEY"},
      {{"peek", "C:\\ZAV\\Missing.POF"}, 3, "C:\\ZAV\\Missing.POF ("},
      {{"peek", "Zav interfce"},
       3,
       "[Zav interfce] names no interface file: it is neither a file nor a key of C:\\FileLoc"},
  };
  // Taken after the demo drive is made, so that its own files are not counted as written. The
  // comparison after the loop covers all the cases at once and cannot tell which of them wrote.
  const auto before = DriveFiles();
  for (const auto& c : cases) {
    const Outcome outcome = Zav(c.arguments);
    EXPECT_EQ(outcome.status, c.status) << c.arguments[0] << " " << c.arguments[1];
    EXPECT_NE(outcome.err.find(c.said), std::string::npos)
        << c.arguments[0] << " " << c.arguments[1] << ": " << outcome.err;
    EXPECT_EQ(outcome.out, "") << c.arguments[0];
  }
  EXPECT_EQ(DriveFiles(), before);
}

TEST_F(ZavBadInputTest, SendingWithoutAMessageInputFileSaysHowToRouteMessages) {
  // A root databank with only the temporary path: it can be read, but lacks the key that sending
  // needs.
  WriteBytes("C:\\FileLoc", "Temporary path=C:\\\r\n");
  const Outcome send = Zav({"send", "hello"});
  EXPECT_EQ(send.status, 3);
  EXPECT_NE(send.err.find("C:\\FileLoc has no \"ZAVC PO Input\": a message has nowhere to go; "
                          "`zav demo` makes a drive where messages flow"),
            std::string::npos)
      << send.err;
  EXPECT_EQ(ReadBytes("C:\\FileLoc"), "Temporary path=C:\\\r\n");
}

TEST_F(ZavBadInputTest, ADriveVariableNamingAFileStopsEveryCommand) {
  const fs::path file = Scratch() / "not-a-folder";
  // The unnamed stream closes at the end of this statement, so the one byte is on disk before any
  // command runs; the size check at the end relies on it.
  std::ofstream(file) << "x";
  Platform::SetEnv("ZAV_DRIVE_C", file.string());
  // The first list spells out its type because the loop deduces its element type from it; the bare
  // lists after it give nothing to deduce from.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"get", "STATUS", "Pulse"},
        {"set", "C:\\Bank", "K", "V"},
        {"send", "hello"}}) {
    const Outcome outcome = Zav(arguments);
    EXPECT_EQ(outcome.status, 3) << arguments[0];
    EXPECT_NE(outcome.err.find("ZAV drives: C:\\ (" + file.string() + ", named by ZAV_DRIVE_C): "),
              std::string::npos)
        << outcome.err;
  }
  // Unlike the other commands, the doctor reports the bad drive as a finding: on standard output,
  // with status 1 instead of 3.
  const Outcome doctor = Zav({"doctor"});
  EXPECT_EQ(doctor.status, 1);
  EXPECT_NE(doctor.out.find("PROBLEM\tdrive C:\t" + file.string() + " (ZAV_DRIVE_C): "),
            std::string::npos)
      << doctor.out;
  EXPECT_EQ(fs::file_size(file), 1u);
  EXPECT_TRUE(DriveFiles().empty());
}

// A name that reaches some other text file must not turn it into a databank by accident.
TEST_F(ZavBadInputTest, AFileThatDoesNotLookLikeADatabankIsWrittenOnlyWithForce) {
  MakeDemoDrive();
  // In the first file only "bread = fresh" holds an "=", which leaves 3 of 4 lines without one.
  // The second needs its explicit length, because a string built from the bare literal would end
  // at the NUL, its eighth byte.
  const struct {
    std::string path, bytes, why;
  } files[] = {
      {"C:\\notes.txt", "Shopping\nmilk\nbread = fresh\neggs\n", "3 of its 4 lines hold no \"=\""},
      {"C:\\image.bin", std::string("a=1\r\nb=\0\x01\r\n", 10), "it holds NUL bytes"},
  };
  for (const auto& file : files) {
    WriteBytes(file.path, file.bytes);
    const Outcome set = Zav({"set", file.path, "k", "v"});
    EXPECT_EQ(set.status, 2) << file.path;
    EXPECT_NE(set.err.find(file.path + " (" + Host(file.path) +
                           "): does not look like a databank: " + file.why +
                           "; zav set --force writes to it all the same"),
              std::string::npos)
        << set.err;
    // This has to be checked before the forced write below, which changes the same file.
    EXPECT_EQ(ReadBytes(file.path), file.bytes);
    EXPECT_EQ(Zav({"set", "--force", file.path, "k", "v"}).status, 0);
    EXPECT_EQ(Zav({"get", file.path, "k"}).out, "v\n");
  }
  // A databank with a line of its own beside its entries is one.
  WriteBytes("C:\\Bank", "; colours\r\nA=1\r\nB=2\r\n");
  // Here one line of three has no "=", and the databank is accepted without --force.
  EXPECT_EQ(Zav({"set", "C:\\Bank", "C", "3"}).status, 0);
  EXPECT_EQ(ReadBytes("C:\\Bank"), "; colours\r\nA=1\r\nB=2\r\nC=3\r\n");
}

void UnlockFolder(const fs::path& folder) {
#ifndef _WIN32
  // The immutable flag must go first: while it is set, the permissions below cannot be changed. A
  // failure is ignored, as the flag may never have been set.
  std::system(("chattr -i '" + folder.string() + "' 2>/dev/null").c_str());
#endif
  fs::permissions(folder, fs::perms::owner_all);
}

// A folder that refuses new files, even to the superuser where the host can make one; false,
// with the folder left open, where the host lets the test write into any folder.
bool LockFolder(const fs::path& folder) {
  fs::create_directories(folder);
  // Read and execute stay, so the folder can still be listed and entered while locked. This comes
  // before the immutable flag, which would block the change.
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
#ifndef _WIN32
  // Permission bits do not stop the superuser, but this flag does. Setting it takes privilege and
  // a file system that supports it, so its result is ignored and the probe below decides.
  std::system(("chattr +i '" + folder.string() + "' 2>/dev/null").c_str());
#endif
  // Opening the probe for writing creates it where the folder is not locked, and it is left there;
  // both callers then skip their test.
  const bool locked = !std::ofstream(folder / "probe").is_open();
  if (!locked) UnlockFolder(folder);
  return locked;
}

TEST_F(ZavBadInputTest, AFolderThatRefusesWritesIsNamedWithItsReason) {
  MakeDemoDrive();
  const fs::path locked = fs::path(Host("C:\\ZAV")) / "Locked";
  if (!LockFolder(locked)) GTEST_SKIP() << "this host lets the test write into any folder";
  const auto before = DriveFiles();
  const Outcome set = Zav({"set", "C:\\ZAV\\Locked\\Bank", "K", "V"});
  // Unlocked before any expectation, so that a failing check cannot leave behind a folder that
  // resists deletion.
  UnlockFolder(locked);
  EXPECT_EQ(set.status, 3);
  EXPECT_NE(
      set.err.find("zav set: C:\\ZAV\\Locked\\Bank (" + Host("C:\\ZAV\\Locked\\Bank") + "): "),
      std::string::npos)
      << set.err;
  EXPECT_EQ(DriveFiles(), before);
}

TEST_F(ZavBadInputTest, OnADriveThatCannotBeWrittenReadingWorksAndWritingIsRefused) {
  MakeDemoDrive();
  const fs::path drive = driveC_;
  // Only the top folder is locked. C:\ZAV, where STATUS lies, keeps its own permissions, so the
  // refusal expected below concerns the drive as a whole and not that one file.
  if (!LockFolder(drive)) GTEST_SKIP() << "this host lets the test write into any folder";
  const Outcome get = Zav({"get", "STATUS", "Pulse"});
  const Outcome apps = Zav({"apps"});
  const Outcome set = Zav({"set", "STATUS", "Pulse", "250"});
  UnlockFolder(drive);
  EXPECT_EQ(get.status, 0) << get.err;
  EXPECT_EQ(get.out, "500\n");
  EXPECT_EQ(apps.status, 0) << apps.err;
  EXPECT_EQ(set.status, 3);
  EXPECT_NE(set.err.find("zav set: nothing done: a drive cannot be written"), std::string::npos)
      << set.err;
  EXPECT_NE(ReadBytes("C:\\ZAV\\STATUS").find("Pulse=500\r\n"), std::string::npos);
}

#ifndef _WIN32
// The first program recorded a temporary folder that is not there; a rewrite needs it.
TEST_F(ZavBadInputTest, AWriteThatFailsForTheTemporaryFolderNamesIt) {
  Platform::SetEnv("TMP", "/nonexistent-zav-folder");
  // A new entry is simply added, so this succeeds without the temporary folder.
  ASSERT_EQ(Zav({"set", "C:\\Bank", "K", "v"}).status, 0);
  // The longer value does not fit in the place of "v", which forces the rewrite through a swap
  // file.
  const Outcome longer = Zav({"set", "C:\\Bank", "K", "a value that no longer fits"});
  EXPECT_EQ(longer.status, 3);
  EXPECT_NE(longer.err.find("; the temporary folder, where a rewrite makes its swap file, cannot "
                            "take it: Z:\\nonexistent-zav-folder (/nonexistent-zav-folder): "),
            std::string::npos)
      << longer.err;
  // The failed rewrite must leave the old entry whole, neither cut short nor removed.
  EXPECT_EQ(ReadBytes("C:\\Bank"), "K=v\r\n");
}
#endif

}  // namespace
