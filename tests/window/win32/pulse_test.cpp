// The pulse control driven by the messages a user's keys and mouse make: keys, clicks and
// drags on the trackbar, the Extreme box and the Refresh label, checked in the databank files.

#include <gtest/gtest.h>

#include "stored_pulses.h"
#include "win32_fixture.h"

namespace {

// Sends key and mouse messages straight to the controls, then compares the trackbar's position and
// the rate text with the pulse and priority stored in the databanks. StartWithPulse stores the
// pulse before the window loads, because the start places the slider from it, and keeps the
// trackbar's handle for the test. That handle belongs to the current window and has to be fetched
// again after a new start. User moves of the slider write to the databanks, while placing it at
// the start or by Refresh does not.
class Win32PulseTest : public Win32WindowTest {
 protected:
  void StartWithPulse(const std::string& pulse) {
    StorePulse(pulse);
    Start();
    slider = Find("sPulse");
  }
  HWND slider = nullptr;
};

TEST_F(Win32PulseTest, StartShowsTheStoredPulse) {
  StartWithPulse("300");
  EXPECT_EQ(Slider(), 300);
  EXPECT_EQ(SendMessageA(slider, TBM_GETRANGEMAX, 0, 0), 2000);
  EXPECT_EQ(Text("tPulse"), "3 Hz (every 300ms)");
  EXPECT_EQ(StatusValue("Pulse"), "300");
  EXPECT_EQ(SettingsValue("Priority"), "");  // placing the pulse writes nothing
}

TEST_F(Win32PulseTest, KeysMoveTheSliderAndWriteThePulseAndPriority) {
  StartWithPulse("1000");
  Key(slider, VK_RIGHT);  // the small step
  EXPECT_EQ(Slider(), 1002);
  // 1000000 / 1002 is about 998 mHz, and above 1000 ms the period is told in whole seconds, so
  // 1002 ms reads as 1s.
  EXPECT_EQ(Text("tPulse"), "998 mHz (every 1s)");
  EXPECT_EQ(StatusValue("Pulse"), "1002");
  EXPECT_EQ(SettingsValue("Priority"), "Advanced");
  Key(slider, VK_HOME);
  EXPECT_EQ(StatusValue("Pulse"), "1");
  EXPECT_EQ(SettingsValue("Priority"), "Real time");
}

TEST_F(Win32PulseTest, AClickThatDoesNotMoveTheSliderRewritesBoth) {
  StartWithPulse("300");
  ReplaceStatusValue("Pulse", "1234");  // another program changed it
  // Pressing and releasing on the thumb leaves the position at 300, yet it must still overwrite
  // the 1234 stored meanwhile.
  Click(slider, ThumbCentre());
  EXPECT_EQ(Slider(), 300);
  EXPECT_EQ(StatusValue("Pulse"), "300");
  EXPECT_EQ(SettingsValue("Priority"), "300 ms");
}

// Let go on the slider, or past its end and below it.
TEST_F(Win32PulseTest, ADragShowsTheRateAllAlongAndWritesWhenReleased) {
  for (const bool pastTheEnd : {false, true}) {
    SCOPED_TRACE(pastTheEnd ? "released outside the slider" : "released on the slider");
    StartWithPulse("1000");
    const POINT from = ThumbCentre();
    const POINT along = {from.x + 60, from.y};
    RECT client;
    GetClientRect(slider, &client);
    // A point beyond the client area still reaches the trackbar, because the messages are sent to
    // its handle and not routed by position.
    const POINT to = pastTheEnd ? POINT{client.right + 40, client.bottom + 30} : along;
    Press(slider, from);
    MoveTo(slider, along);
    ASSERT_GT(Slider(), 1000);
    EXPECT_EQ(Text("tPulse"), *Wrenview::PulseText(Slider()));
    EXPECT_EQ(StatusValue("Pulse"), "1000");  // nothing written while dragging
    MoveTo(slider, to);
    Release(slider, to);
    EXPECT_EQ(StatusValue("Pulse"), std::to_string(Slider()));
    EXPECT_EQ(SettingsValue("Priority"), Wrenview::PriorityName(Slider()));
    if (pastTheEnd) {
      EXPECT_EQ(Slider(), 2000);
    }
    // Start() builds the new window before the assignment destroys the old one, so the old one is
    // dropped here to keep two from being alive at once in the second pass.
    window.reset();
  }
}

TEST_F(Win32PulseTest, TheExtremeBoxSetsTheRangeAndSteps) {
  StartWithPulse("1000");
  // The trackbar has no message that returns its tick spacing, so that field is set to 0 here and
  // in the expected values. The tick counts below check the spacing instead.
  const auto range = [&] {
    return Wrenview::SliderRange{static_cast<int32_t>(SendMessageA(slider, TBM_GETRANGEMAX, 0, 0)),
                                 0,
                                 static_cast<int32_t>(SendMessageA(slider, TBM_GETLINESIZE, 0, 0)),
                                 static_cast<int32_t>(SendMessageA(slider, TBM_GETPAGESIZE, 0, 0))};
  };
  Click(Find("cExtreme"));
  ASSERT_TRUE(Checked("cExtreme"));
  EXPECT_EQ(SendMessageA(slider, TBM_GETRANGEMIN, 0, 0), 1);
  EXPECT_EQ(range(), (Wrenview::SliderRange{10000, 0, 10, 100}));
  EXPECT_EQ(SendMessageA(slider, TBM_GETNUMTICS, 0, 0), 51);  // 1, 201, ..., 9801 and both ends
  Click(Find("cExtreme"));
  ASSERT_FALSE(Checked("cExtreme"));
  EXPECT_EQ(range(), (Wrenview::SliderRange{2000, 0, 2, 20}));
  // Ticks at 1, 101, ..., 1901 make 20, and the end at 2000 makes 21.
  EXPECT_EQ(SendMessageA(slider, TBM_GETNUMTICS, 0, 0), 21);
}

// Unchecking Extreme pulls a high value in to the normal maximum; that is the trackbar's own
// doing and writes no pulse.
TEST_F(Win32PulseTest, UncheckingExtremeOverAHighPulseWritesNothing) {
  StartWithPulse("5000");
  // 5000 lies above the normal maximum of 2000, so the start itself has checked Extreme.
  ASSERT_TRUE(Checked("cExtreme"));
  EXPECT_EQ(Slider(), 5000);
  Click(Find("cExtreme"));
  EXPECT_EQ(Slider(), 2000);
  EXPECT_EQ(StatusValue("Pulse"), "5000");
}

TEST_F(Win32PulseTest, RefreshPlacesTheStoredPulseAndKeepsTheRateText) {
  StartWithPulse("1000");
  ReplaceStatusValue("Pulse", "5000");
  HWND refresh = Find("lRefresh0");
  Press(refresh, {10, 5});
  // The pressed look swaps the flat border for a sunken edge, and the two styles live in different
  // style words, so both are read.
  EXPECT_TRUE(GetWindowLongPtrA(refresh, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);  // pressed
  EXPECT_FALSE(GetWindowLongPtrA(refresh, GWL_STYLE) & WS_BORDER);
  Release(refresh, {10, 5});
  EXPECT_FALSE(GetWindowLongPtrA(refresh, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);  // flat again
  EXPECT_TRUE(GetWindowLongPtrA(refresh, GWL_STYLE) & WS_BORDER);
  EXPECT_EQ(Slider(), 5000);
  EXPECT_TRUE(Checked("cExtreme"));
  // Refresh moves the slider to 5000 but leaves the text at the rate of the 1000 ms pulse from the
  // start.
  EXPECT_EQ(Text("tPulse"), "1 Hz (every 1000ms)");
  EXPECT_EQ(StatusValue("Pulse"), "5000");
  EXPECT_EQ(SettingsValue("Priority"), "");
}

class Win32StoredPulseTest : public Win32WindowTest,
                             public ::testing::WithParamInterface<StoredPulse> {};

// Runs once for each row of the shared table. For 20000 the slider stops at 10000 while the text
// still tells 50 mHz; for -5 it stands at 1 and the text reports the pulse as out of range. The
// last check holds that showing such a pulse does not replace it with the slider's value.
TEST_P(Win32StoredPulseTest, ShowsTheRangeAndTheRateInForce) {
  const StoredPulse& c = GetParam();
  StorePulse(c.stored);
  Start();
  EXPECT_EQ(Checked("cExtreme"), c.extreme);
  EXPECT_EQ(Slider(), c.slider);
  EXPECT_EQ(Text("tPulse"), c.text);
  EXPECT_EQ(StatusValue("Pulse"), c.stored);
}

INSTANTIATE_TEST_SUITE_P(Pulses, Win32StoredPulseTest, ::testing::ValuesIn(kStoredPulses));

}  // namespace
