/*
 * Gives each test a throwaway drive C: and helpers that reach its files by Windows path. SetUp
 * creates the folder, names it in ZAV_DRIVE_C and fixes the program path and clock. The helpers
 * resolve paths through Platform::HostPath, so they belong after SetUp; TearDown deletes the whole
 * tree.
 */
#include "support/fixture.h"

#include "hosts/testing.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

void ZavTest::SetUp() {
  const auto unique = std::chrono::steady_clock::now().time_since_epoch().count();
  // The host's temporary folder, found before the environment is cleared below.
  static const fs::path temp = fs::temp_directory_path();
  // The steady clock's tick count keeps the folders of separate tests apart.
  const fs::path root = temp / ("zav-test-" + std::to_string(unique));
  fs::create_directories(root / "c" / "Prog");
  driveC_ = (root / "c").string();
  Platform::SetEnv("ZAV_DRIVE_C", driveC_);
  for (const char* name : {"ZAV", "TEMP", "TMP"}) Platform::SetEnv(name, "");
  Platform::Testing::SetExecutablePath("C:\\Prog\\wrenview.exe");
  Platform::Testing::UseFakeClock({2003, 7, 5, 14, 3, 27}, 0.53125);
}

void ZavTest::TearDown() {
  std::error_code ec;
  // driveC_ is the "c" folder inside the root, so its parent is what must go. With the error code,
  // a failed removal does not throw.
  fs::remove_all(fs::path(driveC_).parent_path(), ec);
}

std::string ZavTest::ReadBytes(const std::string& path) {
  std::ifstream in(Platform::HostPath(path), std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void ZavTest::WriteSettled(const std::string& path, const std::string& bytes) {
  WriteBytes(path, bytes);
  // Must follow the write, which itself sets the time to now.
  std::filesystem::last_write_time(
      Platform::HostPath(path), std::filesystem::file_time_type::clock::now() - std::chrono::minutes(1));
}

void ZavTest::WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(Platform::HostPath(path), std::ios::binary | std::ios::trunc);
  out << bytes;
}

bool ZavTest::HostExists(const std::string& path) {
  std::error_code ec;
  return fs::exists(Platform::HostPath(path), ec);
}

void ZavTest::MakeFolder(const std::string& path) {
  std::error_code ec;
  fs::create_directories(Platform::HostPath(path), ec);
}
