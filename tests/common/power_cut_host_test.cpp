// The tests' power-cut recorder: what a journaling file system may show after a cut.

#include <string>
#include <utility>
#include <vector>

#include "common/platform.h"
#include "hosts/testing.h"
#include "support/fixture.h"

namespace {

namespace PT = Platform::Testing;
using Files = std::vector<std::pair<std::string, std::string>>;

class PowerCutHostTest : public ZavTest {};

// A file never synced, one synced part-way, one that stood on the disk before and was
// appended to, and a file renamed and deleted: names as last made, each file's bytes as its
// last sync left them, then part or zeros of what came after.
TEST_F(PowerCutHostTest, WritesSinceTheLastSyncAreLostCutShortOrZeroFilled) {
  WriteBytes("C:\\Prog\\old", "old");
  PT::StartPowerCutRecording();
  {
    Platform::File made("C:\\Prog\\new", Platform::File::Mode::CreateExclusive);
    ASSERT_TRUE(made.Write("0123456789"));
  }
  {
    Platform::File synced("C:\\Prog\\synced", Platform::File::Mode::CreateExclusive);
    ASSERT_TRUE(synced.Write("abcdef"));
    ASSERT_TRUE(synced.Sync());
    ASSERT_TRUE(synced.Write("gh"));
  }
  ASSERT_TRUE(Platform::AppendToFile("C:\\Prog\\OLD", "+more"));
  ASSERT_TRUE(Platform::AppendToFile("C:\\Prog\\gone", "never seen"));
  ASSERT_TRUE(Platform::DeleteWithoutLock("C:\\Prog\\gone"));
  ASSERT_TRUE(Platform::RenameWithoutLock("C:\\Prog\\new", "C:\\Prog\\moved"));

  const std::string z(1, '\0');
  const struct {
    const char* what;
    Files files;
  } expected[] = {
      {"lost", {{"C:\\Prog\\moved", ""}, {"C:\\Prog\\OLD", "old"}, {"C:\\Prog\\synced", "abcdef"}}},
      {"cut short",
       {{"C:\\Prog\\moved", "01234"}, {"C:\\Prog\\OLD", "old+m"}, {"C:\\Prog\\synced", "abcdefg"}}},
      {"zero-filled",
       {{"C:\\Prog\\moved", std::string(10, '\0')},
        {"C:\\Prog\\OLD", "old" + std::string(5, '\0')},
        {"C:\\Prog\\synced", "abcdef" + z + z}}},
  };
  const auto states = PT::DiskStatesAtPowerCut();
  ASSERT_EQ(states.size(), std::size(expected));
  for (size_t i = 0; i < states.size(); ++i) {
    EXPECT_EQ(states[i].what, expected[i].what);
    EXPECT_EQ(states[i].files, expected[i].files) << expected[i].what;
  }
  EXPECT_EQ(ReadBytes("C:\\Prog\\moved"), "0123456789") << "the disk itself is left alone";
}

// A file replaced by another takes the newcomer's record; a write in place of a file on the
// disk is taken back or half done, never cuts the file short.
TEST_F(PowerCutHostTest, AReplacedFileAndAWriteInPlace) {
  WriteBytes("C:\\Prog\\bank", "key=old value\r\n");
  PT::StartPowerCutRecording();
  {
    Platform::File fresh("C:\\Prog\\fresh", Platform::File::Mode::CreateExclusive);
    ASSERT_TRUE(fresh.Write("key=new\r\n"));
    ASSERT_TRUE(fresh.Sync());
  }
  ASSERT_TRUE(Platform::ReplaceFile("C:\\Prog\\fresh", "C:\\Prog\\bank"));
  {
    Platform::File bank("C:\\Prog\\bank", Platform::File::Mode::ReadWrite);
    ASSERT_TRUE(bank.WriteBytesAt(4, "NEW"));
  }
  const Files lost{{"C:\\Prog\\bank", "key=new\r\n"}};
  const auto states = PT::DiskStatesAtPowerCut();
  ASSERT_EQ(states.size(), 3u);
  EXPECT_EQ(states[0].files, lost);
  EXPECT_EQ(states[1].files, (Files{{"C:\\Prog\\bank", "key=NEw\r\n"}}));
  EXPECT_EQ(states[2].files, lost) << "the file did not grow";
}

}  // namespace
