// The program's start and end through the modules, with a view of plain values.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "common/platform.h"
#include "hosts/testing.h"
#include "logic/fake_view.h"
#include "stored_pulses.h"
#include "window_fixture.h"

namespace {

class StartupTest : public WindowTest {
 protected:
  void TearDown() override {
    Platform::SetPendingEventsHook({});
    WindowTest::TearDown();
  }
  FakeView view;
};

TEST_F(StartupTest, RegistersBeforeItProcessesEventsAndShowsThePulseAfter) {
  int processed = 0;
  Platform::SetPendingEventsHook([&] {
    ++processed;
    EXPECT_TRUE(view.shown);
    EXPECT_EQ(view.caption, "Loading...");
    EXPECT_EQ(StatusValue("Wrenview running"), "Yes");
    EXPECT_EQ(StatusValue("Wrenview Author"), Wrenview::kAuthorCredit);
    EXPECT_EQ(StatusValue("Wrenview ID"), "Wrenview v100");
    EXPECT_EQ(view.slider, 1);  // the pulse is not on the slider yet
    EXPECT_EQ(view.pulseText, "");
  });
  Wrenview::WindowLoad(view);

  EXPECT_EQ(processed, 1);
  EXPECT_EQ(view.caption, "Wrenview v100");
  EXPECT_EQ(Stored(kRoot, "STATUS"), "C:\\Temp\\STATUS");
  EXPECT_EQ(StatusValue("Wrenview path"), "C:\\Prog\\wrenview.EXE");
  EXPECT_EQ(StatusValue("Pulse"), "1000");  // the default, written by the first read
  EXPECT_EQ(view.slider, 1000);
  EXPECT_EQ(view.pulseText, "1 Hz (every 1000ms)");
  EXPECT_FALSE(view.ended);
}

// A stored pulse is shown with the range that holds it and the rate of the pulse in force,
// and showing it writes nothing back.
class StoredPulseTest : public StartupTest, public ::testing::WithParamInterface<StoredPulse> {};

TEST_P(StoredPulseTest, ChoosesTheRangeFromTheStoredPulse) {
  const StoredPulse& c = GetParam();
  StorePulse(c.stored);
  Wrenview::WindowLoad(view);
  EXPECT_EQ(view.extreme, c.extreme);
  EXPECT_EQ(view.range, Wrenview::RangeFor(c.extreme));
  EXPECT_EQ(view.slider, c.slider);
  EXPECT_EQ(view.pulseText, c.text);
  EXPECT_EQ(StatusValue("Pulse"), c.stored);
}

INSTANTIATE_TEST_SUITE_P(Pulses, StoredPulseTest, ::testing::ValuesIn(kStoredPulses));

TEST_F(StartupTest, ListsTheInterfaceFiles) {
  AddRootEntry("Wrenview interface", "C:\\ZAV\\Wrenview.interface.POF");
  Wrenview::WindowLoad(view);
  EXPECT_EQ(view.interfaces, std::vector<std::string>{"Wrenview interface"});
}

TEST_F(StartupTest, ClosingMarksTheProgramNotRunningAndEndsIt) {
  Wrenview::WindowLoad(view);
  Wrenview::WindowUnload(view);
  EXPECT_EQ(StatusValue("Wrenview running"), "No");
  EXPECT_EQ(StatusValue("Wrenview ID"), "Wrenview v100");  // the rest stays
  EXPECT_TRUE(view.ended);
}

// Started with a drive variable that names a missing folder, the program shows the message and
// ends: nothing is written, neither beside the program nor anywhere else.
TEST(StartupOnAMissingDriveTest, EndsAfterTheMessageAndWritesNothing) {
  namespace fs = std::filesystem;
  const fs::path scratch =
      fs::temp_directory_path() /
      ("zav-missing-drive-" +
       std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
  fs::create_directories(scratch / "prog");
  Platform::SetEnv("ZAV_DRIVE_C", (scratch / "missing").string());
  for (const char* name : {"ZAV", "TEMP", "TMP"}) Platform::SetEnv(name, "");
  std::vector<std::string> messages;  // before the drives are first read, which tells
  Platform::SetMessageBoxHook([&](const std::string& title, const std::string& text) {
    messages.push_back(title + ": " + text);
  });
  Platform::Testing::SetExecutablePath(
      Platform::WindowsPath((scratch / "prog" / "wrenview.exe").string()));
  FakeView view;

  Wrenview::WindowLoad(view);
  Platform::SetMessageBoxHook({});

  EXPECT_TRUE(view.ended);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("ZAV drives: C:\\ ("), std::string::npos) << messages[0];
  EXPECT_EQ(view.caption, Wrenview::kLoadingCaption);
  EXPECT_TRUE(fs::is_empty(scratch / "prog"));
  EXPECT_FALSE(fs::exists(scratch / "missing"));
  fs::remove_all(scratch);
}

}  // namespace
