#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>

#include "common/platform.h"
#include "hosts/testing.h"
#include "support/fixture.h"

namespace {

using Platform::File;

class FileSharingTest : public ZavTest {};

// As on Windows, a file that a program holds open for writing can be neither renamed nor
// deleted: a receiver that moves an interface file to its swap copy must never take a writer's
// file away from under its entry.
TEST_F(FileSharingTest, AFileOpenForWritingCannotBeRenamedOrDeleted) {
  for (const File::Mode mode : {File::Mode::Append, File::Mode::ReadWrite, File::Mode::CreateNew}) {
    WriteBytes("C:\\queue", "entry\r\n");
    {
      File writer("C:\\queue", mode);
      ASSERT_TRUE(writer.IsOpen());
      EXPECT_FALSE(Platform::RenameWithoutLock("C:\\queue", "C:\\swap"));
      EXPECT_FALSE(Platform::DeleteWithoutLock("C:\\queue"));
      EXPECT_TRUE(HostExists("C:\\queue"));
      EXPECT_FALSE(HostExists("C:\\swap"));
    }
    EXPECT_TRUE(Platform::RenameWithoutLock("C:\\queue", "C:\\swap"));
    EXPECT_TRUE(Platform::DeleteWithoutLock("C:\\swap"));
  }
}

// Two programs making the same swap copy: the second must fail, whenever the first made its
// copy, and not replace the first one's (its entries would be lost).
TEST_F(FileSharingTest, RenameNeverReplacesAFileMadeJustBefore) {
  WriteBytes("C:\\mine", "mine\r\n");
  Platform::Testing::BeforeNextMove("\\mine", [] { WriteBytes("C:\\swap", "theirs\r\n"); });
  EXPECT_FALSE(Platform::RenameWithoutLock("C:\\mine", "C:\\swap"));
  EXPECT_EQ(ReadBytes("C:\\mine"), "mine\r\n");
  EXPECT_EQ(ReadBytes("C:\\swap"), "theirs\r\n");
}

// Another program moves the file away and puts a new one in its place, which a writer holds,
// just as this one is about to rename or delete it: the writer's file stays where it is.
TEST_F(FileSharingTest, AFilePutInPlaceWhileWriterHoldsItIsLeftAlone) {
  const std::function<bool()> moves[] = {
      [] { return Platform::RenameWithoutLock("C:\\queue", "C:\\swap"); },
      [] { return Platform::DeleteWithoutLock("C:\\queue"); }};
  for (const auto& move : moves) {
    WriteBytes("C:\\queue", "old\r\n");
    std::optional<File> writer;
    Platform::Testing::BeforeNextMove("\\queue", [&] {
      std::filesystem::remove(Platform::HostPath("C:\\queue"));
      WriteBytes("C:\\queue", "new\r\n");
      writer.emplace("C:\\queue", File::Mode::Append);
    });
    EXPECT_FALSE(move());
    ASSERT_TRUE(writer && writer->IsOpen());
    EXPECT_EQ(ReadBytes("C:\\queue"), "new\r\n");
    EXPECT_FALSE(HostExists("C:\\swap"));
    writer.reset();
    EXPECT_TRUE(Platform::DeleteWithoutLock("C:\\queue"));
  }
}

// Programs that keep reading a lock file while its holder deletes it: the name is free at once,
// so that the next program can take the lock. (A file deleted on Windows keeps its name until
// the last reader closes it, and under Wine readers can still open it meanwhile.)
TEST_F(FileSharingTest, ADeletedFileFreesItsNameWhileAReaderStillHasItOpen) {
  WriteBytes("C:\\queue.LCK", "ZAV lock holder\r\n");
  File reader("C:\\queue.LCK", File::Mode::Read);
  ASSERT_TRUE(reader.IsOpen());
  ASSERT_TRUE(Platform::DeleteWithoutLock("C:\\queue.LCK"));
  EXPECT_FALSE(Platform::PathTaken("C:\\queue.LCK"));
  File next = File::Lock("C:\\queue.LCK", "ZAV lock next\r\n");
  EXPECT_TRUE(next.IsOpen());
  char first = 0;
  EXPECT_EQ(reader.Read(&first, 1), 1);  // the reader still reads what it opened
  EXPECT_EQ(first, 'Z');
  reader.Close();
  next.Close();
  EXPECT_EQ(ReadBytes("C:\\queue.LCK"), "ZAV lock next\r\n");
}

}  // namespace
