// The programs on a drive that other users of the computer could reach: `zav doctor` warns of
// every folder of the shared state that every user can write and of a shared file that is a
// link, and `zav` refuses to pick a drive C: when no home names one.

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "zav/zav_fixture.h"

namespace fs = std::filesystem;

namespace {

#ifndef _WIN32

// What is planted on the demo drive (given its host folder), and the check whose "warn" line
// the doctor must print.
struct Exposed {
  const char* name;
  std::function<void(const fs::path& driveC)> plant;
  const char* check;
};

void OpenToEveryone(const fs::path& hostFolder) {
  fs::permissions(hostFolder, fs::perms::all, fs::perm_options::replace);
}

class DoctorWarnsTest : public ZavCliTest, public ::testing::WithParamInterface<Exposed> {};

TEST_P(DoctorWarnsTest, OfWhatEveryUserCanWrite) {
  MakeDemoDrive();
  const Outcome healthy = Zav({"doctor"});
  ASSERT_EQ(healthy.status, 0) << healthy.out;
  EXPECT_EQ(healthy.out.find("warn\t"), std::string::npos) << healthy.out;

  GetParam().plant(driveC_);
  const Outcome warned = Zav({"doctor"});
  EXPECT_EQ(warned.status, 1) << warned.out;
  EXPECT_NE(warned.out.find(std::string("warn\t") + GetParam().check + "\t"), std::string::npos)
      << warned.out;
}

INSTANTIATE_TEST_SUITE_P(
    Hostile, DoctorWarnsTest,
    ::testing::Values(
        Exposed{"DriveFolder", [](const fs::path& c) { OpenToEveryone(c); }, "drive C:"},
        Exposed{"TemporaryFolder", [](const fs::path& c) { OpenToEveryone(c / "ZAV" / "Temp"); },
                "temporary folder"},
        Exposed{"RegistryFolder", [](const fs::path& c) { OpenToEveryone(c / "ZAV"); },
                "registry folder"},
        Exposed{"LinkedSettings",
                [](const fs::path& c) {
                  fs::rename(c / "ZAV" / "Settings", c / "elsewhere");
                  fs::create_symlink(c / "elsewhere", c / "ZAV" / "Settings");
                },
                "\"ZAVC Settings\""}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- No home --------------------------------------------------------------------------------

class NoHomeProgramTest : public ZavCliTest,
                          public ::testing::WithParamInterface<std::vector<std::string>> {};

TEST_P(NoHomeProgramTest, RefusesNamingTheVariableToSet) {
  const bool tmpZavBefore = fs::exists("/tmp/zav");
  Platform::SetEnv("ZAV_DRIVE_C", "");
  Platform::SetEnv("HOME", "");
  Platform::SetEnv("XDG_DATA_HOME", "");
  const Outcome refused = Zav(GetParam());
  EXPECT_EQ(refused.status, 3) << refused.err;
  EXPECT_NE(refused.err.find("C:\\ has no folder: set ZAV_DRIVE_C or HOME"), std::string::npos)
      << refused.err;
  if (!tmpZavBefore) {
    EXPECT_FALSE(fs::exists("/tmp/zav"));
  }
}

INSTANTIATE_TEST_SUITE_P(Hostile, NoHomeProgramTest,
                         ::testing::Values(std::vector<std::string>{"get", "STATUS", "Pulse"},
                                           std::vector<std::string>{"send", "hello"}),
                         [](const auto& info) { return info.param[0]; });

#endif

}  // namespace
