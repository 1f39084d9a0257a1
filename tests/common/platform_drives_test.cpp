// Drive remapping (ZAV_DRIVE_<LETTER>) and the Windows form of host paths, on every host.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/platform.h"
#include "hosts/testing.h"
#include "support/fixture.h"

namespace fs = std::filesystem;

using PlatformDrivesTest = ZavTest;

TEST_F(PlatformDrivesTest, DriveCIsTheFolderNamedByTheEnvironment) {
  EXPECT_TRUE(Platform::AppendToFile("C:\\FileLoc", "Temporary path = C:\\Tmp\r\n"));
  EXPECT_TRUE(fs::exists(fs::path(driveC_) / "FileLoc"));
  EXPECT_EQ(fs::path(Platform::HostPath("C:\\FileLoc")), fs::path(driveC_) / "FileLoc");
}

// All the spellings must reach the one host file. Going up with ".." stops at the root of the
// drive, "Other\.." cancels out although no folder Other was made, trailing dots and blanks fall
// away, and "C:Shared" without a backslash counts from the root.
TEST_F(PlatformDrivesTest, PathsStayOnTheirDrive) {
  MakeFolder("C:\\Shared");
  const fs::path expected = fs::path(driveC_) / "Shared" / "STATUS";
  for (const char* path :
       {"C:\\Shared\\STATUS", "c:/Shared/STATUS", "C:\\..\\..\\Shared\\STATUS",
        "C:\\Shared\\.\\Other\\..\\STATUS", "C:\\Shared.\\STATUS. ", "C:Shared\\STATUS"}) {
    EXPECT_EQ(fs::path(Platform::HostPath(path)), expected) << path;
  }
  EXPECT_TRUE(Platform::AppendToFile("C:\\..\\Shared\\STATUS", "x"));
  EXPECT_TRUE(fs::exists(expected));
}

TEST_F(PlatformDrivesTest, AnotherLetterMapsToItsOwnFolder) {
  // The folder lies beside drive C's and not inside it, so a file written to one drive cannot show
  // up under the other.
  const fs::path driveD = fs::path(driveC_).parent_path() / "d";
  fs::create_directories(driveD);
  Platform::SetEnv("ZAV_DRIVE_D", driveD.string());  // before the first file operation
  EXPECT_TRUE(Platform::AppendToFile("d:\\Inbox.txt", "x"));
  EXPECT_TRUE(fs::exists(driveD / "Inbox.txt"));
  EXPECT_FALSE(fs::exists(fs::path(driveC_) / "Inbox.txt"));
  // The variable was set to a host path but reads back in Windows form; the drive's own folder
  // becomes its root.
  EXPECT_EQ(Platform::GetEnv("ZAV_DRIVE_D"), "D:\\");
}

// Only a value that is a host path under a mapped folder is rewritten. The mapped folder itself
// reads back as "C:\" with its backslash, while a relative or empty value comes back unchanged.
TEST_F(PlatformDrivesTest, HostPathsUnderADriveFolderTakeItsLetter) {
  Platform::SetEnv("ZAV_PLACE", (fs::path(driveC_) / "Tmp" / "Swap").string());
  EXPECT_EQ(Platform::GetEnv("ZAV_PLACE"), "C:\\Tmp\\Swap");
  Platform::SetEnv("ZAV_PLACE", driveC_);
  EXPECT_EQ(Platform::GetEnv("ZAV_PLACE"), "C:\\");
  Platform::SetEnv("ZAV_PLACE", "Relative\\Name");
  EXPECT_EQ(Platform::GetEnv("ZAV_PLACE"), "Relative\\Name");
  Platform::SetEnv("ZAV_PLACE", "");
  EXPECT_EQ(Platform::GetEnv("ZAV_PLACE"), "");
}

TEST_F(PlatformDrivesTest, TheProgramIsNamedInWindowsForm) {
  // An empty path makes ExecutablePath report the running test program, as the check for the name
  // zav_tests below confirms.
  Platform::Testing::SetExecutablePath("");
  const std::string exe = Platform::ExecutablePath();
  ASSERT_GE(exe.size(), 3u);
  EXPECT_EQ(exe.substr(1, 2), ":\\") << exe;
  EXPECT_EQ(exe.find('/'), std::string::npos) << exe;
  EXPECT_TRUE(Platform::Stat(exe).exists) << exe;
  EXPECT_EQ(exe.substr(0, exe.rfind('\\')), Platform::ProgramFolder());
  EXPECT_EQ(fs::path(Platform::HostPath(exe)).stem(), "zav_tests");

  // For a program right at the root the folder keeps its backslash: "C:\", not "C:".
  Platform::Testing::SetExecutablePath("C:\\wrenview.exe");
  EXPECT_EQ(Platform::ProgramFolder(), "C:\\");
}

// A drive variable that names a file, or a relative path, is told through the message box
// (Wrenview shows it; headless programs print it), and the drive then holds nothing: no
// program quietly works in another folder.
TEST_F(PlatformDrivesTest, ADriveVariableThatCannotServeIsToldAndMapsNothingWritable) {
  const fs::path file = fs::path(driveC_).parent_path() / "not-a-folder";
  std::ofstream(file) << "x";
  Platform::SetEnv("ZAV_DRIVE_D", file.string());  // before the first file operation
  Platform::SetEnv("ZAV_DRIVE_E", "relative");
  std::vector<std::string> told;
  Platform::SetMessageBoxHook([&](const std::string& title, const std::string& text) {
    told.push_back(title + ": " + text);
  });
  EXPECT_FALSE(Platform::AppendToFile("D:\\Inbox.txt", "x"));
  EXPECT_FALSE(Platform::AppendToFile("E:\\Inbox.txt", "x"));
  // The hook holds a reference to the local list, so it is taken off before the list goes out of
  // scope.
  Platform::SetMessageBoxHook({});
  ASSERT_EQ(told.size(), 2u);
  // Only the start of this message is compared, and the reason after it is left open; the message
  // for E: is compared whole.
  EXPECT_EQ(told[0].find("ZAV drives: D:\\ (" + file.string() + ", named by ZAV_DRIVE_D): "), 0u)
      << told[0];
  EXPECT_EQ(told[1],
            "ZAV drives: E:\\ (no folder, named by ZAV_DRIVE_E): \"relative\" is not an "
            "absolute path");
  // Still the single byte written above, so the failed append did not reach the file that the
  // variable names.
  EXPECT_EQ(fs::file_size(file), 1u);
  EXPECT_FALSE(fs::exists(fs::path(driveC_) / "Inbox.txt"));
}
