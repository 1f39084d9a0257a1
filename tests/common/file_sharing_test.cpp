#include <gtest/gtest.h>

#include "common/platform.h"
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

}  // namespace
