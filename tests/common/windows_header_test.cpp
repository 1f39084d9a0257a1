// A Windows program may include <windows.h>, which makes DeleteFile a macro, before the
// library's public headers: its calls still reach the library's DeleteFile.

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>

#include "zav/host.h"

namespace {

namespace fs = std::filesystem;

TEST(WindowsHeaderTest, DeleteFileIsTheLibrarysAfterWindowsHeader) {
  const fs::path file =
      fs::temp_directory_path() / ("zav-doomed-" + std::to_string(GetCurrentProcessId()));
  std::ofstream(file) << "x";
  ASSERT_TRUE(fs::exists(file));
  EXPECT_TRUE(Platform::DeleteFile(Platform::WindowsPath(file.string())));
  EXPECT_FALSE(fs::exists(file));
}

}  // namespace
#endif
