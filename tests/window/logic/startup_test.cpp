// The program's start and end through the modules, with a view of plain values.

#include <gtest/gtest.h>

#include "common/platform.h"
#include "logic/fake_view.h"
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
  EXPECT_EQ(StatusValue("Wrenview path"), "C:\\Prog\\WRENVIEW.EXE");
  EXPECT_EQ(StatusValue("Pulse"), "1000");  // the default, written by the first read
  EXPECT_EQ(view.slider, 1000);
  EXPECT_EQ(view.pulseText, "1 Hz (every 1000ms)");
  EXPECT_FALSE(view.ended);
}

// A stored pulse is shown with the range that holds it, and showing it writes nothing back.
TEST_F(StartupTest, ChoosesTheRangeFromTheStoredPulse) {
  const struct {
    const char* stored;
    bool extreme;
    int32_t slider;
    const char* text;
  } cases[] = {
      {"300", false, 300, "3 Hz (every 300ms)"},     {"2000", false, 2000, "500 mHz (every 2s)"},
      {"2001", true, 2001, "499 mHz (every 2s)"},    {"10000", true, 10000, "100 mHz (every 10s)"},
      {"25000", true, 10000, "100 mHz (every 10s)"}, {"-5", false, 1, "1 kHz (every 1ms)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    MakeFolder("C:\\Temp");
    WriteBytes("C:\\Temp\\STATUS", std::string("Pulse = ") + c.stored + "\r\n");
    MoveStampOn("C:\\Temp\\STATUS");
    FakeView fresh;
    Wrenview::WindowLoad(fresh);
    EXPECT_EQ(fresh.extreme, c.extreme);
    EXPECT_EQ(fresh.range, Wrenview::RangeFor(c.extreme));
    EXPECT_EQ(fresh.slider, c.slider);
    EXPECT_EQ(fresh.pulseText, c.text);
    EXPECT_EQ(StatusValue("Pulse"), c.stored);
  }
}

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

}  // namespace
