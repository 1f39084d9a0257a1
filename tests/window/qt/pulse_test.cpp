// The pulse control driven as a user drives it: keys, clicks and drags on the slider, the
// Extreme box and the Refresh label, checked in the databank files.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include "qt_fixture.h"
#include "stored_pulses.h"

namespace {

class QtPulseTest : public QtWindowTest {
 protected:
  void StartWithPulse(const std::string& pulse) {
    StorePulse(pulse);
    Start();
    slider = Find<QSlider>("sPulse");
    rate = Find<QLineEdit>("tPulse");
  }
  QSlider* slider = nullptr;
  QLineEdit* rate = nullptr;
};

TEST_F(QtPulseTest, StartShowsTheStoredPulse) {
  StartWithPulse("300");
  EXPECT_EQ(window->windowTitle(), "Wrenview v100");
  EXPECT_EQ(slider->value(), 300);
  EXPECT_EQ(slider->maximum(), 2000);
  EXPECT_EQ(rate->text(), "3 Hz (every 300ms)");
  EXPECT_EQ(StatusValue("Pulse"), "300");
  EXPECT_EQ(SettingsValue("Priority"), "");  // placing the pulse writes nothing
}

TEST_F(QtPulseTest, KeysMoveTheSliderAndWriteThePulseAndPriority) {
  StartWithPulse("1000");
  QTest::keyClick(slider, Qt::Key_Right);  // the small step
  EXPECT_EQ(slider->value(), 1002);
  EXPECT_EQ(rate->text(), "998 mHz (every 1s)");
  EXPECT_EQ(StatusValue("Pulse"), "1002");
  EXPECT_EQ(SettingsValue("Priority"), "Advanced");
  QTest::keyClick(slider, Qt::Key_Home);
  EXPECT_EQ(StatusValue("Pulse"), "1");
  EXPECT_EQ(SettingsValue("Priority"), "Real time");
}

TEST_F(QtPulseTest, AClickThatDoesNotMoveTheSliderRewritesBoth) {
  StartWithPulse("300");
  ReplaceStatusValue("Pulse", "1234");  // another program changed it
  QTest::mouseClick(slider, Qt::LeftButton, {}, HandleCentre(slider));
  EXPECT_EQ(slider->value(), 300);
  EXPECT_EQ(StatusValue("Pulse"), "300");
  EXPECT_EQ(SettingsValue("Priority"), "300 ms");
}

// Let go on the slider, or past its end and below it, as users do to reach the end.
TEST_F(QtPulseTest, ADragShowsTheRateAllAlongAndWritesWhenReleased) {
  for (const bool pastTheEnd : {false, true}) {
    SCOPED_TRACE(pastTheEnd ? "released outside the slider" : "released on the slider");
    StartWithPulse("1000");
    const QPoint from = HandleCentre(slider);
    const QPoint to =
        pastTheEnd ? QPoint(slider->width() + 40, slider->height() + 30) : from + QPoint(60, 0);
    QTest::mousePress(slider, Qt::LeftButton, {}, from);
    QTest::mouseMove(slider, from + QPoint(60, 0));
    ASSERT_GT(slider->value(), 1000);
    EXPECT_EQ(rate->text(), QString::fromStdString(*Wrenview::PulseText(slider->value())));
    EXPECT_EQ(StatusValue("Pulse"), "1000");  // nothing written while dragging
    QTest::mouseMove(slider, to);
    QTest::mouseRelease(slider, Qt::LeftButton, {}, to);
    EXPECT_EQ(StatusValue("Pulse"), std::to_string(slider->value()));
    EXPECT_EQ(SettingsValue("Priority"), Wrenview::PriorityName(slider->value()));
    if (pastTheEnd) {
      EXPECT_EQ(slider->value(), 2000);
    }
  }
}

// A native trackbar answers a press anywhere on it, above or below its channel too: the
// slider pages towards the press and writes, and a press in the handle's column grabs it.
TEST_F(QtPulseTest, APressAnywhereOnTheSliderMovesIt) {
  StartWithPulse("1000");
  for (const int y : {1, slider->height() - 2}) {
    const int32_t before = slider->value();
    QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(slider->width() - 3, y));
    EXPECT_GT(slider->value(), before) << "y " << y;
    EXPECT_EQ(StatusValue("Pulse"), std::to_string(slider->value())) << "y " << y;
  }
  const int32_t paged = slider->value();
  const QPoint below(HandleCentre(slider).x(), slider->height() - 2);
  QTest::mousePress(slider, Qt::LeftButton, {}, below);
  QTest::mouseMove(slider, below - QPoint(40, 0));
  QTest::mouseRelease(slider, Qt::LeftButton, {}, below - QPoint(40, 0));
  EXPECT_LT(slider->value(), paged);
  EXPECT_EQ(StatusValue("Pulse"), std::to_string(slider->value()));
}

// The tick marks stand out from the background: drawn in the text colour.
TEST_F(QtPulseTest, TickMarksAreClearlyVisible) {
  StartWithPulse("1000");
  const QImage image = slider->grab().toImage();
  const QColor background = slider->palette().color(QPalette::Window);
  int darkColumns = 0;
  for (int x = 0; x < image.width(); ++x) {
    const QColor pixel = image.pixelColor(x, slider->height() - 5);
    if (qAbs(pixel.lightness() - background.lightness()) > 100) ++darkColumns;
  }
  EXPECT_GE(darkColumns, 20);  // one for each tick: 1, 101, ..., 1901
}

TEST_F(QtPulseTest, TheExtremeBoxSetsTheRangeAndSteps) {
  StartWithPulse("1000");
  auto* extreme = Find<QCheckBox>("cExtreme");
  QTest::mouseClick(extreme, Qt::LeftButton);
  ASSERT_TRUE(extreme->isChecked());
  EXPECT_EQ(slider->minimum(), 1);
  EXPECT_EQ(slider->maximum(), 10000);
  EXPECT_EQ(slider->tickInterval(), 200);
  EXPECT_EQ(slider->singleStep(), 10);
  EXPECT_EQ(slider->pageStep(), 100);
  QTest::mouseClick(extreme, Qt::LeftButton);
  ASSERT_FALSE(extreme->isChecked());
  EXPECT_EQ(slider->maximum(), 2000);
  EXPECT_EQ(slider->tickInterval(), 100);
  EXPECT_EQ(slider->singleStep(), 2);
  EXPECT_EQ(slider->pageStep(), 20);
}

// Unchecking Extreme pulls a high value in to the normal maximum; that is the slider's own
// doing and writes no pulse.
TEST_F(QtPulseTest, UncheckingExtremeOverAHighPulseWritesNothing) {
  StartWithPulse("5000");
  auto* extreme = Find<QCheckBox>("cExtreme");
  ASSERT_TRUE(extreme->isChecked());
  EXPECT_EQ(slider->value(), 5000);
  QTest::mouseClick(extreme, Qt::LeftButton);
  EXPECT_EQ(slider->value(), 2000);
  EXPECT_EQ(StatusValue("Pulse"), "5000");
}

TEST_F(QtPulseTest, RefreshPlacesTheStoredPulseAndKeepsTheRateText) {
  StartWithPulse("1000");
  ReplaceStatusValue("Pulse", "5000");
  auto* refresh = Find<QLabel>("lRefresh0");
  QTest::mousePress(refresh, Qt::LeftButton);
  EXPECT_EQ(refresh->frameShadow(), QFrame::Sunken);
  QTest::mouseRelease(refresh, Qt::LeftButton);
  EXPECT_EQ(refresh->frameShadow(), QFrame::Plain);
  EXPECT_EQ(slider->value(), 5000);
  EXPECT_TRUE(Find<QCheckBox>("cExtreme")->isChecked());
  EXPECT_EQ(rate->text(), "1 Hz (every 1000ms)");
  EXPECT_EQ(StatusValue("Pulse"), "5000");
  EXPECT_EQ(SettingsValue("Priority"), "");
}

}  // namespace

namespace {

class QtStoredPulseTest : public QtWindowTest, public ::testing::WithParamInterface<StoredPulse> {};

TEST_P(QtStoredPulseTest, ShowsTheRangeAndTheRateInForce) {
  const StoredPulse& c = GetParam();
  StorePulse(c.stored);
  Start();
  EXPECT_EQ(Find<QCheckBox>("cExtreme")->isChecked(), c.extreme);
  EXPECT_EQ(Find<QSlider>("sPulse")->value(), c.slider);
  EXPECT_EQ(Find<QLineEdit>("tPulse")->text(), c.text);
  EXPECT_EQ(StatusValue("Pulse"), c.stored);
}

INSTANTIATE_TEST_SUITE_P(Pulses, QtStoredPulseTest, ::testing::ValuesIn(kStoredPulses));

}  // namespace
