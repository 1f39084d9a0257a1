// What a neighbour on the same computer can prepare before the programs run: a drive C: in a
// folder every user can write (the default when no home is named), and a TEMP or TMP that
// names such a folder, where the root databank would otherwise record the temporary folder and
// the STATUS registry, and a planted STATUS databank would name the programs to start.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/platform.h"
#include "support/fixture.h"
#include "zav/data.h"
#include "zav/root.h"
#include "zav/status.h"

namespace fs = std::filesystem;

namespace {

#ifndef _WIN32

// ---- No home: drive C: has no folder --------------------------------------------------------

struct NoHome {
  const char* name;
  const char* home;  // nullptr: unset
  const char* xdgDataHome;
};

class NoHomeTest : public ZavTest, public ::testing::WithParamInterface<NoHome> {};

void SetOrUnset(const char* name, const char* value) {
  if (value) {
    setenv(name, value, 1);
  } else {
    unsetenv(name);
  }
}

TEST_P(NoHomeTest, DriveCIsRefusedWithTheVariableToSet) {
  const bool tmpZavBefore = fs::exists("/tmp/zav");
  Platform::SetEnv("ZAV_DRIVE_C", "");  // before the first file operation
  SetOrUnset("HOME", GetParam().home);
  SetOrUnset("XDG_DATA_HOME", GetParam().xdgDataHome);
  std::vector<std::string> told;
  Platform::SetMessageBoxHook(
      [&](const std::string& title, const std::string& text) { told.push_back(title + ": " + text); });

  Data::SetValue(ZAV::kRootDatabank, "Planted", "yes");
  Platform::SetMessageBoxHook({});

  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].find("ZAV drives: C:\\ has no folder: set ZAV_DRIVE_C or HOME"), 0u)
      << told[0];
  EXPECT_FALSE(Platform::DrivesUsable());
  EXPECT_EQ(Platform::HostPath(ZAV::kRootDatabank), "");
  EXPECT_EQ(Data::Query(ZAV::kRootDatabank, "Planted"), "");
  if (!tmpZavBefore) {
    EXPECT_FALSE(fs::exists("/tmp/zav"));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Drives, NoHomeTest,
    ::testing::Values(NoHome{"Unset", nullptr, nullptr}, NoHome{"Empty", "", ""},
                      NoHome{"Relative", "home/user", "data"}),
    [](const auto& info) { return std::string(info.param.name); });

#endif

// ---- TEMP and TMP: a folder every user can write is passed over -----------------------------

struct TempCase {
  const char* name;
  const char* variable;
  fs::perms mode;
  bool passedOver;
};

class TempFolderTest : public ZavTest, public ::testing::WithParamInterface<TempCase> {};

// The folder is made outside the drive, as /tmp is, with the mode given.
TEST_P(TempFolderTest, TheRootDatabankRecordsOnlyAFolderOthersCannotWrite) {
#ifdef _WIN32
  // There a TEMP outside the drive's folder reads as C:\Temp whatever its access list.
  GTEST_SKIP() << "folder modes are POSIX";
#endif
  const fs::path folder = fs::path(driveC_).parent_path() / "shared-temp";
  fs::create_directories(folder);
  fs::permissions(folder, GetParam().mode, fs::perm_options::replace);
  Platform::SetEnv(GetParam().variable, folder.string());

  STATUS::RegisterApplication("Victim");

  const std::string given = Platform::WindowsPath(folder.string());
  const std::string temp = GetParam().passedOver ? "C:\\Temp" : given;
  EXPECT_EQ(Data::Query(ZAV::kRootDatabank, ZAV::kTemporaryPathKey), temp);
  EXPECT_EQ(Data::Query(ZAV::kRootDatabank, ZAV::kStatusKey), temp + "\\STATUS");
  EXPECT_EQ(STATUS::StatusDatabankPath(), temp + "\\STATUS");
  EXPECT_TRUE(STATUS::IsRunning("Victim"));
  EXPECT_EQ(fs::is_empty(folder), GetParam().passedOver);
  EXPECT_EQ(Platform::IsSessionDefault(GetParam().variable), GetParam().passedOver);
  EXPECT_EQ(Platform::PassedOverTemp(GetParam().variable),
            GetParam().passedOver ? given : std::string());
  fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace);
}

using fs::perms;
INSTANTIATE_TEST_SUITE_P(
    Drives, TempFolderTest,
    ::testing::Values(TempCase{"TempEveryoneWrites", "TEMP", perms::all, true},
                      TempCase{"TmpStickyLikeSlashTmp", "TMP", perms::all | perms::sticky_bit, true},
                      TempCase{"TempOwnerOnly", "TEMP", perms::owner_all, false},
                      TempCase{"TmpGroupShare", "TMP", perms::owner_all | perms::group_all, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
