/*
 * Checks when a path counts as occupied. Files match in whatever case they are spelled, folders
 * count as well, and so does a symbolic link whose target is missing.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "common/platform.h"
#include "support/fixture.h"

namespace {

class PathTakenTest : public ZavTest {};

TEST_F(PathTakenTest, AnythingAtThePathTakesIt) {
  WriteBytes("C:\\File", "x");
  MakeFolder("C:\\Folder");
  EXPECT_TRUE(Platform::PathTaken("C:\\File"));
  EXPECT_TRUE(Platform::PathTaken("c:\\FILE"));
  EXPECT_TRUE(Platform::PathTaken("C:\\Folder"));
  EXPECT_FALSE(Platform::PathTaken("C:\\Missing"));
  EXPECT_FALSE(Platform::PathTaken("C:\\Missing\\File"));
  EXPECT_FALSE(Platform::PathTaken("Q:\\File"));  // a drive that is not there
}

// The target is never created. Stat then finds no file behind the link, while PathTaken must still
// report that the name is in use.
TEST_F(PathTakenTest, ALinkThatLeadsNowhereTakesThePath) {
  std::error_code error;
  std::filesystem::create_symlink(Platform::HostPath("C:\\Target"), Platform::HostPath("C:\\Link"),
                                  error);
  if (error) GTEST_SKIP() << "links cannot be made here: " << error.message();
  EXPECT_FALSE(Platform::Stat("C:\\Link").exists);
  EXPECT_TRUE(Platform::PathTaken("C:\\Link"));
}

}  // namespace
