// The program's start and end with the real window, and the hooks it gives the modules.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include "common/platform.h"
#include "qt_fixture.h"

namespace {

// Follows the running entry in the status databank from "Yes" after the start to "No" after the
// close, with the fixture's `ended` counting the end callback, and then calls the Platform hooks
// while the window is up.
TEST_F(QtWindowTest, StartRegistersTheProgramWithItsInformation) {
  Start();
  EXPECT_EQ(window->windowTitle(), "Wrenview v100");
  EXPECT_EQ(StatusValue("Wrenview running"), "Yes");
  EXPECT_EQ(StatusValue("Wrenview Author"), Wrenview::kAuthorCredit);
  EXPECT_EQ(StatusValue("Wrenview ID"), "Wrenview v100");
  EXPECT_EQ(ended, 0);
}

TEST_F(QtWindowTest, ClosingLeavesTheProgramNotRunningAndEndsIt) {
  Start();
  window->close();
  EXPECT_EQ(StatusValue("Wrenview running"), "No");
  EXPECT_EQ(ended, 1);
}

TEST_F(QtWindowTest, ModulesCanProcessEventsAndShowAMessage) {
  Start();
  bool ran = false;
  QTimer::singleShot(0, [&] { ran = true; });
  Platform::ProcessPendingEvents();
  EXPECT_TRUE(ran);

  QString title, text;
  // ShowMessage blocks in its own modal loop, so the answer is queued beforehand and runs inside
  // that loop. Without accept() the call below would not return, and title and text are filled
  // only once it has.
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    title = box->windowTitle();
    text = box->text();
    EXPECT_EQ(box->icon(), QMessageBox::Warning);
    box->accept();
  });
  Platform::ShowMessage("ZAV STATUS subsystem", "Too big.\r\n\r\nPress OK to begin.");
  EXPECT_EQ(title, "ZAV STATUS subsystem");
  EXPECT_EQ(text, "Too big.\n\nPress OK to begin.");
}

}  // namespace
