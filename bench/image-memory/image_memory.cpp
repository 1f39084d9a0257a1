// The resident size of a program that keeps the images of eight 30 KB databanks: started, the
// databank module started, then every key of eight databanks read. Prints the resident size
// (VmRSS) before and after, and the bytes the images hold. Then the same for one databank of
// 1,000,000 lines (about 36 MB), kept under the default budget of 64 MiB.

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "common/platform.h"
#include "hosts/testing.h"
#include "zav/data.h"
#include "data/image.h"

namespace fs = std::filesystem;

namespace {

long ResidentKilobytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

}  // namespace

int main() {
  const fs::path drive = fs::temp_directory_path() / ("zav-image-memory-" + std::to_string(getpid()));
  fs::create_directories(drive / "Prog");
  Platform::SetEnv("ZAV_DRIVE_C", drive.string());
  Platform::Testing::SetExecutablePath("C:\\Prog\\image_memory.exe");
  constexpr int kBanks = 8;
  constexpr int kLines = 1000;  // about 30 KB
  for (int b = 0; b < kBanks; ++b) {
    std::ofstream out(drive / ("Bank" + std::to_string(b)), std::ios::binary);
    for (int i = 1; i <= kLines; ++i) {
      char line[64];
      std::snprintf(line, sizeof line, "Key%04d = value of entry %04d\r\n", i, i);
      out << line;
    }
    out.close();
    fs::last_write_time(drive / ("Bank" + std::to_string(b)),
                        fs::file_time_type::clock::now() - std::chrono::minutes(1));
  }
  Data::InitDatabankAccess();
  Data::Query("C:\\Bank0", "Key0001");  // the module and the scratch buffer in use
  Data::ClearCaches();
  const long before = ResidentKilobytes();
  for (int b = 0; b < kBanks; ++b) {
    for (int i = 1; i <= kLines; ++i) {
      char key[16];
      std::snprintf(key, sizeof key, "Key%04d", i);
      Data::Query("C:\\Bank" + std::to_string(b), key);
    }
  }
  const long after = ResidentKilobytes();
  std::printf("images held: %zu, their bytes: %zu (%.1f KB)\n", Data::ImagesHeld(),
              Data::ImagesFootprint(), Data::ImagesFootprint() / 1024.0);
  std::printf("resident: %ld KB before the images, %ld KB with them (+%ld KB)\n", before, after,
              after - before);

  constexpr int kLargeLines = 1000000;
  {
    std::ofstream out(drive / "Large", std::ios::binary);
    for (int i = 1; i <= kLargeLines; ++i) {
      char line[64];
      std::snprintf(line, sizeof line, "Key%04d = value of entry %04d\r\n", i, i);
      out << line;
    }
  }
  fs::last_write_time(drive / "Large", fs::file_time_type::clock::now() - std::chrono::minutes(1));
  const auto fileBytes = fs::file_size(drive / "Large");
  Data::ClearCaches();
  const long beforeLarge = ResidentKilobytes();
  for (int i = 1; i <= kLargeLines; i += 99991) {
    char key[16];
    std::snprintf(key, sizeof key, "Key%04d", i);
    Data::Query("C:\\Large", key);
  }
  const long afterLarge = ResidentKilobytes();
  std::printf("\n1,000,000 lines (%.1f MB): images held: %zu, their bytes: %.1f MB "
              "(%.1f bytes a line)\n",
              fileBytes / 1e6, Data::ImagesHeld(), Data::ImagesFootprint() / 1e6,
              static_cast<double>(Data::ImagesFootprint()) / kLargeLines);
  std::printf("resident: %ld KB before, %ld KB with the image (+%.1f MB)\n", beforeLarge,
              afterLarge, (afterLarge - beforeLarge) / 1024.0);
  fs::remove_all(drive);
  return 0;
}
