#include <gtest/gtest.h>

#include <string>

#include "zav/version.h"

// The library reports the version its headers were made with, and the number counts it.
TEST(VersionTest, LibraryAndHeadersAgree) {
  EXPECT_EQ(std::string(ZAV::Version()), ZAV_VERSION);
  EXPECT_EQ(std::string(ZAV_VERSION), std::to_string(ZAV_VERSION_MAJOR) + "." +
                                          std::to_string(ZAV_VERSION_MINOR) + "." +
                                          std::to_string(ZAV_VERSION_PATCH));
  EXPECT_EQ(ZAV::VersionNumber(),
            ZAV_VERSION_MAJOR * 1000000 + ZAV_VERSION_MINOR * 1000 + ZAV_VERSION_PATCH);
}
