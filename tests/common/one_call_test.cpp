// One library call names its files from the folders it looked up first; the next call, and
// the same call after a pause, look the folders up again. A folder replaced between two calls
// is the new one for the second.

#include <filesystem>
#include <fstream>
#include <string>

#include "common/platform.h"
#include "hosts/testing.h"
#include "support/fixture.h"

namespace fs = std::filesystem;

namespace {

using OneCallTest = ZavTest;

// Open handles of this process (Linux): a call leaves none of its folders behind.
int OpenHandles() {
  int count = 0;
  std::error_code ec;
  for (auto it = fs::directory_iterator("/proc/self/fd", ec); !ec && it != fs::directory_iterator();
       it.increment(ec)) {
    ++count;
  }
  return count;
}

// The folder C:\Shared replaced by another whose file "Bank" holds `text`.
void ReplaceTheFolder(const std::string& text) {
  const std::string folder = Platform::HostPath("C:\\Shared");
  fs::remove_all(folder + ".old");
  fs::rename(folder, folder + ".old");
  fs::create_directory(folder);
  std::ofstream(folder + "/Bank", std::ios::binary) << text;
}

int64_t Length() { return Platform::Stat("C:\\Shared\\Bank").length; }

TEST_F(OneCallTest, ACallKeepsItsFoldersUntilItEndsOrPauses) {
  MakeFolder("C:\\Shared");
  WriteBytes("C:\\Shared\\Bank", "short");
  [[maybe_unused]] const int before = OpenHandles();
  {
    const Platform::OneCall call;
    EXPECT_EQ(Length(), 5);
    ReplaceTheFolder("longer text");
#ifdef _WIN32
    EXPECT_EQ(Length(), 11);  // Windows holds no folder
#else
    EXPECT_EQ(Length(), 5);  // the folder the call began with
#endif
    Platform::Yield(0);
    EXPECT_EQ(Length(), 11);  // looked up again after a pause
  }
#ifndef _WIN32
  EXPECT_EQ(OpenHandles(), before);  // the call's folders went with it
#endif
  ReplaceTheFolder("new");
  const Platform::OneCall next;
  EXPECT_EQ(Length(), 3);
  EXPECT_TRUE(Platform::File("C:\\Shared\\Bank", Platform::File::Mode::Read).IsOpen());
}

// A pause inside a move (here while a delete waits to act) lets the call's folders go and
// another look take their handles: the delete still removes the file it was given, not the
// namesake in the folder looked at meanwhile.
TEST_F(OneCallTest, APauseInsideAMoveNeverSendsItToAnotherFolder) {
  MakeFolder("C:\\A");
  MakeFolder("C:\\B");
  WriteBytes("C:\\A\\x", "a");
  WriteBytes("C:\\B\\x", "b");
  const Platform::OneCall call;
  EXPECT_TRUE(Platform::Stat("C:\\A\\x").exists);
  Platform::Testing::BeforeNextMove("x", [] {
    Platform::Yield(0);
    EXPECT_TRUE(Platform::Stat("C:\\B\\x").exists);
  });
  EXPECT_TRUE(Platform::DeleteWithoutLock("C:\\A\\x"));
  EXPECT_FALSE(HostExists("C:\\A\\x"));
  EXPECT_EQ(ReadBytes("C:\\B\\x"), "b");
}

}  // namespace
