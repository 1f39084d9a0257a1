#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>

#include "common/platform.h"
#include "common/platform_testing.h"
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
      EXPECT_FALSE(Platform::RenameFile("C:\\queue", "C:\\swap"));
      EXPECT_FALSE(Platform::DeleteFile("C:\\queue"));
      EXPECT_TRUE(HostExists("C:\\queue"));
      EXPECT_FALSE(HostExists("C:\\swap"));
    }
    EXPECT_TRUE(Platform::RenameFile("C:\\queue", "C:\\swap"));
    EXPECT_TRUE(Platform::DeleteFile("C:\\swap"));
  }
}

// Two programs making the same swap copy: the second must fail, whenever the first made its
// copy, and not replace the first one's (its entries would be lost).
TEST_F(FileSharingTest, RenameNeverReplacesAFileMadeJustBefore) {
  WriteBytes("C:\\mine", "mine\r\n");
  Platform::Testing::BeforeNextMove("\\mine", [] { WriteBytes("C:\\swap", "theirs\r\n"); });
  EXPECT_FALSE(Platform::RenameFile("C:\\mine", "C:\\swap"));
  EXPECT_EQ(ReadBytes("C:\\mine"), "mine\r\n");
  EXPECT_EQ(ReadBytes("C:\\swap"), "theirs\r\n");
}

// Another program moves the file away and puts a new one in its place, which a writer holds,
// just as this one is about to rename or delete it: the writer's file stays where it is.
TEST_F(FileSharingTest, AFilePutInPlaceWhileWriterHoldsItIsLeftAlone) {
  const std::function<bool()> moves[] = {
      [] { return Platform::RenameFile("C:\\queue", "C:\\swap"); },
      [] { return Platform::DeleteFile("C:\\queue"); }};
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
    EXPECT_TRUE(Platform::DeleteFile("C:\\queue"));
  }
}

}  // namespace
