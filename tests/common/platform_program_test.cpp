// Starting programs from a command line, with a real second process: the test child program
// built beside zav_tests appends its arguments to the file its first argument names.

#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "common/platform.h"
#include "hosts/testing.h"
#include "support/fixture.h"

namespace fs = std::filesystem;

namespace {

class PlatformProgramTest : public ZavTest {
 protected:
  void SetUp() override {
    ZavTest::SetUp();
    Platform::Testing::SetExecutablePath("");
    child_ = Platform::ProgramFolder() + "\\" + ZAV_TEST_CHILD_NAME;
    Platform::Testing::SetExecutablePath("C:\\Prog\\wrenview.exe");
  }

  // A copy of the child program at folder\name.
  std::string CopyChild(const std::string& folder, const std::string& name) {
    MakeFolder(folder);
    const std::string copy = folder + "\\" + name;
    fs::copy_file(Platform::HostPath(child_), Platform::HostPath(copy));
    return copy;
  }

  // The child's output file once it is there; the child runs on its own, so give it time.
  static std::string WaitForOutput(const std::string& path) {
    for (int i = 0; i < 3000 && !Platform::Stat(path).exists; ++i) Platform::Yield(10);
    for (int i = 0; i < 100 && ReadBytes(path).find('\n') == std::string::npos; ++i) {
      Platform::Yield(10);
    }
    return ReadBytes(path);
  }

  std::string child_;  // the child program in Windows form
};

TEST_F(PlatformProgramTest, StartsTheProgramWithItsArguments) {
  ASSERT_TRUE(
      Platform::StartProgram("  \"" + child_ + "\" C:\\Out.txt one \"two three\" four  ", 6));
  EXPECT_EQ(WaitForOutput("C:\\Out.txt"), "one two three four\r\n");
}

TEST_F(PlatformProgramTest, AProgramNamedWithExeMayHaveNoExtension) {
  CopyChild("C:\\Prog", "Mendra");
  ASSERT_TRUE(Platform::StartProgram("c:\\prog\\MENDRA.EXE C:\\Out.txt started", 6));
  EXPECT_EQ(WaitForOutput("C:\\Out.txt"), "started\r\n");
}

TEST_F(PlatformProgramTest, AnUnquotedPathWithBlanksIsOneProgram) {
  const std::string extension = fs::path(ZAV_TEST_CHILD_NAME).extension().string();
  const std::string copy = CopyChild("C:\\Program Files\\Zav Tools", "Mendra" + extension);
  ASSERT_TRUE(Platform::StartProgram(copy, 6));
  EXPECT_EQ(WaitForOutput("C:\\started.txt"), "\r\n");
}

// Two programs appending to one file at the same time: every line arrives whole, once, and
// each program's lines keep their order.
TEST_F(PlatformProgramTest, AppendsFromTwoProgramsNeverLandOnEachOther) {
  const int count = 2000;
  for (const char* tag : {"first", "second"}) {
    ASSERT_TRUE(Platform::StartProgram(
        "\"" + child_ + "\" C:\\Shared.txt repeat " + std::to_string(count) + " " + tag, 6));
  }
  int64_t length = 0;  // of all the lines both will have written
  for (const std::string tag : {"first", "second"}) {
    for (int n = 1; n <= count; ++n) {
      length += static_cast<int64_t>(tag.size() + 3 + std::to_string(n).size());
    }
  }
  for (int i = 0; i < 3000 && Platform::Stat("C:\\Shared.txt").length < length; ++i) {
    Platform::Yield(10);
  }
  EXPECT_EQ(Platform::Stat("C:\\Shared.txt").length, length);
  std::vector<int> next = {1, 1};
  Platform::File file("C:\\Shared.txt", Platform::File::Mode::Read);
  Platform::LineReader reader(file);
  std::string line;
  while (reader.Next(line)) {
    const int which = line.rfind("first ", 0) == 0 ? 0 : line.rfind("second ", 0) == 0 ? 1 : -1;
    ASSERT_NE(which, -1) << "a damaged line: [" << line << "]";
    ASSERT_EQ(line.substr(line.find(' ') + 1), std::to_string(next[which])) << line;
    ++next[which];
  }
  EXPECT_EQ(next[0], count + 1);
  EXPECT_EQ(next[1], count + 1);
}

TEST_F(PlatformProgramTest, NothingStartsWithoutAProgramFile) {
  MakeFolder("C:\\Prog\\Folder.exe");
  for (const char* line :
       {"", "   ", "C:\\Prog\\None.exe", "C:\\Prog\\Folder.exe x", "C:\\Prog", "\"\""}) {
    EXPECT_FALSE(Platform::StartProgram(line, 6)) << line;
  }
}

}  // namespace

// The test facility that stops a program's file work part-way: appending a line is an open
// and a write, so a stop at the second operation leaves the file created but empty.
TEST_F(PlatformProgramTest, AProgramStopsAtItsNthFileOperation) {
  for (const auto& [stopAt, exitCode, bytes] :
       {std::tuple{"2", Platform::Testing::kStoppedExitCode, ""},
        std::tuple{"3", 0, "one\r\n"}, std::tuple{"2,fail", 1, ""}}) {
    Platform::SetEnv("ZAV_STOP_AT_FILE_OPERATION", stopAt);
    const intptr_t program = Platform::Testing::StartWaitableProgram(child_ + " C:\\Out.txt one");
    ASSERT_NE(program, 0);
    EXPECT_EQ(Platform::Testing::WaitForProgram(program), exitCode) << stopAt;
    EXPECT_EQ(ReadBytes("C:\\Out.txt"), bytes) << stopAt;
    ASSERT_TRUE(Platform::DeleteWithoutLock("C:\\Out.txt"));
  }
  Platform::SetEnv("ZAV_STOP_AT_FILE_OPERATION", "");
}

TEST_F(PlatformProgramTest, AKilledProgramIsWaitedFor) {
  const intptr_t program = Platform::Testing::StartWaitableProgram(
      child_ + " C:\\Out.txt repeat 100000000 busy");
  ASSERT_NE(program, 0);
  Platform::Yield(50);
  Platform::Testing::KillProgram(program);
  EXPECT_EQ(Platform::Testing::WaitForProgram(program), -1);
}

TEST_F(PlatformProgramTest, FileOperationsFailFromTheNthOn) {
  Platform::Testing::StopAtFileOperation(3, Platform::Testing::StopKind::FailAll);
  EXPECT_TRUE(Platform::AppendToFile("C:\\Out.txt", "one\r\n"));  // operations 1 and 2
  EXPECT_FALSE(Platform::Testing::FileOperationsStopped());
  EXPECT_FALSE(Platform::AppendToFile("C:\\Out.txt", "two\r\n"));
  EXPECT_FALSE(Platform::DeleteWithoutLock("C:\\Out.txt"));
  EXPECT_TRUE(Platform::Testing::FileOperationsStopped());
  EXPECT_EQ(Platform::Testing::FileOperationCount(), 4);
  Platform::Testing::ClearFileFaults();
  EXPECT_EQ(ReadBytes("C:\\Out.txt"), "one\r\n");
}
