// The interface spy's handlers on a started window, with a view of plain values.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "common/platform.h"
#include "logic/fake_view.h"
#include "window_fixture.h"

namespace {

constexpr char kEntries[] =
    "--- Entry by VOK Default on 07-05-2003 14:03:27.53125\r\nFirst line\r\nSecond\r\n"
    "--- Entry by VOK Default on 07-05-2003 14:03:28.5\r\nNext entry\r\n";
constexpr char kFile[] = "C:\\ZAV\\Wrenview.interface.POF";

class SpyTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    AddRootEntry("STATUS", "C:\\ZAV\\STATUS");
    AddRootEntry("Wrenview interface", kFile);
    WriteBytes(kFile, kEntries);
    Wrenview::WindowLoad(view);
  }

  // Gives the file a known modification time, far from the test's own time.
  static int64_t SetModified(const std::string& path) {
    namespace fs = std::filesystem;
    const auto when = std::chrono::sys_seconds(std::chrono::seconds(1057406400));  // 2003-07-05
    std::error_code ec;
    fs::last_write_time(Platform::HostPath(path), fs::file_time_type::clock::from_sys(when), ec);
    return when.time_since_epoch().count();
  }

  FakeView view;
};

TEST_F(SpyTest, ListsKeysThatContainInterfaceInAnyCaseInTheirOrder) {
  AddRootEntry("Mendra INTERFACE file", "C:\\ZAV\\Mendra.POF");
  AddRootEntry("ZAVC PO Input", "C:\\ZAV\\PO.POF");
  AddRootEntry("Console interFace", "C:\\ZAV\\Console.POF");
  Wrenview::RefreshClick(view, 1);
  EXPECT_EQ(view.interfaces,
            (std::vector<std::string>{"Wrenview interface", "Mendra INTERFACE file",
                                      "Console interFace"}));
}

TEST_F(SpyTest, TickShowsSizeTimeAndTopEntryOfTheSelectedFile) {
  const int64_t modified = SetModified(kFile);
  view.contentsChecked = true;
  view.Select("Wrenview interface");
  Wrenview::InterfacesClick(view);
  EXPECT_EQ(view.size, std::to_string(sizeof kEntries - 1));
  EXPECT_EQ(view.modified, Platform::GeneralDateTime(modified));
  EXPECT_EQ(view.contents, "First line\r\nSecond\r\n");
  EXPECT_EQ(ReadBytes(kFile), kEntries);  // the spy only reads
}

// A name without a folder lies in the program folder for the receiver, and the spy shows that
// file: its size, time and entry all come from the one file a receiver reads.
TEST_F(SpyTest, FileNamedWithoutAFolderIsLookedAtWhereItIsRead) {
  AddRootEntry("Spy interface", "Spy.interface.POF");
  WriteBytes("C:\\Prog\\Spy.interface.POF", kEntries);
  Wrenview::RefreshClick(view, 1);
  view.contentsChecked = true;
  view.Select("Spy interface");
  Wrenview::SpyTimer(view);
  EXPECT_EQ(view.size, std::to_string(sizeof kEntries - 1));
  EXPECT_EQ(view.contents, "First line\r\nSecond\r\n");
}

TEST_F(SpyTest, EmptyFileShowsSizeZeroAndEmpty) {
  WriteBytes(kFile, "");
  view.contentsChecked = true;
  view.Select("Wrenview interface");
  Wrenview::SpyTimer(view);
  EXPECT_EQ(view.size, "0");
  EXPECT_EQ(view.contents, "[Empty]");
}

TEST_F(SpyTest, WithoutViewContensTheContentsStay) {
  view.Select("Wrenview interface");
  view.contents = "earlier";
  Wrenview::SpyTimer(view);
  EXPECT_EQ(view.size, std::to_string(sizeof kEntries - 1));
  EXPECT_EQ(view.contents, "earlier");
}

TEST_F(SpyTest, DeletedFileKeepsWhatWasShown) {
  view.contentsChecked = true;
  view.Select("Wrenview interface");
  Wrenview::SpyTimer(view);
  const FakeView before = view;
  std::filesystem::remove(Platform::HostPath(kFile));
  Wrenview::SpyTimer(view);
  EXPECT_EQ(view.size, before.size);
  EXPECT_EQ(view.modified, before.modified);
  EXPECT_EQ(view.contents, before.contents);
}

TEST_F(SpyTest, TickSetsTheTimerToThePulse) {
  ReplaceStatusValue("Pulse", "250");
  Wrenview::SpyTimer(view);  // no selection: the interval is all a tick does
  EXPECT_EQ(view.timerInterval, 250);
  EXPECT_EQ(view.size, "0");
}

// A negative pulse, or one that rounds to 0, is no interval a timer can run at: the timer
// keeps ticking at the one it had instead of stopping or spinning.
TEST_F(SpyTest, PulseTheTimerCannotTakeLeavesTheIntervalAsItWas) {
  ReplaceStatusValue("Pulse", "250");
  Wrenview::SpyTimer(view);
  for (const char* pulse : {"-5", "0.3", "9e99"}) {
    ReplaceStatusValue("Pulse", pulse);
    Wrenview::SpyTimer(view);
    EXPECT_EQ(view.timerInterval, 250) << pulse;
  }
}

}  // namespace
