// A Windows program may include <windows.h>, whose DeleteFile is a macro, around the library's
// public headers: they declare no name that the macro would rename and undefine nothing, so
// the program keeps Win32's DeleteFile and the library's calls alike.

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>

#include "zav/zav.h"

#ifndef DeleteFile
#error "a public header undefined Win32's DeleteFile"
#endif

namespace {

namespace fs = std::filesystem;

TEST(WindowsHeaderTest, PublicHeadersLeaveWin32DeleteFileAlone) {
  const fs::path file =
      fs::temp_directory_path() / ("zav-doomed-" + std::to_string(GetCurrentProcessId()));
  std::ofstream(file) << "x";
  ASSERT_TRUE(Platform::Stat(Platform::WindowsPath(file.string())).exists);
  EXPECT_TRUE(DeleteFile(file.string().c_str()));
  EXPECT_FALSE(Platform::Stat(Platform::WindowsPath(file.string())).exists);
}

}  // namespace
#endif
