// The interface spy driven as a user drives it, on real interface files.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QTextEdit>
#include <QTimer>

#include "common/platform.h"
#include "qt_fixture.h"

namespace {

// Clicks entries of the interface list and checks the size, time and contents shown for the file
// behind them. SetUp names one empty file in the root databank and starts the window, so a test
// begins with a single row. Later changes reach the display through a click, the Refresh label or
// a timer tick.
constexpr char kFile[] = "C:\\ZAV\\Wrenview.interface.POF";

class QtSpyTest : public QtWindowTest {
 protected:
  // The entry and its file are made before Start(), so that the list already holds them when the
  // window comes up.
  void SetUp() override {
    QtWindowTest::SetUp();
    AddRootEntry("Wrenview interface", kFile);
    WriteBytes(kFile, "");
    Start();
    list = Find<QListWidget>("lInterfaces");
  }
  // Item rectangles are in the viewport's coordinates, so the click goes to the viewport and not
  // to the list itself.
  void ClickItem(int row) {
    const QPoint at = list->visualItemRect(list->item(row)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
  }
  QString Shown(const char* label) const { return Find<QLabel>(label)->text(); }

  QListWidget* list = nullptr;
};

TEST_F(QtSpyTest, AClickedEmptyFileShowsSizeTimeAndEmpty) {
  ASSERT_EQ(list->count(), 1);
  QTest::mouseClick(Find<QCheckBox>("cContens"), Qt::LeftButton);
  ClickItem(0);
  EXPECT_EQ(Shown("lSize"), "0");
  EXPECT_EQ(Shown("lModified").toStdString(),
            Platform::GeneralDateTime(Platform::Stat(kFile).modified));
  EXPECT_EQ(Find<QTextEdit>("tContens")->toPlainText(), "[Empty]");
}

TEST_F(QtSpyTest, ClickingTheSelectedItemAgainShowsTheFileAnew) {
  const std::string entry = "--- Entry by VOK Default on 07-05-2003 14:03:27.53125\r\nHello\r\n";
  QTest::mouseClick(Find<QCheckBox>("cContens"), Qt::LeftButton);
  ClickItem(0);
  WriteBytes(kFile, entry);
  // The row is already selected, so no change of selection can cause the new reading; the click
  // alone must. The size counts the whole entry, while the contents leave out its header line.
  ClickItem(0);
  EXPECT_EQ(Shown("lSize").toStdString(), std::to_string(entry.size()));
  EXPECT_EQ(Find<QTextEdit>("tContens")->toPlainText(), "Hello\n");
}

TEST_F(QtSpyTest, RefreshListsTheInterfaceFilesNowNamed) {
  AddRootEntry("Mendra Interface", "C:\\ZAV\\Mendra.interface.POF");
  AddRootEntry("ZAVC PO Input", "C:\\ZAV\\PO.POF");
  MoveStampOn(kRoot);
  QTest::mouseClick(Find<QLabel>("lRefresh1"), Qt::LeftButton);
  // "ZAVC PO Input" is left out, and "Mendra Interface" is listed despite its capital I.
  ASSERT_EQ(list->count(), 2);
  EXPECT_EQ(list->item(0)->text(), "Wrenview interface");
  EXPECT_EQ(list->item(1)->text(), "Mendra Interface");
}

TEST_F(QtSpyTest, TheTimerTicksAtThePulse) {
  auto* timer = Find<QTimer>("timerSpy");
  EXPECT_EQ(timer->interval(), 1000);
  ReplaceStatusValue("Pulse", "20");
  // The new pulse is taken up by a tick, and the next one may be a full 1000 ms away, hence the
  // long limit.
  ASSERT_TRUE(QTest::qWaitFor([&] { return timer->interval() == 20; }, 3000));
  ClickItem(0);
  WriteBytes(kFile, "0123456789");
  EXPECT_TRUE(QTest::qWaitFor([&] { return Shown("lSize") == "10"; }, 1000));
  ReplaceStatusValue("Pulse", "-5");  // no interval a timer can take
  // At 20 ms this leaves time for several ticks to meet the bad pulse.
  QTest::qWait(100);
  EXPECT_EQ(timer->interval(), 20);
  EXPECT_TRUE(timer->isActive());
}

}  // namespace
